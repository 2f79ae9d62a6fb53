// Every keystroke in the duration box recalculates the whole leave, so one recalculation is
// the program's hot path. These are its worst cases, in microseconds; a series over the
// duration, which should be flat; and the building of the calendar's tables.
#include <malloc.h>

#include <benchmark/benchmark.h>
#include <QLocale>
#include <string>

#include "leave/leave_calculation.h"
#include "app/leave_calculator.h"
#include "formats/production_calendar_store.h"
#include "texts/leave_notes_text.h"
#include "platform/local_services.h"

namespace {

DateValue Day(int y, int m, int d) {
    return DateValue::FromParts(y, m, d, 0, 0, 0);
}

// Saturday and Sunday off and 20 holidays; the leave starts on Monday 3 June 2024.
class BenchLeave : public LeaveCalculator {
public:
    explicit BenchLeave(bool weekends = true, bool productionCalendar = false) {
        if (productionCalendar) m_calendar.SetProductionCalendar(ShippedProductionYears());
        if (weekends) {
            m_calendar.AddWeekendDay(7);
            m_calendar.AddWeekendDay(1);
        }
        const int holidays[][2] = {{1, 1},  {1, 2},  {1, 3}, {1, 4},  {1, 5},  {1, 6},  {1, 7},
                                   {1, 8},  {2, 23}, {3, 8}, {4, 12}, {5, 1},  {5, 9},  {6, 12},
                                   {6, 22}, {8, 22}, {9, 1}, {11, 4}, {11, 7}, {12, 31}};
        for (const auto& h : holidays) m_calendar.AddHoliday(Day(2024, h[0], h[1]));
        m_dateFrom = Day(2024, 6, 3);
        m_dateTo = Day(2034, 6, 2);
    }
};

// A duration of 2800 with weekends not counted: 2800 working-day searches, about eleven
// years of days stepped, then the notes.
void DurationOf2800(benchmark::State& state) {
    BenchLeave leave;
    for (auto _ : state) {
        leave.OnDaysChange(u"2800");
        benchmark::DoNotOptimize(leave.m_dateTo);
    }
    if (leave.m_nDays != 2800) state.SkipWithError("duration not 2800");
}
BENCHMARK(DurationOf2800)->Unit(benchmark::kMicrosecond);

// The counting path over a ten-year leave: the pin released and the last day moved.
void CountTenYears(benchmark::State& state) {
    BenchLeave leave;
    leave.m_bFixDays = 0;
    SYSTEMTIME a{}, b{};
    Day(2034, 6, 2).ToSystemTime(a);
    Day(2034, 6, 1).ToSystemTime(b);
    bool flip = false;
    for (auto _ : state) {
        leave.OnDateToChange((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(leave.m_nDays);
    }
}
BENCHMARK(CountTenYears)->Unit(benchmark::kMicrosecond);

// The holiday-notes pass alone over the same ten years, in its worst case: no holiday falls
// on a weekend day, so nothing ends the walk early. Value number 7 runs no mode, only the
// notes and the summary.
void HolidayNotesTenYears(benchmark::State& state) {
    BenchLeave leave(/*weekends=*/false);
    for (auto _ : state) {
        leave.Recalculate(7);
        benchmark::DoNotOptimize(leave.m_strNotes);
    }
}
BENCHMARK(HolidayNotesTenYears)->Unit(benchmark::kMicrosecond);

// The same worst case and a common leave of 28 working days, with the shipped production
// calendars on (2013-2026; the 2800 days run on to 2035, so the notes also name the years
// not covered), and the 28 days without them for comparison.
void WithProductionCalendar(benchmark::State& state) {
    BenchLeave leave(/*weekends=*/true, /*productionCalendar=*/state.range(1) != 0);
    const std::string digits = std::to_string(state.range(0));
    const std::u16string text(digits.begin(), digits.end());
    for (auto _ : state) {
        leave.OnDaysChange(text);
        benchmark::DoNotOptimize(leave.m_strNotes);
    }
}
BENCHMARK(WithProductionCalendar)
    ->ArgNames({"days", "calendars"})
    ->Args({2800, 1})
    ->Args({28, 0})
    ->Args({28, 1})
    ->Unit(benchmark::kMicrosecond);

// The whole recalculation by duration, at growing durations: its cost should not grow.
void RecalculationByDuration(benchmark::State& state) {
    BenchLeave leave;
    const std::string digits = std::to_string(state.range(0));
    const std::u16string text(digits.begin(), digits.end());
    for (auto _ : state) {
        leave.OnDaysChange(text);
        benchmark::DoNotOptimize(leave.m_strNotes);
    }
    if (leave.m_nDays != state.range(0)) state.SkipWithError("wrong duration");
}
BENCHMARK(RecalculationByDuration)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(2800)->Unit(benchmark::kMicrosecond);

// The two halves of a recalculation by duration, apart: the value function into a reused
// result (no window fields, no text), and the notes text written from that result.
void ValueFunction(benchmark::State& state) {
    BenchLeave leave(/*weekends=*/true, /*productionCalendar=*/state.range(1) != 0);
    const LeaveInput input{leave.m_calendar,
                           {leave.m_dateFrom, leave.m_dateTo, static_cast<std::int32_t>(state.range(0)),
                            leave.m_lastWorkDay, leave.m_firstWorkDay},
                           true,
                           false};
    LeaveResult result;
    for (auto _ : state) {
        RecalculateLeave(input, EditedValue::days, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(ValueFunction)
    ->ArgNames({"days", "calendars"})
    ->Args({2800, 1})
    ->Args({28, 0})
    ->Unit(benchmark::kMicrosecond);

void NotesText(benchmark::State& state) {
    BenchLeave leave(/*weekends=*/true, /*productionCalendar=*/true);
    const LeaveInput input{leave.m_calendar,
                           {leave.m_dateFrom, leave.m_dateTo, 2800, leave.m_lastWorkDay, leave.m_firstWorkDay},
                           true,
                           false};
    const LeaveResult result = RecalculateLeave(input, EditedValue::days);
    std::u16string text;
    for (auto _ : state) {
        WriteLeaveNotesText(result, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(NotesText)->Unit(benchmark::kMicrosecond);

// Building the tables after the calendar changes (settings loaded, options saved), and the
// memory they take.
void TableBuild(benchmark::State& state) {
    BenchLeave leave;
    std::size_t bytes = 0;
    for (auto _ : state) {
        leave.m_calendar.AddHoliday(Day(2024, 6, 12));  // any change drops the tables
        const std::size_t before = mallinfo2().uordblks;
        leave.m_calendar.PrepareTables();
        bytes = mallinfo2().uordblks - before;
    }
    state.counters["table_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(TableBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform::UseSystemLocalServices();
    // The program reads the shipped calendars as it starts; so does every case here, with the
    // calendar on or off, so that all run in the same state of the process. (Reading them
    // first, or not at all, moves some of these figures by as much as a factor of two on
    // this machine, whichever case comes first.)
    if (ShippedProductionYears().empty()) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
