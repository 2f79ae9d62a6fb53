#include "leave/leave_schedule.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "leave/day_number.h"
#include "leave/leave_calculation.h"

namespace {

std::int64_t DayNumberOrZero(const DateValue& date) {
    std::int64_t day = 0;
    return date.DayNumber(day) ? day : 0;
}

DateValue DateOfDay(std::int64_t day) {
    return DateValue::FromStoredCount(static_cast<double>(day));
}

// The year in which most rows start; the earliest of those that tie.
int MostCommonYear(const std::vector<ScheduleRow>& rows) {
    std::map<int, long> starts;
    for (const ScheduleRow& row : rows) ++starts[row.firstDay.Year()];
    int year = 0;
    long most = 0;
    for (const auto& [candidate, count] : starts) {
        if (count > most) year = candidate, most = count;
    }
    return year;
}

// Who a row belongs to: the same personnel number, or without one the same name, in the
// same department.
std::string PersonKey(std::size_t department, const ScheduleRow& row) {
    std::string key = std::to_string(department);
    if (!row.personnelNumber.empty()) {
        key += "\x01";
        key += row.personnelNumber;
    } else {
        key += "\x02";
        key += row.person;
    }
    return key;
}

class SchedulePlanner {
public:
    SchedulePlanner(const WorkCalendar& calendar, bool includeDaysOff, Schedule& schedule)
        : m_calendar(calendar), m_includeDaysOff(includeDaysOff), m_schedule(schedule) {}

    void Run(const ScheduleTable& table, const ScheduleOptions& options) {
        Schedule& s = m_schedule;
        s.includeDaysOff = m_includeDaysOff;
        s.maxAway = options.maxAway;
        s.year = options.year         ? *options.year
                 : table.rows.empty() ? DateValue::Now().Year()
                                      : MostCommonYear(table.rows);
        m_firstDay = day_number::FromCivil(s.year, 1, 1);
        s.firstDay = DateOfDay(m_firstDay);
        s.dayCount =
            static_cast<std::int32_t>(day_number::FromCivil(s.year + 1, 1, 1) - m_firstDay);

        const LeaveValues noLeave{DateValue::Null(), DateValue::Null(), 0, DateValue::Null(),
                                  DateValue::Null()};
        s.days.reserve(static_cast<std::size_t>(s.dayCount));
        for (std::int32_t i = 0; i < s.dayCount; ++i) {
            s.days.push_back(
                DayKindsOf(m_calendar, m_includeDaysOff, noLeave, DateOfDay(m_firstDay + i)));
        }

        for (const TableProblem& problem : table.problems) {
            ScheduleFinding finding;
            finding.kind = ScheduleFindingKind::unreadableRow;
            finding.problem = problem;
            s.findings.push_back(std::move(finding));
        }

        Group(table.rows);
        CountAway();
        for (std::size_t person = 0; person < s.people.size(); ++person) CheckPerson(person);
        for (std::size_t department = 0; department < s.departments.size(); ++department) {
            CheckDepartment(department);
        }
    }

private:
    bool IsWorkingDay(std::size_t index) const { return !m_schedule.days[index].IsDayOff(); }

    // Departments and people in the order the table first names them, people grouped by
    // department, each person's parts by first day.
    void Group(const std::vector<ScheduleRow>& rows) {
        Schedule& s = m_schedule;
        std::unordered_map<std::string, std::size_t> departmentOf;
        std::unordered_map<std::string, std::size_t> personOf;
        std::vector<SchedulePerson> found;
        std::vector<std::vector<std::size_t>> rowsOf;  // of each found person
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ScheduleRow& row = rows[i];
            auto [department, newDepartment] =
                departmentOf.try_emplace(row.department, s.departments.size());
            if (newDepartment) s.departments.push_back({row.department, {}, {}, 0});
            auto [person, newPerson] =
                personOf.try_emplace(PersonKey(department->second, row), found.size());
            if (newPerson) {
                SchedulePerson p;
                p.department = department->second;
                p.position = row.position;
                p.name = row.person;
                p.personnelNumber = row.personnelNumber;
                found.push_back(std::move(p));
                rowsOf.emplace_back();
                s.departments[department->second].people.push_back(person->second);
            }
            // The first row that gives an entitlement sets it.
            SchedulePerson& p = found[person->second];
            if (row.entitledDays && !HasEntitlement(rowsOf[person->second], rows)) {
                p.entitledDays = *row.entitledDays;
            }
            rowsOf[person->second].push_back(i);
        }

        s.people.reserve(found.size());
        s.parts.reserve(rows.size());
        for (ScheduleDepartment& department : s.departments) {
            for (std::size_t& index : department.people) {
                std::vector<std::size_t>& own = rowsOf[index];
                std::stable_sort(own.begin(), own.end(), [&rows](std::size_t a, std::size_t b) {
                    return rows[a].firstDay < rows[b].firstDay;
                });
                SchedulePerson person = std::move(found[index]);
                index = s.people.size();
                for (const std::size_t row : own) {
                    person.parts.push_back(s.parts.size());
                    s.parts.push_back(Part(index, rows[row]));
                    person.plannedDays += s.parts.back().days;
                }
                s.people.push_back(std::move(person));
            }
        }
    }

    static bool HasEntitlement(const std::vector<std::size_t>& earlier,
                               const std::vector<ScheduleRow>& rows) {
        return std::any_of(earlier.begin(), earlier.end(),
                           [&rows](std::size_t i) { return rows[i].entitledDays.has_value(); });
    }

    SchedulePart Part(std::size_t person, const ScheduleRow& row) const {
        const LeaveResult leave =
            LeaveFromFirstDay(m_calendar, m_includeDaysOff, row.firstDay, row.days);
        SchedulePart part;
        part.person = person;
        part.row = row.row;
        part.days = leave.values.days;
        part.firstDay = leave.values.dateFrom;
        part.lastDay = leave.values.dateTo;
        part.lastWorkDay = leave.values.lastWorkDay;
        part.firstWorkDay = leave.values.firstWorkDay;
        // Holidays are the only days off whatever the weekend weekdays are.
        part.calendarDays = m_calendar.CountWorkingDays(part.firstDay, part.lastDay, false);
        return part;
    }

    // The days of the year a part covers, as indexes [first, end).
    std::pair<std::size_t, std::size_t> DaysInYear(const SchedulePart& part) const {
        const std::int64_t last = m_firstDay + m_schedule.dayCount;
        std::int64_t from = 0, to = 0;
        if (!part.firstDay.DayNumber(from)) return {0, 0};
        if (!part.lastDay.DayNumber(to)) to = day_number::kLast;
        from = std::max(from, m_firstDay);
        to = std::min(to + 1, last);
        if (from >= to) return {0, 0};
        return {static_cast<std::size_t>(from - m_firstDay),
                static_cast<std::size_t>(to - m_firstDay)};
    }

    void CountAway() {
        Schedule& s = m_schedule;
        const auto dayCount = static_cast<std::size_t>(s.dayCount);
        m_awayDays.assign(s.people.size(), std::vector<bool>(dayCount, false));
        for (ScheduleDepartment& department : s.departments) department.away.assign(dayCount, 0);
        for (std::size_t p = 0; p < s.people.size(); ++p) {
            SchedulePerson& person = s.people[p];
            std::vector<bool>& away = m_awayDays[p];
            for (const std::size_t index : person.parts) {
                const auto [from, to] = DaysInYear(s.parts[index]);
                for (std::size_t day = from; day < to; ++day) {
                    away[day] = true;
                    if (IsCountedDay(day)) ++person.daysInYear;
                }
            }
            std::vector<std::int32_t>& count = s.departments[person.department].away;
            for (std::size_t day = 0; day < dayCount; ++day) count[day] += away[day] ? 1 : 0;
        }
        for (ScheduleDepartment& department : s.departments) {
            for (std::size_t day = 0; day < dayCount; ++day) {
                if (IsWorkingDay(day))
                    department.busiest = std::max(department.busiest, department.away[day]);
            }
        }
    }

    // Whether a day of a leave counts in its duration: holidays never, days off when the
    // settings say so.
    bool IsCountedDay(std::size_t day) const {
        const DayKinds& kinds = m_schedule.days[day];
        return !kinds.holiday && (m_includeDaysOff || !kinds.IsDayOff());
    }

    void CheckPerson(std::size_t index) {
        Schedule& s = m_schedule;
        const SchedulePerson& person = s.people[index];
        if (person.plannedDays != person.entitledDays) {
            ScheduleFinding finding = PersonFinding(person.plannedDays < person.entitledDays
                                                        ? ScheduleFindingKind::fewerDaysThanEntitled
                                                        : ScheduleFindingKind::moreDaysThanEntitled,
                                                    index);
            finding.count = person.plannedDays;
            finding.limit = person.entitledDays;
            s.findings.push_back(std::move(finding));
        }
        std::int32_t longest = 0;
        for (const std::size_t part : person.parts)
            longest = std::max(longest, s.parts[part].calendarDays);
        if (person.entitledDays >= kLongestPartAtLeast && !person.parts.empty() &&
            longest < kLongestPartAtLeast) {
            ScheduleFinding finding = PersonFinding(ScheduleFindingKind::noLongPart, index);
            finding.count = longest;
            finding.limit = kLongestPartAtLeast;
            s.findings.push_back(std::move(finding));
        }

        // The part reaching furthest so far: the one a later part may run into.
        std::size_t reach = kNoIndex;
        for (const std::size_t partIndex : person.parts) {
            const SchedulePart& part = s.parts[partIndex];
            CheckPartDates(index, partIndex);
            if (reach != kNoIndex) {
                const SchedulePart& earlier = s.parts[reach];
                if (part.firstDay <= earlier.lastDay) {
                    ScheduleFinding finding =
                        PersonFinding(ScheduleFindingKind::partsOverlap, index);
                    finding.part = partIndex;
                    finding.otherPart = reach;
                    finding.from = part.firstDay;
                    finding.to = part.lastDay < earlier.lastDay ? part.lastDay : earlier.lastDay;
                    s.findings.push_back(std::move(finding));
                } else if (part.firstDay <= earlier.firstWorkDay) {
                    ScheduleFinding finding = PersonFinding(ScheduleFindingKind::partsTouch, index);
                    finding.part = partIndex;
                    finding.otherPart = reach;
                    finding.from = earlier.lastDay;
                    finding.to = part.firstDay;
                    s.findings.push_back(std::move(finding));
                }
            }
            if (reach == kNoIndex || s.parts[reach].lastDay < part.lastDay) reach = partIndex;
        }
    }

    void CheckPartDates(std::size_t person, std::size_t partIndex) {
        Schedule& s = m_schedule;
        const SchedulePart& part = s.parts[partIndex];
        if (part.firstDay.Year() != s.year) {
            ScheduleFinding finding =
                PartFinding(ScheduleFindingKind::startsOutsideYear, person, partIndex);
            finding.from = part.firstDay;
            s.findings.push_back(std::move(finding));
        } else if (part.lastDay.Year() != s.year) {
            ScheduleFinding finding =
                PartFinding(ScheduleFindingKind::runsPastYearEnd, person, partIndex);
            finding.from = part.firstDay;
            finding.to = part.lastDay;
            s.findings.push_back(std::move(finding));
        }
        if (m_calendar.IsDayOff(part.firstDay, true)) {
            ScheduleFinding finding =
                PartFinding(ScheduleFindingKind::startsOnDayOff, person, partIndex);
            finding.from = part.firstDay;
            finding.to = m_calendar.NextWorkingDay(part.firstDay, true);
            s.findings.push_back(std::move(finding));
        }
    }

    ScheduleFinding PersonFinding(ScheduleFindingKind kind, std::size_t person) const {
        ScheduleFinding finding;
        finding.kind = kind;
        finding.person = person;
        finding.department = m_schedule.people[person].department;
        return finding;
    }

    ScheduleFinding PartFinding(ScheduleFindingKind kind, std::size_t person,
                                std::size_t part) const {
        ScheduleFinding finding = PersonFinding(kind, person);
        finding.part = part;
        return finding;
    }

    // Working days that pass the test, as runs: days off between two of them do not break a
    // run.
    template <typename Test>
    std::vector<std::pair<std::size_t, std::size_t>> WorkingDayRuns(Test test) const {
        std::vector<std::pair<std::size_t, std::size_t>> runs;
        bool open = false;
        for (std::size_t day = 0; day < static_cast<std::size_t>(m_schedule.dayCount); ++day) {
            if (!IsWorkingDay(day)) continue;
            if (test(day)) {
                if (open) {
                    runs.back().second = day;
                } else {
                    runs.emplace_back(day, day);
                    open = true;
                }
            } else {
                open = false;
            }
        }
        return runs;
    }

    // The department's people away on any working day of the runs.
    std::vector<std::size_t> AwayDuring(
        std::size_t department,
        const std::vector<std::pair<std::size_t, std::size_t>>& runs) const {
        std::vector<std::size_t> people;
        for (const std::size_t person : m_schedule.departments[department].people) {
            const std::vector<bool>& away = m_awayDays[person];
            const bool any = std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
                for (std::size_t day = run.first; day <= run.second; ++day) {
                    if (away[day] && IsWorkingDay(day)) return true;
                }
                return false;
            });
            if (any) people.push_back(person);
        }
        return people;
    }

    void CheckDepartment(std::size_t index) {
        Schedule& s = m_schedule;
        const ScheduleDepartment& department = s.departments[index];
        if (s.maxAway) {
            const std::int32_t limit = *s.maxAway;
            for (const auto& run :
                 WorkingDayRuns([&](std::size_t day) { return department.away[day] > limit; })) {
                ScheduleFinding finding;
                finding.kind = ScheduleFindingKind::tooManyAway;
                finding.department = index;
                finding.from = s.DayAt(run.first);
                finding.to = s.DayAt(run.second);
                finding.limit = limit;
                for (std::size_t day = run.first; day <= run.second; ++day) {
                    if (IsWorkingDay(day))
                        finding.count = std::max(finding.count, department.away[day]);
                }
                finding.runs.push_back({finding.from, finding.to});
                finding.people = AwayDuring(index, {run});
                s.findings.push_back(std::move(finding));
            }
            return;
        }
        if (department.busiest == 0) return;
        const auto runs = WorkingDayRuns(
            [&](std::size_t day) { return department.away[day] == department.busiest; });
        ScheduleFinding finding;
        finding.kind = ScheduleFindingKind::busiestDays;
        finding.department = index;
        finding.count = department.busiest;
        finding.from = s.DayAt(runs.front().first);
        finding.to = s.DayAt(runs.back().second);
        for (const auto& run : runs)
            finding.runs.push_back({s.DayAt(run.first), s.DayAt(run.second)});
        finding.people = AwayDuring(index, runs);
        s.findings.push_back(std::move(finding));
    }

    const WorkCalendar& m_calendar;
    const bool m_includeDaysOff;
    Schedule& m_schedule;
    std::int64_t m_firstDay = 0;
    std::vector<std::vector<bool>> m_awayDays;  // of each person, by day of the year
};

}  // namespace

std::optional<std::size_t> Schedule::DayIndex(const DateValue& date) const {
    std::int64_t day = 0;
    if (!date.DayNumber(day)) return std::nullopt;
    const std::int64_t index = day - DayNumberOrZero(firstDay);
    if (index < 0 || index >= dayCount) return std::nullopt;
    return static_cast<std::size_t>(index);
}

DateValue Schedule::DayAt(std::size_t index) const {
    return DateOfDay(DayNumberOrZero(firstDay) + static_cast<std::int64_t>(index));
}

bool Schedule::IsOverLimit(std::size_t department, std::size_t day) const {
    return maxAway && day < days.size() && !days[day].IsDayOff() &&
           departments[department].away[day] > *maxAway;
}

Schedule PlanSchedule(const WorkCalendar& calendar, bool includeDaysOff, const ScheduleTable& table,
                      const ScheduleOptions& options) {
    Schedule schedule;
    SchedulePlanner(calendar, includeDaysOff, schedule).Run(table, options);
    return schedule;
}
