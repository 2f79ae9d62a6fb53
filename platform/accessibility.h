// What screen readers meet beyond the toolkit's own accessible objects: windows of the
// program's own making (the calendar view, the help viewer) are windows with titles, and
// a combo box is called by its label, as every other control is, the toolkit's file
// dialogs' included. Focus is announced only by the control that has the keyboard focus
// (or an open pop-up): the toolkit's item views announce the item they mark as focused
// whenever the mark moves, seen or not, focused or not. The controls of this platform
// that need more (the date picker, the list view, the month calendar, the help pop-up)
// bring their own accessible objects and install them through here.
#pragma once

#include <QAccessible>

class QObject;

namespace platform {

// Installs the factory, once however often it is asked; the platform's general ones
// with it.
void InstallAccessibleFactory(QAccessible::InterfaceFactory factory);

// The platform's general accessible objects alone. Once there is an application object,
// its combo boxes get theirs as they are first shown, and focus events from what has no
// focus are kept from screen readers.
void InstallAccessibleInterfaces();

// Lets go of the accessible object the toolkit made for the object while it was being
// built, when it was not yet of its own class (nor had its parent), so that the next one
// asked for is made by the factories installed now.
void RenewAccessibleInterface(QObject* object);

}  // namespace platform
