#include "app/leave_calendar_placement.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/window_placement.h"

namespace {

enum class Side { right, left, below, above };

// The window on one side of the main window's frame, in the room the work area leaves there
// (a window that cannot be that small reaches over the main window).
QRect OnSide(Side side, const QRect& area, const QRect& owner, QSize preferred, QSize minimum,
             int gap) {
    QRect room;
    switch (side) {
        case Side::right:
            room = QRect(QPoint(owner.right() + 1 + gap, area.top()), area.bottomRight());
            break;
        case Side::left:
            room = QRect(area.topLeft(), QPoint(owner.left() - 1 - gap, area.bottom()));
            break;
        case Side::below:
            room = QRect(QPoint(area.left(), owner.bottom() + 1 + gap), area.bottomRight());
            break;
        case Side::above:
            room = QRect(area.topLeft(), QPoint(area.right(), owner.top() - 1 - gap));
            break;
    }
    const QSize size = preferred.boundedTo(room.size().expandedTo(QSize(0, 0)))
                           .expandedTo(minimum)
                           .boundedTo(area.size());
    QRect window(QPoint(0, 0), size);
    switch (side) {
        case Side::right: window.moveTopLeft({room.left(), owner.top()}); break;
        case Side::left: window.moveTopLeft({room.right() + 1 - size.width(), owner.top()}); break;
        case Side::below: window.moveTopLeft({owner.left(), room.top()}); break;
        case Side::above: window.moveTopLeft({owner.left(), room.bottom() + 1 - size.height()}); break;
    }
    return platform::KeptInside(window, area);
}

}  // namespace

BesidePlacement PlaceBeside(const QRect& area, const QRect& owner, const std::vector<QRect>& controls,
                            QSize preferred, QSize minimum, int gap) {
    preferred = preferred.boundedTo(area.size());
    const QRect here = platform::KeptInside(owner, area);
    const std::array<int, 3> xs{here.left(), area.left(), area.right() + 1 - owner.width()};
    const std::array<int, 3> ys{here.top(), area.top(), area.bottom() + 1 - owner.height()};
    constexpr std::array<Side, 4> kSides{Side::right, Side::left, Side::below, Side::above};

    BesidePlacement best;
    // Smaller is better, element by element.
    std::tuple<int, bool, qint64, int, int> bestScore{};
    bool found = false;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect moved = platform::KeptInside(QRect(QPoint(x, y), owner.size()), area);
            const QPoint shift = moved.topLeft() - owner.topLeft();
            for (std::size_t side = 0; side < kSides.size(); ++side) {
                const QRect window = OnSide(kSides[side], area, moved, preferred, minimum, gap);
                int hidden = 0;
                for (const QRect& control : controls) {
                    if (control.translated(shift).intersects(window)) ++hidden;
                }
                const auto score = std::make_tuple(
                    hidden, window.intersects(moved),
                    -static_cast<qint64>(window.width()) * window.height(),
                    (moved.topLeft() - here.topLeft()).manhattanLength(), static_cast<int>(side));
                if (!found || score < bestScore) {
                    found = true;
                    bestScore = score;
                    best = {moved, window, hidden};
                }
            }
        }
    }
    return best;
}
