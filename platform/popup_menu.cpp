#include "platform/popup_menu.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace platform {
namespace {

// The other mouse buttons neither choose an item nor close the menu.
class LeftButtonMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton || !rect().contains(event->position().toPoint())) {
            QMenu::mousePressEvent(event);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) QMenu::mouseReleaseEvent(event);
    }
};

}  // namespace

int TrackPopupMenu(const PopupMenuTemplate& menu, QPoint at, QWidget* owner) {
    LeftButtonMenu shown(owner);
    shown.setObjectName(QStringLiteral("contextMenu"));
    const auto shownText = [&menu](const TemplateText& text) {
        if (text.Source()) return QCoreApplication::translate(menu.textContext, text.Source());
        return QString::fromUtf16(text.Text().data(), static_cast<qsizetype>(text.Text().size()));
    };
    shown.setTitle(shownText(menu.title));
    for (const MenuItemTemplate& item : menu.items) {
        QAction* action = shown.addAction(shownText(item.text));
        action->setData(item.command);
    }
    // Opened from the keyboard (the point -1, -1, as the context-menu key and Shift+F10
    // send it, which puts the menu in the screen's corner): its first item is marked, so
    // that a screen reader reads that item and Enter chooses it.
    if (at == QPoint(-1, -1)) {
        if (!shown.actions().isEmpty()) {
            QAction* first = shown.actions().constFirst();
            QTimer::singleShot(0, &shown, [&shown, first] { shown.setActiveAction(first); });
        }
    }
    const QAction* chosen = shown.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace platform
