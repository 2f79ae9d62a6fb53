#include "platform/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <utility>

#include "platform/standard_icons.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QPointer<QWidget>& MainWindowPointer() {
    static QPointer<QWidget> window;
    return window;
}

int ShowOnScreen(const MessageBoxRequest& request) {
    QMessageBox box(request.owner);
    box.setWindowTitle(QString::fromStdU16String(request.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdU16String(request.text));
    const qreal ratio =
        request.owner ? request.owner->devicePixelRatioF() : qApp->devicePixelRatio();
    box.setIconPixmap(StandardIcon(request.icon).pixmap(QSize(32, 32), ratio));
    box.setStandardButtons(QMessageBox::Ok);
    // Some desktop styles put the icon theme's pictures on standard buttons; the box keeps
    // to its text.
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    PlaceLikeOwnDialogs(&box);
    box.exec();
    return kEndOK;
}

}  // namespace

std::u16string ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdU16String();
}

int MessageBox(std::u16string_view text, MessageIcon icon) {
    MessageBoxRequest request{std::u16string(text), ApplicationTitle(), icon, DefaultOwner()};
    if (Handler()) return Handler()(request);
    return ShowOnScreen(request);
}

int MessageBox(QWidget* owner, std::u16string_view text, MessageIcon icon) {
    if (!owner || !owner->isVisible()) return MessageBox(text, icon);
    const QPointer<QWidget> window = owner->window();
    MessageBoxRequest request{std::u16string(text), ApplicationTitle(), icon, window};
    const int code = Handler() ? Handler()(request) : ShowOnScreen(request);
    // The window manager may hand the keyboard to any window of the program once the box
    // has gone; it goes back to the window the box was about.
    if (window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    return code;
}

MessageBoxHandler InterceptMessageBoxes(MessageBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void SetMainWindow(QWidget* window) {
    MainWindowPointer() = window;
}

QWidget* MainWindow() {
    return MainWindowPointer();
}

QWidget* DefaultOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* main = MainWindow();
    return main && main->isVisible() ? main : nullptr;
}

}  // namespace platform
