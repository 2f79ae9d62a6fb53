// The application's own help: a compiled help file beside the executable, named after it
// (its path with the extension ".CHM"). Dialogs that do not answer a help request
// themselves send it here with the context kDialogHelpBase + their template number.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace platform {

inline constexpr std::uint32_t kDialogHelpBase = 0x20000;

// Selects compiled HTML Help as the application's help system. Without it the application
// has none, and every request for its help fails.
void UseHtmlHelp();

// The application's help file; by default the executable's path with the extension
// replaced by (or, without one, extended with) ".CHM".
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& path);

// Opens the application's help file at the context in a help viewer over the caller's
// window; when that fails, says "Failed to launch help." in a message box.
void ShowApplicationHelp(QWidget* caller, std::uint32_t context);
// The same at a page of the file and, after "#", a part of it: "options.htm#part".
void ShowApplicationHelp(QWidget* caller, const QString& topic);

}  // namespace platform
