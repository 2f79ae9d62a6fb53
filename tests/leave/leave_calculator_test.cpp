/*
 * Drives the leave window's change handlers directly and checks the five values and the notes text
 * they leave behind. WorkedExample sets a known calendar and leave straight into the fields, a
 * handler then starts one recalculation, and the results are read back from the same fields. A
 * table of examples feeds most of the arithmetic through one loop, with expected notes built by
 * Summary and the note constants. The remaining tests cover when a recalculation starts or is
 * ignored, what construction sets, and dates outside the supported range. State lives in each
 * calculator object, apart from the local clock, which one test pins and releases.
 */
#include "app/leave_calculator.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "leave_test_support.h"
#include "platform/local_services.h"

namespace {

// The notes after the summary line, by short name.
constexpr char16_t kLastWorkDayNote[] =
    u"Попытка установить выходной или праздничный день в качестве последнего рабочего дня. "
    u"Исправлено.\r\n";
// The correction moves away from the leave on both sides: a last working day of 8 June goes back
// to the 7th, while a first working day of 12 June goes forward to the 13th.
constexpr char16_t kFirstWorkDayNote[] =
    u"Попытка установить выходной или праздничный день в качестве первого рабочего дня. "
    u"Исправлено.\r\n";
constexpr char16_t kStartNote[] =
    u"Начало отпуска установлено на выходной или праздничный день.\r\n";
constexpr char16_t kEndNote[] = u"Конец отпуска установлен на выходной или праздничный день.\r\n";
constexpr char16_t kWeekendHolidayNote[] =
    u"В период отпуска попадает праздничный день, выпадающий на выходной день.\r\n";
constexpr char16_t kHolidayNote[] = u"В период отпуска попадает праздничный день.\r\n";

// Gives dd.mm.yyyy with leading zeros.
std::u16string DateText(Ymd d) {
    // Holds for 0 to 99 only, since it makes exactly two digits.
    auto two = [](int n) {
        return std::u16string{char16_t(u'0' + n / 10), char16_t(u'0' + n % 10)};
    };
    // The year goes through in two halves, so 2024 becomes 20 and 24; this works up to 9999.
    return two(d.day) + u"." + two(d.month) + u"." + two(d.year / 100) + two(d.year % 100);
}

// The line ends with its own line break, so notes can be appended to it directly. The number is
// plain ASCII, which lets its characters be widened one by one.
std::u16string Summary(Ymd from, Ymd to, int days) {
    const std::string n = std::to_string(days);
    return u"Отпуск с " + DateText(from) + u" по " + DateText(to) + u", количество дней: " +
           std::u16string(n.begin(), n.end()) + u"\r\n";
}

// The calendar and the leave every worked example starts from: Saturday and Sunday off,
// 12 June a holiday, a leave of 14 working days from Monday 3 to Friday 21 June 2024.
class WorkedExample : public LeaveCalculator {
public:
    // Fields are written without any handler, so nothing is recalculated here and the notes stay
    // empty until a test makes its change. The values already agree with each other: 3 to 21 June
    // has 15 weekdays, and the holiday on Wednesday the 12th leaves 14.
    WorkedExample(bool fixDays, bool includeDaysOff) {
        m_calendar.AddWeekendDay(7);
        m_calendar.AddWeekendDay(1);
        m_calendar.AddHoliday(Day({2024, 6, 12}));
        m_bFixDays = fixDays ? 1 : 0;
        m_bIncludeDaysOff = includeDaysOff ? 1 : 0;
        m_dateFrom = Day({2024, 6, 3});
        m_dateTo = Day({2024, 6, 21});
        m_nDays = 14;
        m_lastWorkDay = Day({2024, 5, 31});
        m_firstWorkDay = Day({2024, 6, 24});
    }
};

struct Example {
    int number;
    std::function<void(LeaveCalculator&)> change;
    // A row without a value runs with the pin both pressed and released and must give the same
    // result both times.
    std::optional<bool> fixDays;  // nothing: either
    bool includeDaysOff;
    Ymd from, to;
    int days;
    Ymd lastWorkDay, firstWorkDay;
    // In the order they appear in the window, without the summary line, which the test builds from
    // the dates and days above.
    std::vector<std::u16string> notes;
};

// This and the helpers below capture by value, because the returned lambdas stay in a static table
// long after the arguments are gone.
auto TypeDays(std::u16string text) {
    return [text](LeaveCalculator& c) { c.OnDaysChange(text); };
}
auto PickFrom(Ymd d) {
    return [d](LeaveCalculator& c) { c.OnDateFromChange(Picked(d)); };
}
auto PickTo(Ymd d) {
    return [d](LeaveCalculator& c) { c.OnDateToChange(Picked(d)); };
}
auto PickLastWorkDay(Ymd d) {
    return [d](LeaveCalculator& c) { c.OnLastWorkDayChange(Picked(d)); };
}
auto PickFirstWorkDay(Ymd d) {
    return [d](LeaveCalculator& c) { c.OnFirstWorkDayChange(Picked(d)); };
}
// The start is set behind the handlers' back, so the typed duration causes the only recalculation,
// and it already counts from the new date.
auto FromThenDays(Ymd from, std::u16string text) {
    return [from, text](LeaveCalculator& c) {
        c.m_dateFrom = Day(from);
        c.OnDaysChange(text);
    };
}

// One row per worked example: the change, the switches, then the five values and the notes.
// clang-format off
const std::vector<Example>& Examples() {
    // Example 3 counts 14 working days from 10 June: four in the first week without the 12th, five
    // to the 21st, five to the 28th. Example 2 counts days off, yet still skips the holiday, so 14
    // days end on the 17th and not the 16th. With the pin released the duration follows the dates,
    // and in example 6 an end earlier than the new start is brought up to it. Example 12 counts
    // backwards from 11 June. Typed durations are held between 1 and 2800.
    static const std::vector<Example> examples = {
        {1, TypeDays(u"14"), {}, false, {2024, 6, 3}, {2024, 6, 21}, 14, {2024, 5, 31}, {2024, 6, 24}, {kHolidayNote}},
        {2, TypeDays(u"14"), {}, true, {2024, 6, 3}, {2024, 6, 17}, 14, {2024, 5, 31}, {2024, 6, 18}, {kHolidayNote}},
        {3, PickFrom({2024, 6, 10}), true, false, {2024, 6, 10}, {2024, 6, 28}, 14, {2024, 6, 7}, {2024, 7, 1}, {kHolidayNote}},
        {4, PickFrom({2024, 6, 10}), false, false, {2024, 6, 10}, {2024, 6, 21}, 9, {2024, 6, 7}, {2024, 6, 24}, {kHolidayNote}},
        {5, PickFrom({2024, 6, 10}), false, true, {2024, 6, 10}, {2024, 6, 21}, 11, {2024, 6, 7}, {2024, 6, 24}, {kHolidayNote}},
        {6, PickFrom({2024, 6, 25}), false, false, {2024, 6, 25}, {2024, 6, 25}, 1, {2024, 6, 24}, {2024, 6, 26}, {}},
        {7, PickTo({2024, 6, 28}), true, false, {2024, 6, 10}, {2024, 6, 28}, 14, {2024, 6, 7}, {2024, 7, 1}, {kHolidayNote}},
        {8, PickTo({2024, 5, 30}), false, false, {2024, 5, 30}, {2024, 5, 30}, 1, {2024, 5, 29}, {2024, 5, 31}, {}},
        {9, PickLastWorkDay({2024, 6, 8}), false, false, {2024, 6, 10}, {2024, 6, 21}, 9, {2024, 6, 7}, {2024, 6, 24}, {kLastWorkDayNote, kHolidayNote}},
        {10, PickLastWorkDay({2024, 6, 8}), true, false, {2024, 6, 10}, {2024, 6, 28}, 14, {2024, 6, 7}, {2024, 7, 1}, {kLastWorkDayNote, kHolidayNote}},
        {11, PickFirstWorkDay({2024, 6, 12}), false, false, {2024, 6, 3}, {2024, 6, 11}, 7, {2024, 5, 31}, {2024, 6, 13}, {kFirstWorkDayNote}},
        {12, PickFirstWorkDay({2024, 6, 12}), true, false, {2024, 5, 23}, {2024, 6, 11}, 14, {2024, 5, 22}, {2024, 6, 13}, {kFirstWorkDayNote}},
        {13, FromThenDays({2024, 6, 1}, u"5"), {}, false, {2024, 6, 1}, {2024, 6, 7}, 5, {2024, 5, 31}, {2024, 6, 10}, {kStartNote}},
        {14, FromThenDays({2024, 6, 1}, u"5"), {}, true, {2024, 6, 1}, {2024, 6, 5}, 5, {2024, 5, 31}, {2024, 6, 6}, {kStartNote}},
        {15, TypeDays(u"6"), {}, true, {2024, 6, 3}, {2024, 6, 8}, 6, {2024, 5, 31}, {2024, 6, 10}, {kEndNote}},
        {16,
         [](LeaveCalculator& c) {
             // The end is set first and directly, so that picking the start finds both dates on
             // the holiday. The leave then counts 0 days, which a typed duration cannot produce,
             // as typing 0 gives 1.
             c.m_dateTo = Day({2024, 6, 12});
             c.OnDateFromChange(Picked({2024, 6, 12}));
         },
         false, false, {2024, 6, 12}, {2024, 6, 12}, 0, {2024, 6, 11}, {2024, 6, 13}, {kStartNote, kEndNote, kHolidayNote}},
        {17, FromThenDays({2022, 6, 6}, u"10"), {}, true, {2022, 6, 6}, {2022, 6, 16}, 10, {2022, 6, 3}, {2022, 6, 17}, {kWeekendHolidayNote}},
        {18, FromThenDays({2022, 6, 6}, u"10"), {}, false, {2022, 6, 6}, {2022, 6, 17}, 10, {2022, 6, 3}, {2022, 6, 20}, {kWeekendHolidayNote}},
        {19, TypeDays(u"0"), {}, false, {2024, 6, 3}, {2024, 6, 3}, 1, {2024, 5, 31}, {2024, 6, 4}, {}},
        {20, TypeDays(u"5000"), {}, true, {2024, 6, 3}, {2032, 2, 9}, 2800, {2024, 5, 31}, {2032, 2, 10}, {kWeekendHolidayNote}},
        {21, TypeDays(u"5000"), {}, false, {2024, 6, 3}, {2035, 3, 7}, 2800, {2024, 5, 31}, {2035, 3, 8}, {kWeekendHolidayNote}},
        {22, TypeDays(u"-3"), {}, false, {2024, 6, 3}, {2024, 6, 3}, 1, {2024, 5, 31}, {2024, 6, 4}, {}},
        // Ten-digit texts would wrap around to a tiny or random leave; they are held at the limits.
        {23, TypeDays(u"4294967297"), {}, false, {2024, 6, 3}, {2035, 3, 7}, 2800, {2024, 5, 31}, {2035, 3, 8}, {kWeekendHolidayNote}},
        {24, TypeDays(u"-99999999999"), {}, false, {2024, 6, 3}, {2024, 6, 3}, 1, {2024, 5, 31}, {2024, 6, 4}, {}},
    };
    return examples;
}
// clang-format on

TEST(Recalculation, WorkedExamples) {
    for (const Example& e : Examples()) {
        for (const bool fixDays : {true, false}) {
            // The first operand asks whether the row names a pin state at all, not whether that
            // state is pressed.
            if (e.fixDays && *e.fixDays != fixDays) continue;
            SCOPED_TRACE(testing::Message() << "example " << e.number << ", pin " << fixDays);
            // A new calculator for each run keeps one example's result from becoming the next
            // one's starting point.
            WorkedExample calc(fixDays, e.includeDaysOff);
            e.change(calc);

            EXPECT_EQ(calc.m_dateFrom, Day(e.from));
            EXPECT_EQ(calc.m_dateTo, Day(e.to));
            EXPECT_EQ(calc.m_nDays, e.days);
            EXPECT_EQ(calc.m_lastWorkDay, Day(e.lastWorkDay));
            EXPECT_EQ(calc.m_firstWorkDay, Day(e.firstWorkDay));
            // The whole text is compared, so an extra, absent or reordered note fails the example
            // too.
            std::u16string expected = Summary(e.from, e.to, e.days);
            for (const auto& note : e.notes) expected += note;
            EXPECT_EQ(Utf8(calc.m_strNotes), Utf8(expected));
        }
    }
}

// The leave meets the plain holiday first and the weekend one months later, yet only the weekend
// note is expected. Holidays repeat by day and month: the one entered for 2024 also applies in
// 2023.
TEST(Recalculation, HolidayOnAWeekendOutranksEarlierHolidays) {
    // 12 June 2023 is a Monday, 4 November 2023 a Saturday.
    WorkedExample calc(false, false);
    calc.m_calendar.AddHoliday(Day({2023, 11, 4}));
    calc.m_dateTo = Day({2023, 11, 30});
    calc.OnDateFromChange(Picked({2023, 6, 1}));
    // June to November 2023 has 131 weekdays. Monday 12 June takes one away; 4 November is a
    // Saturday and was not counted anyway.
    EXPECT_EQ(calc.m_nDays, 130);
    EXPECT_EQ(Utf8(calc.m_strNotes),
              Utf8(Summary({2023, 6, 1}, {2023, 11, 30}, 130) + kWeekendHolidayNote));
}

// With the pin released the days are counted from the dates, and the 2800 limit applies to typed
// durations only. Here the ten years hold 3652 days, less ten holidays.
TEST(Recalculation, CountingPathIsNotHeldToTheDurationLimits) {
    WorkedExample calc(false, true);
    calc.OnDateToChange(Picked({2034, 6, 2}));
    EXPECT_GT(calc.m_nDays, 2800);
    EXPECT_EQ(calc.m_dateFrom, Day({2024, 6, 3}));

    // A leave made of days off only counts nothing.
    WorkedExample weekend(false, false);
    // Saturday and Sunday, 8 and 9 June: the lower limit of 1 is not applied to a counted duration
    // either.
    weekend.m_dateTo = Day({2024, 6, 9});
    weekend.OnDateFromChange(Picked({2024, 6, 8}));
    EXPECT_EQ(weekend.m_nDays, 0);
}

// The hour of the picked date must not shift the result, which is the same as in example 3.
TEST(Recalculation, DatesArriveWithTheirTimeOfDayAndLeaveAtMidnight) {
    WorkedExample calc(true, false);
    calc.OnDateFromChange(Picked({2024, 6, 10}, 15));
    EXPECT_EQ(calc.m_dateFrom, Day({2024, 6, 10}));
    EXPECT_EQ(calc.m_dateTo, Day({2024, 6, 28}));
}

// A window that records its exchanges and, like a real one, raises change notifications
// while it writes the results into its controls.
class RecordingWindow : public WorkedExample {
public:
    RecordingWindow() : WorkedExample(true, false) {}
    std::vector<ExchangeDirection> exchanges;
    // One entry for each show, holding the updating flag as it was at that moment.
    std::vector<bool> updatingDuringShow;

protected:
    // The nested changes carry values far from the example's, so one that got through would alter
    // the start or the duration, and would also add exchanges of its own to the record.
    bool ExchangeData(ExchangeDirection direction) override {
        exchanges.push_back(direction);
        if (direction == ExchangeDirection::show) {
            updatingDuringShow.push_back(m_bUpdating);
            OnDateFromChange(Picked({2030, 1, 1}));
            OnDaysChange(u"3");
        }
        return LeaveCalculator::ExchangeData(direction);
    }
};

TEST(RecalculationEvents, ReadsFirstShowsLastAndIgnoresItsOwnNotifications) {
    RecordingWindow window;
    window.OnDaysChange(u"14");
    // Exactly one read and one show: the two handlers called during the show started no exchange.
    EXPECT_EQ(window.exchanges, (std::vector{ExchangeDirection::read, ExchangeDirection::show}));
    EXPECT_EQ(window.updatingDuringShow, std::vector{true});
    EXPECT_FALSE(window.m_bUpdating);
    EXPECT_EQ(window.m_dateFrom, Day({2024, 6, 3}));
    EXPECT_EQ(window.m_nDays, 14);
}

TEST(RecalculationEvents, UnchangedDatesAndEmptyTextStartNothing) {
    WorkedExample calc(true, false);
    // A recalculation replaces the notes, so this text survives only if none of the calls below
    // starts one.
    calc.m_strNotes = u"earlier";
    calc.m_nLastEdited = 2;

    calc.OnDateFromChange(Picked({2024, 6, 3}));
    calc.OnDateToChange(Picked({2024, 6, 21}));
    calc.OnLastWorkDayChange(Picked({2024, 5, 31}));
    calc.OnFirstWorkDayChange(Picked({2024, 6, 24}));
    calc.OnDaysChange(u"");
    // These two are real changes, unlike the ones above, and are dropped because of the flag.
    // Clearing it afterwards does not replay them.
    calc.m_bUpdating = true;
    calc.OnDateFromChange(Picked({2024, 6, 10}));
    calc.OnDaysChange(u"5");
    calc.m_bUpdating = false;

    EXPECT_EQ(calc.m_strNotes, u"earlier");
    EXPECT_EQ(calc.m_nLastEdited, 2);
    EXPECT_EQ(calc.m_dateFrom, Day({2024, 6, 3}));
    EXPECT_EQ(calc.m_nDays, 14);
}

// The held start is 3 June at midnight. The comparison includes the time, so the same day at nine
// o'clock starts a recalculation.
TEST(RecalculationEvents, ADateWithATimeOfDayIsAChange) {
    WorkedExample calc(true, false);
    calc.OnDateFromChange(Picked({2024, 6, 3}, 9));
    EXPECT_EQ(calc.m_nLastEdited, LeaveCalculator::kDateFrom);
    EXPECT_FALSE(calc.m_strNotes.empty());
}

TEST(RecalculationEvents, SameNumberRecalculatesAndRejectedTextKeepsTheDuration) {
    WorkedExample calc(true, false);
    calc.OnDaysChange(u"14");
    EXPECT_EQ(calc.m_nLastEdited, LeaveCalculator::kDays);
    calc.OnDaysChange(u"5");
    // Unreadable text leaves the 5 days from the line before, and with them the end on 7 June, and
    // does not fall back to the initial duration.
    calc.OnDaysChange(u"abc");
    EXPECT_EQ(calc.m_nDays, 5);
    EXPECT_EQ(calc.m_dateTo, Day({2024, 6, 7}));
}

TEST(RecalculationEvents, NotesNeverOutliveTheirRecalculation) {
    WorkedExample calc(true, false);
    calc.OnDaysChange(u"14");
    ASSERT_NE(calc.m_strNotes.find(kHolidayNote), std::u16string::npos);
    calc.OnDateFromChange(Picked({2024, 6, 24}));
    calc.OnDaysChange(u"3");
    // Equality with the full text shows that the holiday note of the first leave is gone, since 24
    // to 26 June contains no holiday.
    EXPECT_EQ(Utf8(calc.m_strNotes), Utf8(Summary({2024, 6, 24}, {2024, 6, 26}, 3)));
}

// The number is stored as given, and the summary and notes are written from the values already
// held.
TEST(RecalculationEvents, AnUnknownNumberRunsNoModeButStillWritesTheSummary) {
    WorkedExample calc(true, false);
    calc.Recalculate(7);
    EXPECT_EQ(calc.m_nLastEdited, 7);
    EXPECT_EQ(Utf8(calc.m_strNotes), Utf8(Summary({2024, 6, 3}, {2024, 6, 21}, 14) + kHolidayNote));
}

TEST(RecalculationEvents, AllWeekdaysOffRunsTheLeaveBeyondTheRange) {
    WorkedExample calc(true, false);
    // Together with the weekend set by the fixture this leaves no working day, so the searches in
    // both directions run until they leave the date range.
    for (std::uint32_t w = 2; w <= 6; ++w) calc.m_calendar.AddWeekendDay(w);
    calc.OnDaysChange(u"3");
    EXPECT_EQ(calc.m_dateTo.ToText(), u"Invalid DateTime");
    EXPECT_EQ(calc.m_firstWorkDay.Day(), -1);
    // The backward search ends on the first day before the range, one below the minimum.
    EXPECT_DOUBLE_EQ(calc.m_lastWorkDay.StoredCount(), DateValue::kMinDay - 1);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // first line and leaves the notes after it open.
    EXPECT_EQ(calc.m_strNotes.rfind(
                  u"Отпуск с 03.06.2024 по Invalid DateTime, количество дней: 3\r\n", 0),
              0u);
}

TEST(RecalculationConstruction, StartsFromNowWithTwentyEightDaysAndThePinPressed) {
    SYSTEMTIME now = Picked({2024, 6, 12}, 10);
    // The constructor reads the local clock, so it is pinned just for that call and released at
    // once, before it can affect other tests.
    platform::PinLocalClock(now);
    LeaveCalculator calc;
    platform::PinLocalClock(std::nullopt);
    EXPECT_EQ(calc.m_dateFrom, DateValue::FromSystemTime(now));
    EXPECT_EQ(calc.m_firstWorkDay, DateValue::FromSystemTime(now));
    EXPECT_EQ(calc.m_nDays, 28);
    EXPECT_EQ(calc.m_bFixDays, 1);
    EXPECT_EQ(calc.m_bIncludeDaysOff, 0u);
    EXPECT_EQ(calc.m_nLastEdited, LeaveCalculator::kDays);
    EXPECT_TRUE(calc.m_strNotes.empty());

    // Construction only sets starting values; the end date and the notes need this first call. The
    // start loses its ten o'clock on the way: 19 days in June and 9 in July make 28.
    calc.Recalculate(calc.m_nLastEdited);
    EXPECT_EQ(calc.m_dateTo, Day({2024, 7, 9}));  // 28 days, nothing off
}

}  // namespace

namespace {

// A last day left beyond 9999 by a calendar without working days becomes invalid at the
// next recalculation; counting towards it gives no days rather than a negative duration.
TEST(Recalculation, CountingTowardsAnUnreadableLastDayGivesNoDays) {
    WorkedExample calc(false, false);
    calc.m_dateTo = DateValue::FromStoredCount(DateValue::kMaxDay + 3);
    calc.OnDateFromChange(Picked({2024, 6, 8}));  // a Saturday
    // The end stays invalid and is not brought up to the start, as an end that is merely too early
    // would be.
    EXPECT_EQ(calc.m_dateTo.Status(), DateStatus::invalid);
    EXPECT_EQ(calc.m_nDays, 0);
    EXPECT_EQ(calc.m_strNotes.rfind(
                  u"Отпуск с 08.06.2024 по Invalid DateTime, количество дней: 0\r\n", 0),
              0u);
}

}  // namespace
