// The main window's own reading of the settings file: straight into its fields, part by part
// in file order, so that a file damaged half-way leaves the parts before the damage loaded.
#include "app/leave_calculator.h"
#include "formats/production_calendar_store.h"
#include "formats/settings_file.h"
#include "formats/settings_image.h"
#include "formats/settings_messages.h"

namespace {

class CalculatorSink final : public SettingsSink {
public:
    CalculatorSink(std::uint32_t& includeDaysOff, WorkCalendar& calendar)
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
        m_calendar.AddHoliday(
            DateValue::FromParts(DateValue::Now().Year(), stored.Month(), stored.Day(), 0, 0, 0));
    }

private:
    std::uint32_t& m_includeDaysOff;
    WorkCalendar& m_calendar;
};

}  // namespace

void LeaveCalculator::LoadSettings() {
    LoadSettings(std::filesystem::path());
}

void LeaveCalculator::LoadSettings(const std::filesystem::path& folder) {
    // The production calendar first: it lives in files of its own, so a damaged calc.cfg,
    // which ends the loading, does not keep it from being in force.
    std::vector<std::u16string> problems;
    const ProductionCalendarSettings production = LoadProductionCalendar(folder, problems);
    ApplyProductionCalendar(production, m_calendar);
    if (production.enabled) {
        for (const std::u16string& problem : problems) ShowWarning(problem);
    }

    CalculatorSink sink(m_bIncludeDaysOff, m_calendar);
    if (!ReadSettingsFileInto(folder / kSettingsFileName, kSettingsKey, sink)) {
        ShowWarning(kReadSettingsFailedText);
    }
}
