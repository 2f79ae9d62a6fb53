#include "platform/double_click.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace platform {
namespace {

struct Click {
    ulong timestamp = 0;
    QPointF globalPosition;
    Qt::MouseButton button = Qt::NoButton;
    QPointer<QWidget> window;  // where it came down; null once a key was pressed after it
};

// Remembers the user's last click, and forgets it at the next key: a window that closes
// after a key press was not closed by the click before it.
class ClickFollower : public QObject {
public:
    ClickFollower() : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    const Click& Last() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress: {
                if (!watched->isWidgetType()) break;
                const auto* press = static_cast<QMouseEvent*>(event);
                m_last = {press->timestamp(), press->globalPosition(), press->button(),
                          static_cast<QWidget*>(watched)->window()};
                break;
            }
            case QEvent::KeyPress: m_last.window = nullptr; break;
            default: break;
        }
        return false;
    }

private:
    Click m_last;
};

ClickFollower* Follower() {
    static QPointer<ClickFollower> follower;
    if (!follower && QCoreApplication::instance()) follower = new ClickFollower;
    return follower;
}

// Drops the second click of a double-click, from its press to its release, when it comes
// soon enough and near enough to the first to make one; anything else ends the watch.
class RestOfDoubleClick : public QObject {
public:
    explicit RestOfDoubleClick(const Click& first)
        : QObject(QCoreApplication::instance()), m_first(first) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                if (m_dropping) return true;
                const auto* press = static_cast<QMouseEvent*>(event);
                const QStyleHints* hints = QGuiApplication::styleHints();
                m_dropping =
                    press->button() == m_first.button &&
                    press->timestamp() - m_first.timestamp <
                        static_cast<ulong>(hints->mouseDoubleClickInterval()) &&
                    (press->globalPosition() - m_first.globalPosition).manhattanLength() <=
                        hints->mouseDoubleClickDistance();
                if (!m_dropping) Finish();
                return m_dropping;
            }
            case QEvent::MouseButtonRelease:
                if (!m_dropping) return false;
                Finish();
                return true;
            case QEvent::KeyPress: Finish(); return false;
            default: return false;
        }
    }

private:
    void Finish() {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    Click m_first;
    bool m_dropping = false;
};

}  // namespace

void FollowClicksForDoubleClicks() {
    Follower();
}

void DropRestOfDoubleClick(const QWidget* window) {
    const ClickFollower* follower = Follower();
    if (!follower || !window) return;
    const Click& last = follower->Last();
    if (last.window.data() != window || last.button == Qt::NoButton) return;
    new RestOfDoubleClick(last);
}

}  // namespace platform
