// Where the calendar view's window goes: beside the main window where there is room for it,
// else where it hides the fewest of the main window's controls. The main window may be
// moved to make room, and the view's window made smaller (down to its minimum), within the
// screen's work area. All rectangles are window frames, in screen coordinates.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

struct BesidePlacement {
    QRect owner;  // where the main window's frame goes; unmoved when it need not move
    QRect window;
    int hiddenControls = 0;  // the main window's controls the window covers there
};

// `controls` are the main window's controls where they are now. Of the places beside the
// main window, where it stands or moved to an edge of the work area, the one chosen covers
// the fewest controls; then one that covers none of the main window; then the largest
// window; then the main window moved the least; then the right side before the left, below
// and above. Where every place beside it covers some control, the window at its minimum
// size goes wherever it covers the fewest.
BesidePlacement PlaceBeside(const QRect& area, const QRect& owner,
                            const std::vector<QRect>& controls, QSize preferred, QSize minimum,
                            int gap = 8);
