/*
 * Answers a screen reader about one item from the view's widget and the subclass's Name, Place and
 * selection, and gives empty text, an empty rectangle and an invalid state once the view or the
 * item is gone.
 */
#include "platform/view_item_accessible.h"

#include <QAbstractScrollArea>
#include <QWindow>

namespace platform {

QWindow* ViewItemAccessible::window() const {
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ViewItemAccessible::parent() const {
    return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
}

QString ViewItemAccessible::text(QAccessible::Text t) const {
    return isValid() && t == QAccessible::Name ? Name() : QString();
}

QWidget* ViewItemAccessible::Surface() const {
    // A scroll area's items lie in its viewport, whose origin can differ from the area's own
    // because of frames and headers.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_view)) return area->viewport();
    return m_view;
}

QRect ViewItemAccessible::rect() const {
    if (!isValid()) return {};
    const QRect place = Place();
    return QRect(Surface()->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::State ViewItemAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.selectable = true;
    s.selected = IsSelected();
    s.focused = m_view->hasFocus() && HasFocus();
    s.offscreen = !Surface()->rect().intersects(Place());
    return s;
}

}  // namespace platform
