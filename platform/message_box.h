// Message boxes: a text, an icon and an OK button, captioned with the application's title
// (the executable's file name without its extension). Every message box of the program
// goes through MessageBox, so a test can take them over and none of them ever blocks it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace platform {

enum class MessageIcon {
    warning,      // the exclamation mark: failures the program detects itself
    stop,         // errors raised by file operations
    information,  // the outcome of something the user asked for, nothing amiss
};

inline constexpr int kEndOK = 1;

struct MessageBoxRequest {
    std::u16string text;
    std::u16string caption;
    MessageIcon icon = MessageIcon::warning;
    QWidget* owner = nullptr;  // the window the box is shown over; null: the screen
};

// Shows the box modally over the active modal window or, without one, over the main window
// (see SetMainWindow) once that is on the screen, and returns the end code (OK). The box is
// centred over that window and kept inside the screen, as the program's dialogs are.
int MessageBox(std::u16string_view text, MessageIcon icon = MessageIcon::warning);
// The same over the window given, which stays in front of the others and has the keyboard
// again once the box is closed.
int MessageBox(QWidget* owner, std::u16string_view text, MessageIcon icon = MessageIcon::warning);

// The caption of every message box.
std::u16string ApplicationTitle();

// Replaces the showing of message boxes, or restores it with an empty function; returns
// the handler that was in place. A handler gets the whole request and returns the end code.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
MessageBoxHandler InterceptMessageBoxes(MessageBoxHandler handler);

// The window message boxes and dialogs without an owner attach to; null to forget it.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// The window a dialog opened now runs over: the active modal window, else the main window
// when it is on the screen, else none.
QWidget* DefaultOwner();

}  // namespace platform
