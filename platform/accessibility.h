// What screen readers meet beyond the toolkit's own accessible objects: windows of the
// program's own making (the calendar view, the help viewer) are windows with titles, and
// a combo box is called by its label, as every other control is, the toolkit's file
// dialogs' included. The controls of this platform that need more (the date picker, the
// list view, the month calendar, the help pop-up) bring their own accessible objects and
// install them through here.
#pragma once

#include <QAccessible>

class QObject;

namespace platform {

// Installs the factory, once however often it is asked; the platform's general ones
// with it.
void InstallAccessibleFactory(QAccessible::InterfaceFactory factory);

// The platform's general accessible objects alone. Once there is an application object,
// its combo boxes get theirs as they are first shown.
void InstallAccessibleInterfaces();

// While one lives, screen readers are told nothing: what a widget says while it is being
// built (the toolkit's calendar, for one, announces the day it marks as focused) is said
// by nothing anybody sees.
class QuietAccessibility {
public:
    QuietAccessibility();
    ~QuietAccessibility();
    QuietAccessibility(const QuietAccessibility&) = delete;
    QuietAccessibility& operator=(const QuietAccessibility&) = delete;

private:
    QAccessible::UpdateHandler m_previous;
};

// Lets go of the accessible object the toolkit made for the object while it was being
// built, when it was not yet of its own class (nor had its parent), so that the next one
// asked for is made by the factories installed now.
void RenewAccessibleInterface(QObject* object);

}  // namespace platform
