#include "platform/popup_menu.h"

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
    shown.setTitle(
        QString::fromUtf16(menu.title.data(), static_cast<qsizetype>(menu.title.size())));
    for (const MenuItemTemplate& item : menu.items) {
        QAction* action = shown.addAction(
            QString::fromUtf16(item.text.data(), static_cast<qsizetype>(item.text.size())));
        action->setData(item.command);
    }
    const QAction* chosen = shown.exec(at);
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace platform
