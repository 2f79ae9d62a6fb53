#include "platform/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace platform {

QMargins FrameMargins(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool sane =
        frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
    return sane ? frame : QMargins();
}

QMargins ExpectedFrameMargins(const QWidget* window) {
    const QMargins own = FrameMargins(window);
    if (!own.isNull() || !window || !window->parentWidget()) return own;
    return FrameMargins(window->parentWidget()->window());
}

QRect WorkArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    QRect area = screen->availableGeometry();
    // At a fractional scale, positions and frames are rounded to the screen's own pixels:
    // a pixel kept free on the right and at the bottom keeps a frame that fits from
    // reaching over the edge.
    const qreal ratio = screen->devicePixelRatio();
    if (ratio != std::floor(ratio)) area.adjust(0, 0, -1, -1);
    return area;
}

QRect KeptInside(QRect rect, const QRect& area) {
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
}

QSize SizeInside(QSize size, QMargins frame, const QRect& area, QSize minimum) {
    const QSize room = area.size().shrunkBy(frame);
    return size.boundedTo(room).expandedTo(minimum);
}

namespace {

// Gives the window the size and the frame the position, keeping the window's own area
// inside the frame: the window manager keeps it where asked.
void SetFrameGeometry(QWidget* window, QMargins frame, const QRect& outer) {
    window->setGeometry(
        QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), outer.size().shrunkBy(frame)));
}

}  // namespace

void KeepOnScreen(QWidget* window, QMargins frame) {
    const QRect area = WorkArea(window);
    if (area.isEmpty()) return;
    const QSize size = SizeInside(window->size(), frame, area, window->minimumSize());
    const QRect outer(window->geometry().topLeft() - QPoint(frame.left(), frame.top()),
                      size.grownBy(frame));
    const QRect inside = KeptInside(outer, area);
    if (inside != outer || size != window->size()) SetFrameGeometry(window, frame, inside);
}

void CentreOverOwner(QWidget* window, QMargins frame) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible()) owner = nullptr;
    const QRect area = WorkArea(owner ? owner : window);
    if (area.isEmpty()) return;
    const QSize size = SizeInside(window->size(), frame, area, window->minimumSize());
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(owner ? owner->geometry().marginsAdded(FrameMargins(owner)).center()
                           : area.center());
    SetFrameGeometry(window, frame, KeptInside(outer, area));
}

ScreenPlacement::ScreenPlacement(QWidget* window, bool centred, bool framed)
    : QObject(window), m_window(window), m_centred(centred), m_framed(framed) {
    window->installEventFilter(this);
}

void ScreenPlacement::Place() {
    Place(m_framed ? ExpectedFrameMargins(m_window) : QMargins());
}

void ScreenPlacement::Place(QMargins frame) {
    m_assumed = frame;
    if (m_centred) {
        CentreOverOwner(m_window, frame);
    } else {
        KeepOnScreen(m_window, frame);
    }
}

void ScreenPlacement::CheckFrame() {
    // Without a window manager the frame stays empty and the first placement holds.
    if (!m_waiting || !m_window->isVisible()) return;
    const QMargins frame = FrameMargins(m_window);
    if (frame.isNull()) return;
    m_waiting = false;
    if (frame != m_assumed) Place(frame);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
            case QEvent::Show:
                // The toolkit's own placement guesses the frame; this one learns it.
                if (!static_cast<QShowEvent*>(event)->spontaneous()) {
                    if (QWindow* handle = m_window->windowHandle(); handle && !m_watchingHandle) {
                        handle->installEventFilter(this);
                        m_watchingHandle = true;
                    }
                    Place();
                    m_waiting = m_framed;
                }
                break;
            case QEvent::Move:
            case QEvent::WindowActivate: CheckFrame(); break;
            default: break;
        }
    } else if (event->type() == QEvent::Expose && watched == m_window->windowHandle()) {
        // The first sight of the framed window on the screen.
        CheckFrame();
    }
    return QObject::eventFilter(watched, event);
}

void PlaceLikeOwnDialogs(QWidget* dialog) {
    new ScreenPlacement(dialog, true);
}

}  // namespace platform
