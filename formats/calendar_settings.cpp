/*
 * Loads a folder's settings into a WorkCalendar. ReadSettingsFileInto hands the parts of the
 * settings file to a CalendarSink, which writes them straight through to the caller's variables.
 * LoadFolderSettings applies the production calendar, reads the settings file over it into a local
 * object, and hands that out only when the whole read has succeeded.
 */
#include "formats/calendar_settings.h"

#include "formats/settings_file.h"
#include "formats/settings_image.h"

namespace {

// Holds references only, so both targets must outlive it. The old weekend days and holidays go
// when their own part begins, not earlier; unchecked entries are dropped.
class CalendarSink final : public SettingsSink {
public:
    CalendarSink(std::uint32_t& includeDaysOff, WorkCalendar& calendar)
        : m_includeDaysOff(includeDaysOff), m_calendar(calendar) {}

    void IncludeDaysOff(std::uint32_t value) override { m_includeDaysOff = value; }
    void BeginWeekdays() override { m_calendar.ClearWeekendDays(); }
    void Weekday(const WeekdayEntry& entry) override {
        if (entry.bChecked != 0) m_calendar.AddWeekendDay(entry.nWeekday);
    }
    void BeginHolidays() override { m_calendar.ClearHolidays(); }
    void Holiday(const HolidayEntry& entry) override {
        if (entry.bChecked == 0) return;
        // A holiday recurs every year: move it into the current one. A day that this year
        // lacks (29 February) gives an invalid date, which is kept and matches no day.
        const DateValue stored = DateValue::FromSystemTime(entry.date);
        // A day stored as 9 May 2009 and read in 2024 is added as 9 May 2024.
        m_calendar.AddHoliday(
            DateValue::FromParts(DateValue::Now().Year(), stored.Month(), stored.Day(), 0, 0, 0));
    }

private:
    std::uint32_t& m_includeDaysOff;
    WorkCalendar& m_calendar;
};

}  // namespace

bool ReadSettingsIntoCalendar(const std::filesystem::path& settingsFile,
                              std::uint32_t& includeDaysOff, WorkCalendar& calendar) {
    CalendarSink sink(includeDaysOff, calendar);
    return ReadSettingsFileInto(settingsFile, kSettingsKey, sink);
}

std::vector<std::u16string> ApplyFolderProductionCalendar(const std::filesystem::path& folder,
                                                          WorkCalendar& calendar,
                                                          std::optional<bool> enabled) {
    std::vector<std::u16string> problems;
    ProductionCalendarSettings production = LoadProductionCalendar(folder, problems);
    // This tests whether a value was given, so an explicit false also overrides the folder's
    // switch. It must come before the calendar is applied.
    if (enabled) production.enabled = *enabled;
    ApplyProductionCalendar(production, calendar);
    if (!production.enabled) problems.clear();
    return problems;
}

LoadedFolderSettings LoadFolderSettings(const std::filesystem::path& folder,
                                        std::optional<bool> productionCalendar) {
    LoadedFolderSettings loaded;
    FolderSettings settings;
    settings.warnings =
        ApplyFolderProductionCalendar(folder, settings.calendar, productionCalendar);
    const std::filesystem::path file = folder / kSettingsFileName;
    // Set before reading, so both failure returns carry the path; it is filled on success too, so
    // the outcome shows in `settings`, not here.
    loaded.failure.file = file;
    std::uint32_t includeDaysOff = 0;
    try {
        if (!ReadSettingsIntoCalendar(file, includeDaysOff, settings.calendar)) {
            loaded.failure.kind = FolderSettingsFailure::Kind::cannotOpen;
            return loaded;
        }
    } catch (const SettingsFileError& error) {
        loaded.failure.kind = FolderSettingsFailure::Kind::damaged;
        loaded.failure.detail = error.Text();
        // A half-read calendar is dropped here with the local object, and its warnings with it.
        return loaded;
    }
    settings.includeDaysOff = includeDaysOff != 0;
    loaded.settings = std::move(settings);
    return loaded;
}
