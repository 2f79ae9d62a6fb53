#include "leave/leave_schedule.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "leave/day_number.h"
#include "leave/leave_balance.h"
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

// Who a row belongs to: the same name and personnel number in the same department. Two
// names under one number are two people, planned each on their own and found out.
std::string PersonKey(std::size_t department, const ScheduleRow& row) {
    std::string key = std::to_string(department);
    key += '\x01';
    key += row.personnelNumber;
    key += '\x01';
    key += row.person;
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

        // Each row's leave as the window gives it; one that runs past the calendar's last day
        // has no end to plan, and is a row left out like one that cannot be read.
        std::vector<ScheduleRow> rows;
        std::vector<LeaveResult> leaves;
        std::vector<TableProblem> problems = table.problems;
        rows.reserve(table.rows.size());
        leaves.reserve(table.rows.size());
        for (const ScheduleRow& row : table.rows) {
            LeaveResult leave =
                LeaveFromFirstDay(m_calendar, m_includeDaysOff, row.firstDay, row.days);
            if (!leave.values.dateTo.Calendar()) {
                TableProblem problem;
                problem.kind = TableProblemKind::endsBeyondCalendar;
                problem.row = row.row;
                problem.column = ScheduleColumn::days;
                problem.text = std::to_string(row.days);
                problems.push_back(std::move(problem));
                continue;
            }
            rows.push_back(row);
            leaves.push_back(std::move(leave));
        }
        // The whole table's problems first, then the rows' in their order.
        std::stable_sort(
            problems.begin(), problems.end(),
            [](const TableProblem& a, const TableProblem& b) { return a.row < b.row; });

        s.year = options.year   ? *options.year
                 : rows.empty() ? DateValue::Now().Year()
                                : MostCommonYear(rows);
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

        for (const TableProblem& problem : problems)
            s.findings.push_back(finding::UnreadableRow{problem});
        if (table.rows.empty() && table.problems.empty())
            s.findings.push_back(finding::NobodyInTable{});
        if (m_calendar.UsesProductionCalendar() && !m_calendar.CoversYear(s.year))
            s.findings.push_back(finding::YearNotCovered{s.year});

        Group(rows, leaves);
        CountAway();
        for (std::size_t person = 0; person < s.people.size(); ++person) CheckPerson(person);
        for (std::size_t department = 0; department < s.departments.size(); ++department) {
            CheckSharedNumbers(department);
            CheckDepartment(department);
        }
    }

private:
    bool IsWorkingDay(std::size_t index) const { return !m_schedule.days[index].IsDayOff(); }

    // Departments and people in the order the table first names them, people grouped by
    // department, each person's parts by first day.
    void Group(const std::vector<ScheduleRow>& rows, const std::vector<LeaveResult>& leaves) {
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
            // The first row that gives an entitlement sets it; so with the other optional
            // columns.
            SchedulePerson& p = found[person->second];
            if (row.entitledDays && !HasEntitlement(rowsOf[person->second], rows)) {
                p.entitledDays = *row.entitledDays;
            }
            if (p.hireDate.Status() != DateStatus::valid) p.hireDate = row.hireDate;
            if (!p.annualDays) p.annualDays = row.annualDays;
            if (row.balanceHundredths && !m_balanceGiven.contains(person->second)) {
                p.balanceHundredths = *row.balanceHundredths;
                m_balanceGiven.insert(person->second);
            }
            rowsOf[person->second].push_back(i);
        }
        m_disagreements.assign(found.size(), {});
        for (std::size_t p = 0; p < found.size(); ++p) FindDisagreements(rows, rowsOf[p], p);

        s.people.reserve(found.size());
        s.parts.reserve(rows.size());
        for (ScheduleDepartment& department : s.departments) {
            for (std::size_t& index : department.people) {
                std::vector<std::size_t>& own = rowsOf[index];
                std::stable_sort(own.begin(), own.end(), [&rows](std::size_t a, std::size_t b) {
                    return rows[a].firstDay < rows[b].firstDay;
                });
                SchedulePerson person = std::move(found[index]);
                std::swap(m_disagreementsOf.emplace_back(), m_disagreements[index]);
                index = s.people.size();
                for (const std::size_t row : own) {
                    person.parts.push_back(s.parts.size());
                    s.parts.push_back(Part(index, rows[row], leaves[row]));
                    person.plannedDays += s.parts.back().calendarDays;
                }
                WorkOutEntitlement(person);
                s.people.push_back(std::move(person));
            }
        }
    }

    static bool HasEntitlement(const std::vector<std::size_t>& earlier,
                               const std::vector<ScheduleRow>& rows) {
        return std::any_of(earlier.begin(), earlier.end(),
                           [&rows](std::size_t i) { return rows[i].entitledDays.has_value(); });
    }

    // A person's rows after the first that give another position, entitlement, hire date,
    // annual days or days left than the first row that gives one.
    void FindDisagreements(const std::vector<ScheduleRow>& rows,
                           const std::vector<std::size_t>& own, std::size_t person) {
        const ScheduleRow& first = rows[own.front()];
        using Field = finding::RowsDisagree::Field;
        finding::RowsDisagree position{person, Field::position, {}};
        finding::RowsDisagree entitlement{person, Field::entitledDays, {}};
        finding::RowsDisagree hired{person, Field::hireDate, {}};
        finding::RowsDisagree annual{person, Field::annualDays, {}};
        finding::RowsDisagree balance{person, Field::balanceDays, {}};
        // A value given on a later row that differs from the first one given.
        const auto check = [](auto& firstGiven, const auto& value, bool given, long row,
                              finding::RowsDisagree& found) {
            if (!given) return;
            if (!firstGiven)
                firstGiven = value;
            else if (!(*firstGiven == value))
                found.rows.push_back(row);
        };
        std::optional<std::int32_t> entitled, annualDays;
        std::optional<DateValue> hireDate;
        std::optional<std::int64_t> left;
        for (const std::size_t i : own) {
            const ScheduleRow& row = rows[i];
            if (row.position != first.position) position.rows.push_back(row.row);
            check(entitled, row.entitledDays.value_or(0), row.entitledDays.has_value(), row.row,
                  entitlement);
            check(hireDate, row.hireDate, row.hireDate.Status() == DateStatus::valid, row.row,
                  hired);
            check(annualDays, row.annualDays.value_or(0), row.annualDays.has_value(), row.row,
                  annual);
            check(left, row.balanceHundredths.value_or(0), row.balanceHundredths.has_value(),
                  row.row, balance);
        }
        for (auto* found : {&position, &entitlement, &hired, &annual, &balance}) {
            if (!found->rows.empty()) m_disagreements[person].push_back(std::move(*found));
        }
    }

    // A person with a hire date is entitled to the days earned within the year, from the
    // working years, and to those left on 1 January.
    void WorkOutEntitlement(SchedulePerson& person) {
        m_balances.emplace_back();
        if (person.hireDate.Status() != DateStatus::valid) return;
        LeaveHistory history;
        history.hireDate = person.hireDate;
        history.annualDays = person.annualDays.value_or(person.entitledDays);
        std::optional<LeaveBalance>& balance = m_balances.back();
        balance.emplace(history);
        const DateValue yearEnd = DateOfDay(m_firstDay + m_schedule.dayCount - 1);
        const std::int64_t earned =
            (balance->On(yearEnd).earned - EarnedBefore(*balance)).RoundedHundredths();
        person.entitledHundredths = person.balanceHundredths + earned;
        // Whole days, rounded up: a fraction of a day is the person's.
        const std::int64_t whole =
            (std::max<std::int64_t>(person.entitledHundredths, 0) + 99) / 100;
        person.entitledDays =
            static_cast<std::int32_t>(std::min<std::int64_t>(whole, kMaxLeaveDays));
    }

    // What the person had earned by the end of the year before the schedule's.
    LeaveDays EarnedBefore(const LeaveBalance& balance) const {
        if (m_schedule.year <= 100) return {};  // nothing lies before the calendar
        return balance.On(DateOfDay(m_firstDay - 1)).earned;
    }

    // The parts against the days the person will have on each part's first day, and against
    // the first six months of work.
    void CheckBalance(std::size_t index) {
        Schedule& s = m_schedule;
        const SchedulePerson& person = s.people[index];
        if (!m_balances[index]) return;
        const LeaveBalance& balance = *m_balances[index];
        const DateValue firstLeave = balance.FirstLeaveFrom();
        const LeaveDays before = EarnedBefore(balance);
        std::int64_t used = 0;  // in hundredths, by the year's earlier parts
        for (const std::size_t partIndex : person.parts) {
            const SchedulePart& part = s.parts[partIndex];
            if (part.firstDay < firstLeave)
                s.findings.push_back(finding::BeforeSixMonths{partIndex, firstLeave});
            if (part.firstDay.Year() != s.year) continue;
            const std::int64_t earned =
                (balance.On(part.firstDay).earned - before).RoundedHundredths();
            const std::int64_t available = person.balanceHundredths + earned - used;
            if (std::int64_t{part.calendarDays} * 100 > available)
                s.findings.push_back(finding::MoreThanEarned{partIndex, available});
            used += std::int64_t{part.calendarDays} * 100;
        }
    }

    SchedulePart Part(std::size_t person, const ScheduleRow& row, const LeaveResult& leave) const {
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
        part.inYear = DaysInYear(part);
        for (std::size_t day = part.inYear.from; day < part.inYear.to; ++day)
            part.calendarDaysInYear += m_schedule.IsCalendarDay(day) ? 1 : 0;
        return part;
    }

    // The days of the year a part covers.
    DaySpan DaysInYear(const SchedulePart& part) const {
        const std::int64_t last = m_firstDay + m_schedule.dayCount;
        std::int64_t from = 0, to = 0;
        if (!part.firstDay.DayNumber(from) || !part.lastDay.DayNumber(to)) return {};
        from = std::max(from, m_firstDay);
        to = std::min(to + 1, last);
        if (from >= to) return {};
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
                const DaySpan span = s.parts[index].inYear;
                for (std::size_t day = span.from; day < span.to; ++day) {
                    if (!away[day] && s.IsCalendarDay(day)) ++person.daysInYear;
                    away[day] = true;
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

    void CheckPerson(std::size_t index) {
        Schedule& s = m_schedule;
        const SchedulePerson& person = s.people[index];
        for (finding::RowsDisagree& found : m_disagreementsOf[index])
            s.findings.push_back(std::move(found));
        if (person.plannedDays != person.entitledDays)
            s.findings.push_back(
                finding::PlannedNotEntitled{index, person.plannedDays, person.entitledDays});
        CheckBalance(index);
        std::int32_t longest = 0;
        for (const std::size_t part : person.parts)
            longest = std::max(longest, s.parts[part].calendarDays);
        if (person.entitledDays >= kLongestPartAtLeast && !person.parts.empty() &&
            longest < kLongestPartAtLeast) {
            s.findings.push_back(finding::NoLongPart{index, longest});
        }

        // The part reaching furthest so far: the one a later part may run into.
        std::size_t reach = kNoIndex;
        for (const std::size_t partIndex : person.parts) {
            const SchedulePart& part = s.parts[partIndex];
            CheckPartDates(partIndex);
            if (reach != kNoIndex) {
                const SchedulePart& earlier = s.parts[reach];
                if (part.firstDay <= earlier.lastDay) {
                    const DateValue& last =
                        part.lastDay < earlier.lastDay ? part.lastDay : earlier.lastDay;
                    s.findings.push_back(
                        finding::PartsOverlap{partIndex, reach, {part.firstDay, last}});
                } else if (part.firstDay <= earlier.firstWorkDay) {
                    s.findings.push_back(finding::PartsTouch{partIndex, reach});
                }
            }
            if (reach == kNoIndex || s.parts[reach].lastDay < part.lastDay) reach = partIndex;
        }
    }

    void CheckPartDates(std::size_t partIndex) {
        Schedule& s = m_schedule;
        const SchedulePart& part = s.parts[partIndex];
        if (part.firstDay.Year() != s.year) {
            s.findings.push_back(finding::StartsOutsideYear{partIndex});
        } else if (part.lastDay.Year() != s.year) {
            s.findings.push_back(finding::RunsPastYearEnd{partIndex});
        }
        if (m_calendar.IsDayOff(part.firstDay, true)) {
            s.findings.push_back(
                finding::StartsOnDayOff{partIndex, m_calendar.NextWorkingDay(part.firstDay, true)});
        }
    }

    // People of the department under one personnel number, each named once.
    void CheckSharedNumbers(std::size_t index) {
        Schedule& s = m_schedule;
        std::unordered_map<std::string_view, std::vector<std::size_t>> byNumber;
        std::vector<std::string_view> order;
        for (const std::size_t person : s.departments[index].people) {
            const std::string& number = s.people[person].personnelNumber;
            if (number.empty()) continue;
            auto& people = byNumber[number];
            if (people.empty()) order.push_back(number);
            people.push_back(person);
        }
        for (const std::string_view number : order) {
            std::vector<std::size_t>& people = byNumber[number];
            if (people.size() > 1)
                s.findings.push_back(finding::SharedPersonnelNumber{std::move(people)});
        }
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
                finding::TooManyAway found;
                found.department = index;
                found.run = {s.DayAt(run.first), s.DayAt(run.second)};
                found.limit = limit;
                for (std::size_t day = run.first; day <= run.second; ++day) {
                    if (IsWorkingDay(day)) found.most = std::max(found.most, department.away[day]);
                }
                found.people = AwayDuring(index, {run});
                s.findings.push_back(std::move(found));
            }
            return;
        }
        if (department.busiest == 0) return;
        const auto runs = WorkingDayRuns(
            [&](std::size_t day) { return department.away[day] == department.busiest; });
        finding::BusiestDays found;
        found.department = index;
        found.most = department.busiest;
        for (const auto& run : runs)
            found.runs.push_back({s.DayAt(run.first), s.DayAt(run.second)});
        found.people = AwayDuring(index, runs);
        s.findings.push_back(std::move(found));
    }

    const WorkCalendar& m_calendar;
    const bool m_includeDaysOff;
    Schedule& m_schedule;
    std::int64_t m_firstDay = 0;
    std::vector<std::vector<bool>> m_awayDays;  // of each person, by day of the year
    // What each person's rows disagree on: as found, then in the schedule's order of people.
    std::vector<std::vector<finding::RowsDisagree>> m_disagreements;
    std::vector<std::vector<finding::RowsDisagree>> m_disagreementsOf;
    std::unordered_set<std::size_t> m_balanceGiven;  // found people whose balance is set
    // Of each person in the schedule's order: their working years, where a hire date is given.
    std::vector<std::optional<LeaveBalance>> m_balances;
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

std::size_t Schedule::PartOnDay(std::size_t person, std::size_t day) const {
    for (const std::size_t part : people[person].parts) {
        if (parts[part].inYear.Has(day)) return part;
    }
    return kNoIndex;
}

FindingSubject Schedule::SubjectOf(const ScheduleFinding& found) const {
    FindingSubject subject;
    const auto ofPart = [&](std::size_t part, std::size_t other) {
        subject.part = part;
        subject.otherPart = other;
        subject.person = parts[part].person;
        subject.department = people[subject.person].department;
    };
    const auto ofPerson = [&](std::size_t person) {
        subject.person = person;
        subject.department = people[person].department;
    };
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, finding::PartsOverlap> ||
                          std::is_same_v<F, finding::PartsTouch>) {
                ofPart(f.part, f.earlier);
            } else if constexpr (std::is_same_v<F, finding::StartsOutsideYear> ||
                                 std::is_same_v<F, finding::RunsPastYearEnd> ||
                                 std::is_same_v<F, finding::StartsOnDayOff> ||
                                 std::is_same_v<F, finding::BeforeSixMonths> ||
                                 std::is_same_v<F, finding::MoreThanEarned>) {
                ofPart(f.part, kNoIndex);
            } else if constexpr (std::is_same_v<F, finding::PlannedNotEntitled> ||
                                 std::is_same_v<F, finding::NoLongPart> ||
                                 std::is_same_v<F, finding::RowsDisagree>) {
                ofPerson(f.person);
            } else if constexpr (std::is_same_v<F, finding::SharedPersonnelNumber>) {
                subject.department = people[f.people.front()].department;
            } else if constexpr (std::is_same_v<F, finding::TooManyAway> ||
                                 std::is_same_v<F, finding::BusiestDays>) {
                subject.department = f.department;
            }
        },
        found);
    return subject;
}

std::optional<DayRun> Schedule::DaysOf(const ScheduleFinding& found) const {
    if (const auto* away = std::get_if<finding::TooManyAway>(&found)) return away->run;
    if (const auto* busiest = std::get_if<finding::BusiestDays>(&found)) {
        if (busiest->runs.size() == 1) return busiest->runs.front();
        return std::nullopt;
    }
    const FindingSubject subject = SubjectOf(found);
    if (subject.part == kNoIndex) return std::nullopt;
    return DayRun{parts[subject.part].firstDay, parts[subject.part].lastDay};
}

long Schedule::RowOf(const ScheduleFinding& found) const {
    if (const auto* unreadable = std::get_if<finding::UnreadableRow>(&found))
        return unreadable->problem.row;
    if (const auto* disagree = std::get_if<finding::RowsDisagree>(&found))
        return disagree->rows.front();
    const FindingSubject subject = SubjectOf(found);
    if (subject.part != kNoIndex) return parts[subject.part].row;
    std::vector<std::size_t> named;
    if (subject.person != kNoIndex) named.push_back(subject.person);
    if (const auto* shared = std::get_if<finding::SharedPersonnelNumber>(&found))
        named = shared->people;
    long first = 0;
    for (const std::size_t person : named) {
        for (const std::size_t part : people[person].parts) {
            const long row = parts[part].row;
            if (first == 0 || row < first) first = row;
        }
    }
    return first;
}

bool Schedule::NeedsALook(const ScheduleFinding& found) {
    return !std::holds_alternative<finding::BusiestDays>(found) &&
           !std::holds_alternative<finding::YearNotCovered>(found);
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
