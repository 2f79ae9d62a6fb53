#include "platform/popup_menu.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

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
    const QAction* chosen = shown.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace platform
