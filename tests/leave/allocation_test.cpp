// Every keystroke in the duration box recalculates the leave: the value function, given a
// result to reuse, allocates nothing once it has run. This executable counts every allocation
// through its own operator new.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "leave/leave_calculation.h"

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

DateValue Day(int y, int m, int d) {
    return DateValue::FromParts(y, m, d, 0, 0, 0);
}

TEST(RecalculationAllocations, ARecalculationIntoAReusedResultAllocatesNothing) {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    for (const int month : {1, 2, 3, 5, 6, 11}) calendar.AddHoliday(Day(2024, month, 8));
    std::vector<ProductionYear> years;
    for (int year = 2013; year <= 2026; ++year)
        if (year != 2020) years.push_back({year, {{5, 2, DatedDayKind::dayOff}, {4, 27, DatedDayKind::workingWeekend}}});
    calendar.SetProductionCalendar(years);

    const LeaveValues start{Day(2024, 6, 3), Day(2034, 6, 2), 2800, Day(2024, 5, 31), Day(2024, 6, 24)};
    const struct Case {
        EditedValue edited;
        bool keepDays, includeDaysOff;
    } cases[] = {
        {EditedValue::days, true, false},      // 2800 days: the notes name 2027-2035
        {EditedValue::dateTo, false, false},   // ten years counted: 2020 and 2027-2034
        {EditedValue::dateFrom, true, true},
        {EditedValue::lastWorkDay, false, false},
        {EditedValue::firstWorkDay, true, false},
        {EditedValue::none, true, false},
    };
    LeaveResult result;
    for (const Case& c : cases) RecalculateLeave({calendar, start, c.keepDays, c.includeDaysOff}, c.edited, result);

    allocations = 0;
    for (int round = 0; round < 10; ++round) {
        for (const Case& c : cases) {
            RecalculateLeave({calendar, start, c.keepDays, c.includeDaysOff}, c.edited, result);
            ASSERT_EQ(allocations, 0u) << "edit " << static_cast<int>(c.edited);
        }
    }
    EXPECT_GT(result.notes.size(), 0u);
}

}  // namespace
