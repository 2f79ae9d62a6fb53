// Where the program's windows go on the screen: inside the screen's work area together with
// the frame the window manager draws around them, and centred over the window they belong
// to. A window manager frames a window only after it is shown, so a placement first assumes
// a frame (the window's own, else its owner's) and is made again once the real one is known.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace platform {

// The margins of the window manager's frame around a window; none while it is still
// framing the window, when the toolkit may report a frame smaller than the window itself,
// and none without a window manager.
QMargins FrameMargins(const QWidget* window);

// The frame a window will most likely have: its own once it is framed, else that of the
// window it belongs to (one window manager frames both alike), else none.
QMargins ExpectedFrameMargins(const QWidget* window);

// The work area (the screen without its panels) of the screen the window is on, less what
// rounding to the screen's pixels may add at a fractional scale.
QRect WorkArea(const QWidget* window);

// The rectangle moved as little as it takes to lie inside the area; one larger than the
// area keeps its top left corner inside.
QRect KeptInside(QRect rect, const QRect& area);

// The largest size not above `size` whose frame fits the area, but not below `minimum`.
QSize SizeInside(QSize size, QMargins frame, const QRect& area, QSize minimum = {});

// Shrinks the window (not below its minimum size) and moves it so that its frame lies
// inside the work area.
void KeepOnScreen(QWidget* window, QMargins frame);

// Puts the window's frame centre on its owner's frame centre (a window without a visible
// owner on the work area's centre), as far as the work area allows.
void CentreOverOwner(QWidget* window, QMargins frame);

// Keeps a top-level window inside the screen and, with `centred`, over its owner: it is
// placed each time it is shown, and again once the window manager has framed it if the
// frame came out other than assumed. A window that draws its frame itself (`framed`
// false) is placed once, as it is. Belongs to the window.
class ScreenPlacement : public QObject {
    Q_OBJECT

public:
    ScreenPlacement(QWidget* window, bool centred, bool framed = true);

    // Places the window now, with the frame it is assumed to get.
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place(QMargins frame);
    // Places the window again once the window manager's frame is known.
    void CheckFrame();

    QWidget* m_window;
    bool m_centred;
    bool m_framed;
    bool m_watchingHandle = false;
    // Set while the window waits to learn the window manager's frame; the margins its
    // placement assumed.
    bool m_waiting = false;
    QMargins m_assumed;
};

// Shows a dialog of the toolkit's own (a file dialog, a message box) the way the program's
// dialogs are shown: centred over its owner, inside the screen.
void PlaceLikeOwnDialogs(QWidget* dialog);

}  // namespace platform
