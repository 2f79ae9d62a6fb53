// Random calendars, leaves, switches and edits, all seeded: after every recalculation the
// leave lies strictly between two true working days and holds exactly its duration.
#include <chrono>
#include <random>

#include <gtest/gtest.h>

#include "app/leave_calculator.h"
#include "leave_test_support.h"
#include "reference_calendar.h"

namespace {

// Drives a LeaveCalculator through its own change handlers and checks each outcome against rules
// worked out day by day, not against stored answers. RandomLeave builds a ReferenceCalendar,
// applies it to the calculator's calendar, and recalculates once before the first edit, so every
// Edit starts from a recalculated leave. HoldsTheInvariant then walks the dates, asking the
// calculator's own calendar in the first test and the plain reference in the second.
// HasTheProductionNotes relies on that check having passed.
class RandomLeave : public LeaveCalculator {
public:
    explicit RandomLeave(std::mt19937& rng, bool production = false) : m_rng(rng) {
        // Any calendar that leaves at least one weekday a working day.
        const int mask = Pick(0, 0x7E) << Pick(0, 1);  // never all seven bits
        // The largest mask, 0x7E, leaves bit 0 clear and so weekday 1 working. Shifted, it becomes
        // 0xFC: bit 7 is never read, and weekdays 1 and 2 stay working days.
        for (std::uint32_t w = 1; w <= 7; ++w) {
            if (mask >> (w - 1) & 1) m_reference.weekendDays.push_back(w);
        }
        for (int n = Pick(0, 25); n > 0; --n) {
            // The month is drawn in a statement of its own, which fixes the order of the two
            // draws; the order in which function arguments are evaluated is not fixed.
            const int month = Pick(1, 12);
            m_reference.holidays.emplace_back(month, Pick(1, 31));
        }
        // Most years of the leaves covered, each with moved days off and working weekend days.
        m_reference.production = production;
        for (int year = 1988; production && year <= 2064; ++year) {
            // One year in ten is left without a calendar, so that the note on uncovered years has
            // something to report.
            if (Pick(0, 9) == 0) continue;
            ProductionYear covered{year, {}};
            for (int n = Pick(0, 30); n > 0; --n) {
                const int month = Pick(1, 12), day = Pick(1, 31);
                covered.days.push_back({month, day, static_cast<DatedDayKind>(Pick(1, 3))});
            }
            m_reference.years.push_back(covered);
        }
        // The reference is complete by this point, so the calculator and the checks work from the
        // same calendar.
        m_reference.ApplyTo(m_calendar);
        m_bFixDays = Pick(0, 1);
        m_bIncludeDaysOff = static_cast<std::uint32_t>(Pick(0, 1));
        // The four dates and the duration are drawn independently and seldom fit together; the
        // recalculation at the end of the constructor has to put them in order.
        m_dateFrom = RandomDay();
        m_dateTo = RandomDay();
        m_lastWorkDay = RandomDay();
        m_firstWorkDay = RandomDay();
        m_nDays = Pick(-5, 3000);
        // As the window does when it opens: recalculate from the value edited last.
        Recalculate(Pick(0, 4));
    }

    // One edit of a random value, as the window would deliver it.
    int Edit() {
        const int which = Pick(0, 4);
        SYSTEMTIME st;
        DateValue near = Pick(0, 1) ? m_dateFrom : RandomDay();
        near.AddDays(Pick(-40, 40));
        near.ToSystemTime(st);
        // A random hour goes in with the date. If it stayed in a value, the comparisons in
        // HoldsTheInvariant could find the dates out of order or count a day too few.
        st.wHour = static_cast<std::uint16_t>(Pick(0, 23));
        switch (which) {
            case kDateFrom: OnDateFromChange(st); break;
            case kDateTo: OnDateToChange(st); break;
            case kLastWorkDay: OnLastWorkDayChange(st); break;
            case kFirstWorkDay: OnFirstWorkDayChange(st); break;
            default: {
                // One duration in ten comes from -10 to 6000, to reach beyond the limits that the
                // first test checks; the others are 1 to 60.
                const std::string text = std::to_string(Pick(0, 9) ? Pick(1, 60) : Pick(-10, 6000));
                OnDaysChange(std::u16string(text.begin(), text.end()));
            }
        }
        // The pin changes after the edit and takes effect with the next one. A failure message
        // therefore prints the pin as it stands after this flip.
        if (Pick(0, 9) == 0) m_bFixDays = 1 - m_bFixDays;
        return which;
    }

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    ReferenceCalendar m_reference;

private:
    DateValue RandomDay() {
        // Days stop at 28 so that the date exists in every month.
        return DateValue::FromParts(Pick(1990, 2060), Pick(1, 12), Pick(1, 28), 0, 0, 0);
    }

    // A reference, not a copy: each leave carries on from where the last one stopped, while a copy
    // would give every leave the same draws. The generator must outlive the leave.
    std::mt19937& m_rng;
};

template <class Calendar>
::testing::AssertionResult HoldsTheInvariant(const LeaveCalculator& c, const Calendar& cal) {
    // This comes first because the comparisons and day-by-day walks below need valid dates.
    for (const DateValue* d : {&c.m_lastWorkDay, &c.m_dateFrom, &c.m_dateTo, &c.m_firstWorkDay}) {
        if (!d->Calendar()) return ::testing::AssertionFailure() << "a date has no calendar parts";
    }
    if (!(c.m_lastWorkDay < c.m_dateFrom && c.m_dateFrom <= c.m_dateTo &&
          c.m_dateTo < c.m_firstWorkDay)) {
        return ::testing::AssertionFailure() << "dates out of order: " << Utf8(c.m_strNotes);
    }
    if (cal.IsDayOff(c.m_lastWorkDay, true) || cal.IsDayOff(c.m_firstWorkDay, true)) {
        return ::testing::AssertionFailure() << "a working day is a day off";
    }
    // Nothing between them and the leave is a working day: they are the nearest ones.
    for (DateValue d = c.m_lastWorkDay; d.AddDays(1), d < c.m_dateFrom;) {
        if (!cal.IsDayOff(d, true))
            return ::testing::AssertionFailure() << "a nearer last working day";
    }
    // The step is taken before the test, so the walk begins on the day after the leave and stops
    // short of the first working day. For a leave ending on Friday with work from Monday, it looks
    // at Saturday and Sunday.
    for (DateValue d = c.m_dateTo; d.AddDays(1), d < c.m_firstWorkDay;) {
        if (!cal.IsDayOff(d, true))
            return ::testing::AssertionFailure() << "a nearer first working day";
    }
    int counted = 0;
    for (DateValue d = c.m_dateFrom; d <= c.m_dateTo; d.AddDays(1)) {
        // The flag is true only when days off are not included in the leave. With Saturday and
        // Sunday off and no holidays, a leave from Monday to Sunday counts 5 days then, and 7 when
        // they are included.
        counted += cal.IsDayOff(d, c.m_bIncludeDaysOff == 0) ? 0 : 1;
    }
    if (counted != c.m_nDays) {
        return ::testing::AssertionFailure() << counted << " counted days, duration " << c.m_nDays;
    }
    if (c.m_strNotes.rfind(u"Отпуск с " + c.m_dateFrom.ToText(), 0) != 0) {
        return ::testing::AssertionFailure() << "notes do not start with the summary";
    }
    return ::testing::AssertionSuccess();
}

TEST(RecalculationProperty, EveryEditKeepsTheLeaveConsistent) {
    using Clock = std::chrono::steady_clock;
    // The clock is read once per calendar, so a slow machine stops early and does fewer than the
    // full 16000 edits. The check at the end makes sure that enough of them ran.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    std::mt19937 rng(20241215);
    int edits = 0;
    for (int calendar = 0; calendar < 2000 && Clock::now() < deadline; ++calendar) {
        RandomLeave leave(rng);
        for (int step = 0; step < 8; ++step, ++edits) {
            const int which = leave.Edit();
            ASSERT_TRUE(HoldsTheInvariant(leave, leave.m_calendar))
                << "calendar " << calendar << ", step " << step << ", edited " << which << ", pin "
                << leave.m_bFixDays << ", include " << leave.m_bIncludeDaysOff;
            // The limits are checked only after an edit of the duration; after other edits it is
            // held just to the counted days.
            if (which == LeaveCalculator::kDays) {
                EXPECT_GE(leave.m_nDays, LeaveCalculator::kMinDays);
                EXPECT_LE(leave.m_nDays, LeaveCalculator::kMaxDays);
            }
        }
    }
    EXPECT_GT(edits, 1000);
}

}  // namespace

namespace {

constexpr char16_t kUncovered[] = u"Производственный календарь на ";

// The production calendar's notes, from the plain rule: the first working day after the
// leave on a weekend weekday made a working one, and the years without a calendar.
::testing::AssertionResult HasTheProductionNotes(const RandomLeave& c) {
    // HoldsTheInvariant must have passed before this runs: the calendar parts are used below
    // without a test.
    const ReferenceCalendar& reference = c.m_reference;
    const auto parts = c.m_firstWorkDay.Calendar();
    const DatedDayKind* kind = reference.Dated(*parts);
    const bool weekend = std::find(reference.weekendDays.begin(), reference.weekendDays.end(),
                                   static_cast<std::uint32_t>(parts->dayOfWeek)) != reference.weekendDays.end();
    // A dated entry of a kind other than a day off turns a weekend weekday into a working day.
    // Without an entry for the date, kind is null and no note is expected.
    const bool backOnWeekend = kind && *kind != DatedDayKind::dayOff && weekend;
    const bool saysBackOnWeekend = c.m_strNotes.find(u"Первый рабочий день после отпуска") != std::u16string::npos;
    if (backOnWeekend != saysBackOnWeekend)
        return ::testing::AssertionFailure() << "weekend note " << saysBackOnWeekend << ": " << Utf8(c.m_strNotes);

    bool uncovered = false;
    // Both end years belong to the span: with the last working day in December 2030 and the first
    // in January 2031, a gap in either year calls for the note.
    for (int year = c.m_lastWorkDay.Year(); year <= c.m_firstWorkDay.Year(); ++year)
        uncovered = uncovered || !reference.Covers(year);
    const auto at = c.m_strNotes.find(kUncovered);
    if (uncovered != (at != std::u16string::npos))
        return ::testing::AssertionFailure() << "uncovered note: " << Utf8(c.m_strNotes);
    // Always the last note.
    if (uncovered && c.m_strNotes.find(u"\r\n", at) + 2 != c.m_strNotes.size())
        return ::testing::AssertionFailure() << "uncovered note not last: " << Utf8(c.m_strNotes);
    return ::testing::AssertionSuccess();
}

TEST(RecalculationProperty, WithTheProductionCalendarEveryEditFollowsItsDatedDays) {
    std::mt19937 rng(20261216);
    int edits = 0;
    for (int calendar = 0; calendar < 300; ++calendar) {
        RandomLeave leave(rng, /*production=*/true);
        for (int step = 0; step < 8; ++step, ++edits) {
            const int which = leave.Edit();
            // Asking the plain reference here means that a wrong lookup of dated days in the
            // calculator's calendar cannot hide itself.
            ASSERT_TRUE(HoldsTheInvariant(leave, leave.m_reference))
                << "calendar " << calendar << ", step " << step << ", edited " << which << ", pin "
                << leave.m_bFixDays << ", include " << leave.m_bIncludeDaysOff;
            ASSERT_TRUE(HasTheProductionNotes(leave)) << "calendar " << calendar << ", step " << step;
        }
    }
    EXPECT_EQ(edits, 2400);
}

}  // namespace
