// The main window's own loading of the settings: straight into its fields, warnings shown as
// the window shows them.
#include "app/leave_calculator.h"
#include "formats/calendar_settings.h"
#include "formats/settings_file.h"
#include "formats/settings_messages.h"

void LeaveCalculator::LoadSettings() {
    LoadSettings(std::filesystem::path());
}

void LeaveCalculator::LoadSettings(const std::filesystem::path& folder) {
    // The production calendar first: it lives in files of its own, so a damaged calc.cfg,
    // which ends the loading, does not keep it from being in force.
    for (const std::u16string& problem : ApplyFolderProductionCalendar(folder, m_calendar)) {
        ShowWarning(problem);
    }
    if (!ReadSettingsIntoCalendar(folder / kSettingsFileName, m_bIncludeDaysOff, m_calendar)) {
        ShowWarning(kReadSettingsFailedText);
    }
}
