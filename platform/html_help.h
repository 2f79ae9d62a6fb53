// The help system over compiled HTML Help files: text pop-ups from a help file's
// text-pop-up file, and the pages of a help file in a help viewer window. It reads the
// files when asked; a help file that is missing or damaged, or a topic it lacks, shows
// nothing and reports nothing to the user.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <string_view>

class QWidget;

namespace platform {

// What a text pop-up shows, where, and how it looks.
struct HelpPopup {
    std::uint32_t idString = 0;  // the topic number in the text-pop-up file
    QPoint pt;                   // where the pop-up's top centre goes, screen coordinates
    // Colours as 0x00BBGGRR; -1: the desktop's colours for tool tips.
    std::int32_t clrForeground = -1;
    std::int32_t clrBackground = -1;
    QMargins rcMargins;  // between the pop-up's border and its text, in pixels
    // "face, point size, character set, BOLD ITALIC UNDERLINE"; empty parts keep the
    // desktop's font. The character set is the text's own and is not used here.
    std::u16string_view pszFont;
};

// Shows a text pop-up over the caller's window. `file` names the help file and its
// text-pop-up file: "readme.chm::/context_help.txt". False when nothing was shown.
bool HtmlHelpTextPopup(QWidget* caller, std::u16string_view file, const HelpPopup& popup);

// Opens the help file at the page that the context number maps to, in a help viewer window
// that belongs to the caller's window. False when the file cannot be read or maps no page
// to the number.
bool HtmlHelpContext(QWidget* caller, const QString& file, std::uint32_t context);

// Opens the help file at a page given by its path inside the file, with or without a part
// after "#" ("options.htm#production-calendar"), in a help viewer window that belongs to
// the caller's window. False when the file cannot be read or lacks the page.
bool HtmlHelpTopic(QWidget* caller, const QString& file, const QString& topic);

// The path of a help file named without a folder: the current folder, then the folder of
// the executable. Empty when it is in neither.
QString LocateHelpFile(const QString& name);

}  // namespace platform
