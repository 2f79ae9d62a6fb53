// The numbers of the dialog templates and of their controls, one namespace a dialog: the
// templates, the windows built from them, their help topics and the tests all name a
// control through these. A number means a control only within its dialog: 1020 is
// "О программе..." in the main window and the production calendar's switch in the options
// dialog.
#pragma once

#include <cstdint>

namespace ids {

// The buttons that end a dialog, the same in every dialog; the dialog's end code is the
// button's number (platform::kIdOK, platform::kIdCancel).
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// The help context number of a control: 0x80000000 + dialog × 0x10000 + control.
constexpr std::uint32_t HelpContext(int dialog, int control) {
    return 0x80000000u + static_cast<std::uint32_t>(dialog) * 0x10000u +
           static_cast<std::uint32_t>(control);
}

namespace about {  // the About box
inline constexpr int kDialog = 100;
inline constexpr int kBanner = 1034;
}  // namespace about

namespace main_window {  // the main window
inline constexpr int kDialog = 102;
inline constexpr int kPickFrom = 1000;
inline constexpr int kPickTo = 1001;
inline constexpr int kEditDays = 1002;
inline constexpr int kPickLastWorkDay = 1003;
inline constexpr int kPickFirstWorkDay = 1004;
inline constexpr int kButtonSettings = 1008;
inline constexpr int kButtonAbout = 1020;
inline constexpr int kButtonFixDays = 1021;
inline constexpr int kEditNotes = 1024;
inline constexpr int kButtonCalendar = 1025;
inline constexpr int kButtonClose = kCancel;
}  // namespace main_window

namespace options {  // the options dialog
inline constexpr int kDialog = 129;
inline constexpr int kButtonAdd = 1006;
inline constexpr int kButtonDelete = 1007;
inline constexpr int kListDays = 1017;
inline constexpr int kCheckIncludeDaysOff = 1019;
inline constexpr int kCheckProductionCalendar = 1020;
inline constexpr int kTextCoveredYears = 1021;
inline constexpr int kButtonImportCalendar = 1022;
inline constexpr int kButtonRemoveYear = 1023;
}  // namespace options

namespace date_picker {  // the date picker the options dialog opens
inline constexpr int kDialog = 130;
inline constexpr int kCalendar = 1015;
}  // namespace date_picker

}  // namespace ids
