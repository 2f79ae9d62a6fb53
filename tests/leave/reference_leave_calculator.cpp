#include "reference_leave_calculator.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>
#include <vector>

#include "leave/duration_text.h"

namespace {

constexpr std::u16string_view kLastWorkDayIsOff =
    u"Попытка установить выходной или праздничный день в качестве последнего рабочего дня. "
    u"Исправлено.\r\n";
constexpr std::u16string_view kFirstWorkDayIsOff =
    u"Попытка установить выходной или праздничный день в качестве первого рабочего дня. "
    u"Исправлено.\r\n";
constexpr std::u16string_view kStartIsOff =
    u"Начало отпуска установлено на выходной или праздничный день.\r\n";
constexpr std::u16string_view kEndIsOff =
    u"Конец отпуска установлен на выходной или праздничный день.\r\n";
constexpr std::u16string_view kHolidayOnWeekend =
    u"В период отпуска попадает праздничный день, выпадающий на выходной день.\r\n";
constexpr std::u16string_view kHolidayWithin = u"В период отпуска попадает праздничный день.\r\n";

// Notes of the production calendar, after all of the above.
constexpr std::u16string_view kBackOnWorkingSaturday =
    u"Первый рабочий день после отпуска — рабочая суббота.\r\n";
constexpr std::u16string_view kBackOnWorkingSunday =
    u"Первый рабочий день после отпуска — рабочее воскресенье.\r\n";
constexpr std::u16string_view kBackOnMovedWorkingDay =
    u"Первый рабочий день после отпуска — рабочий день, перенесённый с выходного.\r\n";

void AppendDecimal(std::u16string& text, std::int32_t n) {
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    text.append(digits, end);
}

// "2013", "2027–2029", "2010–2012, 2027": the years as runs.
void AppendYearRuns(std::u16string& text, const std::vector<int>& years) {
    for (std::size_t i = 0; i < years.size();) {
        std::size_t end = i;
        while (end + 1 < years.size() && years[end + 1] == years[end] + 1) ++end;
        if (i > 0) text += u", ";
        AppendDecimal(text, years[i]);
        if (end > i) {
            text += u'–';
            AppendDecimal(text, years[end]);
        }
        i = end + 1;
    }
}

// "Отпуск с %s по %s, количество дней: %d\r\n", then the notes.
std::u16string NotesText(const DateValue& from, const DateValue& to, std::int32_t days,
                         std::u16string_view warnings) {
    std::u16string text;
    text.reserve(64 + warnings.size());
    text += u"Отпуск с ";
    text += from.ToText();
    text += u" по ";
    text += to.ToText();
    text += u", количество дней: ";
    AppendDecimal(text, days);
    text += u"\r\n";
    text += warnings;
    return text;
}

}  // namespace

ReferenceLeaveCalculator::ReferenceLeaveCalculator()
    : m_dateTo(DateValue::Now()),
      m_dateFrom(DateValue::Now()),
      m_lastWorkDay(DateValue::Now()),
      m_firstWorkDay(DateValue::Now()) {}

void ReferenceLeaveCalculator::OnDateFromChange(const SYSTEMTIME& st) {
    OnDateChange(kDateFrom, m_dateFrom, st);
}
void ReferenceLeaveCalculator::OnDateToChange(const SYSTEMTIME& st) {
    OnDateChange(kDateTo, m_dateTo, st);
}
void ReferenceLeaveCalculator::OnLastWorkDayChange(const SYSTEMTIME& st) {
    OnDateChange(kLastWorkDay, m_lastWorkDay, st);
}
void ReferenceLeaveCalculator::OnFirstWorkDayChange(const SYSTEMTIME& st) {
    OnDateChange(kFirstWorkDay, m_firstWorkDay, st);
}

void ReferenceLeaveCalculator::OnDateChange(Value which, const DateValue& field, const SYSTEMTIME& st) {
    if (m_bUpdating) return;
    const DateValue date = DateValue::FromSystemTime(st);
    if (date == field) return;
    m_notified = Notified{which, date};
    Recalculate(which);
}

void ReferenceLeaveCalculator::OnDaysChange(std::u16string_view text) {
    // An emptied box waits for the user's next keystroke; every other text recalculates,
    // even when it names the same number.
    if (m_bUpdating || text.empty()) return;
    if (const auto days = ParseDurationText(text)) m_notified = Notified{kDays, {}, *days};
    Recalculate(kDays);
}

bool ReferenceLeaveCalculator::ExchangeData(ExchangeDirection direction) {
    if (direction == ExchangeDirection::read && m_notified) {
        switch (m_notified->which) {
            case kDateFrom: m_dateFrom = m_notified->date; break;
            case kDateTo: m_dateTo = m_notified->date; break;
            case kLastWorkDay: m_lastWorkDay = m_notified->date; break;
            case kFirstWorkDay: m_firstWorkDay = m_notified->date; break;
            case kDays: m_nDays = m_notified->days; break;
        }
    }
    return true;
}

void ReferenceLeaveCalculator::Recalculate(std::int32_t which) {
    // A value the read cannot convert has been reported to the user by then; the
    // recalculation goes on with what the fields hold.
    ExchangeData(ExchangeDirection::read);
    m_notified.reset();
    m_strNotes.clear();
    m_warnings.clear();
    m_nLastEdited = which;
    m_dateFrom.ToMidnight();
    m_dateTo.ToMidnight();
    m_lastWorkDay.ToMidnight();
    m_firstWorkDay.ToMidnight();

    switch (which) {
        case kDateFrom:
        case kDateTo: RecalcFromDates(which); break;
        case kLastWorkDay:
        case kFirstWorkDay: RecalcFromWorkDays(which); break;
        case kDays: RecalcByDuration(Direction::forward); break;
        default: break;
    }
    AddHolidayNotes();
    AddProductionCalendarNotes();
    m_strNotes = NotesText(m_dateFrom, m_dateTo, m_nDays, m_warnings);

    m_bUpdating = true;
    ExchangeData(ExchangeDirection::show);
    m_bUpdating = false;
}

bool ReferenceLeaveCalculator::IsCounted(const DateValue& day) const {
    return !m_calendar.IsDayOff(day, WeekendsOffInLeave());
}

void ReferenceLeaveCalculator::RecalcFromDates(std::int32_t which) {
    if (m_bFixDays != 0) {
        RecalcByDuration(which == kDateFrom ? Direction::forward : Direction::backward);
        return;
    }
    KeepDatesInOrder(which);

    // The counting path is not held to the duration limits: ten years give more than
    // 2800 days, a leave of days off only gives 0.
    m_nDays = m_calendar.CountWorkingDays(m_dateFrom, m_dateTo, WeekendsOffInLeave());

    m_lastWorkDay = m_calendar.PrevWorkingDay(m_dateFrom, true);
    m_firstWorkDay = m_calendar.NextWorkingDay(m_dateTo, true);
    AddStartEndNotes();
}

void ReferenceLeaveCalculator::RecalcFromWorkDays(std::int32_t which) {
    FixWorkDays(which);
    m_dateFrom = m_calendar.NextWorkingDay(m_lastWorkDay, true);
    m_dateTo = m_calendar.PrevWorkingDay(m_firstWorkDay, true);
    RecalcFromDates(which == kLastWorkDay ? kDateFrom : kDateTo);
}

void ReferenceLeaveCalculator::RecalcByDuration(Direction direction) {
    m_nDays = std::clamp(m_nDays, kMinDays, kMaxDays);

    // The edited end is the first counted day when it is counted; one that is not counted
    // lies outside the counted days.
    if (direction == Direction::forward) {
        m_dateTo = m_calendar.StepWorkingDays(m_dateFrom, m_nDays - (IsCounted(m_dateFrom) ? 1 : 0),
                                              WeekendsOffInLeave());
    } else {
        m_dateFrom = m_calendar.StepWorkingDays(
            m_dateTo, -(m_nDays - (IsCounted(m_dateTo) ? 1 : 0)), WeekendsOffInLeave());
    }
    AddStartEndNotes();
    m_lastWorkDay = m_calendar.PrevWorkingDay(m_dateFrom, true);
    m_firstWorkDay = m_calendar.NextWorkingDay(m_dateTo, true);
}

void ReferenceLeaveCalculator::KeepDatesInOrder(std::int32_t which) {
    // The value that was not edited is pulled onto the edited one: a one-day leave.
    if (which == kDateFrom && m_dateFrom > m_dateTo) {
        m_dateTo = m_dateFrom;
    } else if (m_dateTo < m_dateFrom) {
        m_dateFrom = m_dateTo;
    }
}

void ReferenceLeaveCalculator::FixWorkDays(std::int32_t which) {
    // The day off itself stays; the recalculation that follows replaces it by a true
    // working day, which the note announces as corrected.
    if (which == kLastWorkDay) {
        if (m_firstWorkDay < m_lastWorkDay) m_firstWorkDay = m_lastWorkDay;
        if (m_calendar.IsDayOff(m_lastWorkDay, true)) m_warnings += kLastWorkDayIsOff;
    } else {
        if (m_firstWorkDay < m_lastWorkDay) m_lastWorkDay = m_firstWorkDay;
        if (m_calendar.IsDayOff(m_firstWorkDay, true)) m_warnings += kFirstWorkDayIsOff;
    }
}

void ReferenceLeaveCalculator::AddStartEndNotes() {
    if (m_calendar.IsDayOff(m_dateFrom, true)) m_warnings += kStartIsOff;
    if (m_calendar.IsDayOff(m_dateTo, true)) m_warnings += kEndIsOff;
}

void ReferenceLeaveCalculator::AddHolidayNotes() {
    // A holiday on a weekend weekday anywhere in the leave outranks all others.
    switch (m_calendar.HolidaysWithin(m_dateFrom, m_dateTo)) {
        case WorkCalendar::HolidaysFound::onWeekendDay: m_warnings += kHolidayOnWeekend; break;
        case WorkCalendar::HolidaysFound::onWorkingWeekday: m_warnings += kHolidayWithin; break;
        case WorkCalendar::HolidaysFound::none: break;
    }
}

void ReferenceLeaveCalculator::AddProductionCalendarNotes() {
    if (!m_calendar.UsesProductionCalendar()) return;

    if (const auto kind = m_calendar.DatedKind(m_firstWorkDay); kind && *kind != DatedDayKind::dayOff) {
        const int backOn = m_firstWorkDay.DayOfWeek();
        if (m_calendar.IsWeekendDay(backOn)) {
            m_warnings += backOn == 7   ? kBackOnWorkingSaturday
                          : backOn == 1 ? kBackOnWorkingSunday
                                        : kBackOnMovedWorkingDay;
        }
    }

    // The years of the leave and of its two working days that no calendar covers. A date
    // beyond the range (every weekday off) has no year; the leave's own end stands for it.
    std::int64_t day = 0;
    const DateValue& first = m_lastWorkDay.DayNumber(day) ? m_lastWorkDay : m_dateFrom;
    const DateValue& last = m_firstWorkDay.DayNumber(day) ? m_firstWorkDay : m_dateTo;
    if (m_calendar.CoversAllOf(first, last)) return;
    const int firstYear = first.Year(), lastYear = last.Year();
    if (firstYear <= 0 || lastYear < firstYear) return;
    std::vector<int> missing;
    missing.reserve(static_cast<std::size_t>(lastYear - firstYear + 1));
    for (int year = firstYear; year <= lastYear; ++year) {
        if (!m_calendar.CoversYear(year)) missing.push_back(year);
    }
    if (missing.empty()) return;
    m_warnings += u"Производственный календарь на ";
    AppendYearRuns(m_warnings, missing);
    m_warnings += missing.size() == 1 ? u" год" : u" годы";
    m_warnings += u" не загружен: переносы выходных не учтены.\r\n";
}
