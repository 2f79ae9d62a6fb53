// A dialog template: the caption, size, font and styles of a dialog and, per control, its
// number, kind, text, position and size in dialog units, styles and help context number.
// Templates are constant tables; a dialog is built from one (see platform/dialog.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

enum class ControlKind {
    staticText,  // left-aligned text, wrapped at word boundaries
    groupBox,    // frame with a title; drawn beneath the controls that follow it
    editBox,     // single line, or several with kMultiLine
    pushButton,
    defaultPushButton,  // the button that Enter presses
    checkBox,           // a box with its text beside it
    iconCheckButton,    // a check box drawn as a push button that shows an icon, no text
    datePicker,         // a date with a drop-down calendar (platform/date_time_picker.h)
    monthCalendar,      // a month grid to pick one day (platform/month_calendar.h)
    listView,           // one column of rows with check boxes (platform/list_view.h)
    picture,            // a bitmap resource, shown at its own size, centred
};

// Control styles; combine with |.
enum ControlStyle : std::uint32_t {
    kGroup = 1u << 0,      // starts a group of controls
    kTabStop = 1u << 1,    // reached with the Tab key
    kMultiLine = 1u << 2,  // edit box or check box text of several lines
    kReadOnly = 1u << 3,   // edit box the user cannot change
    kBorder = 1u << 4,
    kVScroll = 1u << 5,      // vertical scroll bar, always shown
    kAutoHScroll = 1u << 6,  // single-line edit box scrolls instead of stopping at its edge
    kDisabled = 1u << 7,
    kDropDownRight = 1u << 8,  // date picker: the calendar opens aligned to the right edge
    kNoHeader = 1u << 9,       // list view: no column header
    kSingleSelection = 1u << 10,
    kShowSelectionAlways = 1u << 11,
};

// Dialog styles; combine with |.
enum DialogStyle : std::uint32_t {
    kCaption = 1u << 0,  // a caption bar with the close box
    kSystemMenu = 1u << 1,
    kModalFrame = 1u << 2,   // fixed size, no minimise or maximise box
    kContextHelp = 1u << 3,  // the caption's question-mark button
    kAppWindow = 1u << 4,    // a button of its own in the taskbar
};

// Kept for controls that have no number of their own (static texts, group boxes).
inline constexpr int kNoControlNumber = -1;

struct ControlTemplate {
    int id = kNoControlNumber;
    ControlKind kind = ControlKind::staticText;
    std::u16string_view text{};
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t styles = 0;
    std::uint32_t helpId = 0;  // 0: none
    int image = 0;             // picture: the bitmap resource number
    // What assistive technology calls a control that shows no text and has no label; a
    // control with a label before it in the template is called by the label's text.
    std::u16string_view name{};
    // The page of the application's help, and the part of it after "#", that explains the
    // control ("options.htm#production-calendar"); F1 on it opens there rather than at the
    // dialog's own page. Empty: the dialog's page.
    std::u16string_view helpTopic{};
};

struct DialogTemplate {
    int id = 0;
    std::u16string_view caption{};
    int cx = 0;  // client size in dialog units
    int cy = 0;
    std::u16string_view fontName{};
    int pointSize = 0;
    std::uint32_t styles = 0;
    std::span<const ControlTemplate> controls{};
};

}  // namespace platform
