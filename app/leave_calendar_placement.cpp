/*
 * Picks the place by scoring candidates and keeping the lowest score. The main window is tried at
 * nine positions, three across by three down, and at each of them the other window is tried on
 * four sides through OnSide. If the best of these still covers a control, a grid search at the
 * minimum size enters more candidates into the same contest.
 */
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
            // QRect::right() is the last pixel inside, hence the + 1: an owner at 100 that is 400
            // wide ends at 499, and with a gap of 8 the room starts at 508.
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
    // Near an edge the room can have a negative size, so it is raised to zero first. The minimum
    // then wins over the room, and the work area over the minimum: room 150, preferred 400 and
    // minimum 300 give 300.
    const QSize size = preferred.boundedTo(room.size().expandedTo(QSize(0, 0)))
                           .expandedTo(minimum)
                           .boundedTo(area.size());
    QRect window(QPoint(0, 0), size);
    switch (side) {
        case Side::right: window.moveTopLeft({room.left(), owner.top()}); break;
        case Side::left: window.moveTopLeft({room.right() + 1 - size.width(), owner.top()}); break;
        case Side::below: window.moveTopLeft({owner.left(), room.top()}); break;
        case Side::above:
            window.moveTopLeft({owner.left(), room.bottom() + 1 - size.height()});
            break;
    }
    return platform::KeptInside(window, area);
}

}  // namespace

BesidePlacement PlaceBeside(const QRect& area, const QRect& owner,
                            const std::vector<QRect>& controls, QSize preferred, QSize minimum,
                            int gap) {
    // In this order minimum <= preferred <= area holds in both directions for all that follows.
    preferred = preferred.boundedTo(area.size());
    minimum = minimum.boundedTo(preferred);
    const QRect here = platform::KeptInside(owner, area);
    // The third position sets the far edges flush: in an area 0..1919 wide an owner of 800 goes to
    // 1120.
    const std::array<int, 3> xs{here.left(), area.left(), area.right() + 1 - owner.width()};
    const std::array<int, 3> ys{here.top(), area.top(), area.bottom() + 1 - owner.height()};
    constexpr std::array<Side, 4> kSides{Side::right, Side::left, Side::below, Side::above};

    BesidePlacement best;
    // Smaller is better, element by element.
    using Score = std::tuple<int, bool, qint64, int, int>;
    Score bestScore{};
    bool found = false;
    const auto consider = [&](const QRect& moved, const QRect& window, int order) {
        const QPoint shift = moved.topLeft() - owner.topLeft();
        int hidden = 0;
        for (const QRect& control : controls) {
            // The controls are given for the owner's present place, so they travel by the same
            // shift.
            if (control.translated(shift).intersects(window)) ++hidden;
        }
        // The size is negated so that a larger window scores lower: 400 x 300 gives -120000 and
        // beats 300 x 300 with -90000.
        const Score score{hidden, window.intersects(moved),
                          -static_cast<qint64>(window.width()) * window.height(),
                          (moved.topLeft() - here.topLeft()).manhattanLength(), order};
        // On equal scores the earlier candidate stays, so positions that coincide do no harm.
        if (!found || score < bestScore) {
            found = true;
            bestScore = score;
            best = {moved, window, hidden};
        }
    };

    std::vector<QRect> owners;
    for (const int x : xs) {
        for (const int y : ys)
            owners.push_back(platform::KeptInside(QRect(QPoint(x, y), owner.size()), area));
    }
    for (const QRect& moved : owners) {
        for (std::size_t side = 0; side < kSides.size(); ++side)
            consider(moved, OnSide(kSides[side], area, moved, preferred, minimum, gap),
                     static_cast<int>(side));
    }
    if (std::get<0>(bestScore) == 0) return best;

    // No room beside it: the window goes over the main window, wherever, at its smallest,
    // hides the fewest controls. A coarse grid over the work area finds that place.
    constexpr int kStep = 8;
    for (const QRect& moved : owners) {
        // The bound runs up to 7 px past the end so that the far edge is tried too: with height
        // 1000 and minimum 300 the last y is 704, which KeptInside brings back into the area.
        for (int y = area.top(); y + minimum.height() <= area.bottom() + 1 + kStep - 1;
             y += kStep) {
            for (int x = area.left(); x + minimum.width() <= area.right() + 1 + kStep - 1;
                 x += kStep) {
                consider(moved, platform::KeptInside(QRect(QPoint(x, y), minimum), area),
                         static_cast<int>(kSides.size()));
            }
        }
    }
    return best;
}
