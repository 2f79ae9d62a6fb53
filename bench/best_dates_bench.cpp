// The best dates for a leave over one year, under the shipped settings (Saturday and Sunday
// off, the shipped holidays and production calendars, days off counted): every start day
// ranked, and the best placements of a leave in three parts, in milliseconds.
#include <benchmark/benchmark.h>

#include "leave/best_dates.h"
#include "formats/production_calendar_store.h"

namespace {

WorkCalendar ShippedCalendar() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    const int holidays[][2] = {{1, 1}, {1, 2},  {1, 3}, {1, 4}, {1, 5}, {1, 6},  {1, 7},
                               {1, 8}, {2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};
    for (const auto& h : holidays)
        calendar.AddHoliday(DateValue::FromParts(2025, h[0], h[1], 0, 0, 0));
    calendar.SetProductionCalendar(ShippedProductionYears());
    calendar.PrepareTables();
    return calendar;
}

// 365 start days of 2025, each a whole recalculation, then sorted.
void RankedStartsOfAYear(benchmark::State& state) {
    const WorkCalendar calendar = ShippedCalendar();
    const auto days = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        RankedStarts ranked = RankStartDays(calendar, true, days, YearPeriod(2025));
        benchmark::DoNotOptimize(ranked);
    }
}
BENCHMARK(RankedStartsOfAYear)->ArgName("days")->Arg(14)->Arg(28)->Unit(benchmark::kMillisecond);

// 14 + 7 + 7 days in 2025: the best placement, and the ten best.
void PartsOfAYear(benchmark::State& state) {
    const WorkCalendar calendar = ShippedCalendar();
    const auto top = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        BestPlacements best =
            BestPartsPlacements(calendar, true, {14, 7, 7}, YearPeriod(2025), top);
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(PartsOfAYear)->ArgName("top")->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
