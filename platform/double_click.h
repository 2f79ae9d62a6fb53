// The rest of a double-click whose first click closed a window. The first click of a
// double-click on a button or a day may end the window it lands in; the second then comes
// down on whatever lay beneath and would act there. A window that closes on a click hands
// the rest of that double-click over here to be dropped, whichever control the click
// closed it with.
#pragma once

class QWidget;

namespace platform {

// Starts following the mouse and the keyboard, once, so that a window closing later knows
// whether a click of the user's closed it. Windows that may close on a click call this
// when they are made.
void FollowClicksForDoubleClicks();

// Called as `window` closes. When the last thing the user did was a click inside it, the
// second click of a double-click begun there (soon enough after the first and near enough
// to it to make one) is dropped, from its press to its release; anything else lets the
// drop go.
void DropRestOfDoubleClick(const QWidget* window);

}  // namespace platform
