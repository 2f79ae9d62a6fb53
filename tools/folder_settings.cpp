/*
 * Loads a folder's settings through a LeaveCalculator that collects warnings, then sorts the
 * outcome: what makes the settings unusable is thrown as FolderSettingsError, and the other
 * warnings go back beside the calendar and counting mode. Overrides are applied after the load, so
 * the settings file must be readable even when both are given.
 */
#include "tools/folder_settings.h"

#include "leave/leave_calculator.h"
#include "settings/production_calendar_store.h"
#include "settings/settings_file.h"
#include "settings/settings_messages.h"

namespace {

// The window's own reading of the settings, with its warnings kept instead of shown.
class SettingsReader final : public LeaveCalculator {
public:
    std::vector<std::u16string> m_warnings;

protected:
    void ShowWarning(std::u16string_view text) override { m_warnings.emplace_back(text); }
};

}  // namespace

// The base is initialised before the members, so file is read for the message before it is moved
// from.
FolderSettingsError::FolderSettingsError(Kind kind, std::filesystem::path file, std::u16string detail)
    : std::runtime_error(file.string()), m_kind(kind), m_file(std::move(file)), m_detail(std::move(detail)) {}

FolderSettings LoadFolderSettings(const std::filesystem::path& folder,
                                  const FolderSettingsOverrides& overrides) {
    SettingsReader reader;
    const std::filesystem::path settingsFile = folder / kSettingsFileName;
    try {
        reader.LoadSettings(folder);
    } catch (const SettingsFileError& error) {
        throw FolderSettingsError(FolderSettingsError::Kind::damaged, settingsFile, error.Text());
    }
    FolderSettings settings;
    for (const std::u16string& warning : reader.m_warnings) {
        // The failure is told from other warnings only by its exact text.
        if (warning == kReadSettingsFailedText) {
            throw FolderSettingsError(FolderSettingsError::Kind::cannotRead, settingsFile, {});
        }
        settings.problems.push_back(warning);  // a damaged imported year of the production calendar
    }
    settings.includeDaysOff = overrides.includeDaysOff.value_or(reader.m_bIncludeDaysOff != 0);
    if (overrides.productionCalendar) {
        // The years are read again below, so the problems from the first load are dropped rather
        // than listed twice.
        settings.problems.clear();
        ProductionCalendarSettings production = LoadProductionCalendar(folder, settings.problems);
        production.enabled = *overrides.productionCalendar;
        // Changes the reader's calendar, so it must come before the copy into the result.
        ApplyProductionCalendar(production, reader.m_calendar);
        // With the production calendar off, its unreadable years have no bearing on the result.
        if (!production.enabled) settings.problems.clear();
    }
    settings.calendar = reader.m_calendar;
    return settings;
}
