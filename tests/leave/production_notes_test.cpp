// With the production calendar on, the leave follows its moved days off, and two notes follow
// the others: a first working day on a working Saturday or Sunday, and the years no calendar
// covers. The dated entries here are the 2024 moves; the shipped files are tested with the
// file reader.
#include <gtest/gtest.h>

#include "app/leave_calculator.h"
#include "leave_test_support.h"

namespace {

const ProductionYear k2024Moves{2024,
                                {{4, 27, DatedDayKind::workingWeekend},
                                 {4, 29, DatedDayKind::dayOff},
                                 {4, 30, DatedDayKind::dayOff},
                                 {5, 1, DatedDayKind::dayOff},
                                 {12, 28, DatedDayKind::workingWeekend},
                                 {12, 30, DatedDayKind::dayOff},
                                 {12, 31, DatedDayKind::dayOff}}};

constexpr char16_t kBackOnSaturday[] = u"Первый рабочий день после отпуска — рабочая суббота.\r\n";

// Saturday and Sunday off, 1 May a holiday; the pin released, so a leave is two picked dates.
class Leave : public LeaveCalculator {
public:
    explicit Leave(std::vector<ProductionYear> years, bool on = true) {
        m_calendar.AddWeekendDay(7);
        m_calendar.AddWeekendDay(1);
        m_calendar.AddHoliday(Day({2024, 5, 1}));
        if (on) m_calendar.SetProductionCalendar(years);
        m_bFixDays = 0;
    }
    void Take(Ymd from, Ymd to) {
        OnDateToChange(Picked(to));
        OnDateFromChange(Picked(from));
    }
    std::string Warnings() const {
        const auto line = m_strNotes.find(u"\r\n");
        return Utf8(m_strNotes.substr(line + 2));
    }
    std::string LastNote() const {
        const auto end = m_strNotes.rfind(u"\r\n", m_strNotes.size() - 3);
        return Utf8(end == std::u16string::npos ? m_strNotes : m_strNotes.substr(end + 2));
    }
};

TEST(ProductionCalendarNotes, AWeekBeforeTheMayMoveEndsOnTheWorkingSaturday) {
    Leave on({k2024Moves});
    on.Take({2024, 4, 22}, {2024, 4, 26});
    EXPECT_EQ(on.m_firstWorkDay, Day({2024, 4, 27}));
    EXPECT_EQ(on.m_lastWorkDay, Day({2024, 4, 19}));
    EXPECT_EQ(on.m_nDays, 5);
    EXPECT_EQ(on.Warnings(), Utf8(kBackOnSaturday));

    // Switched off, the program is what it always was.
    Leave off({k2024Moves}, /*on=*/false);
    off.Take({2024, 4, 22}, {2024, 4, 26});
    EXPECT_EQ(off.m_firstWorkDay, Day({2024, 4, 29}));
    EXPECT_EQ(off.Warnings(), "");
}

TEST(ProductionCalendarNotes, UncoveredYearsAreNamedAsRuns) {
    struct Row {
        Ymd from, to;
        std::vector<ProductionYear> years;
        const char* warning;
    } rows[] = {
        {{2024, 6, 3}, {2024, 6, 7}, {k2024Moves}, "Отпуск с 03.06.2024 по 07.06.2024, количество дней: 5\r\n"},
        {{2024, 12, 16}, {2025, 1, 10}, {k2024Moves},
         "Производственный календарь на 2025 год не загружен: переносы выходных не учтены.\r\n"},
        {{2022, 3, 1}, {2026, 3, 1}, {k2024Moves},
         "Производственный календарь на 2022–2023, 2025–2026 годы не загружен: "
         "переносы выходных не учтены.\r\n"},
        // The leave is covered, the first working day after it is not.
        {{2024, 12, 30}, {2024, 12, 31}, {k2024Moves},
         "Производственный календарь на 2025 год не загружен: переносы выходных не учтены.\r\n"},
        {{2024, 6, 3}, {2024, 6, 7}, {}, "Производственный календарь на 2024 год не загружен: "
                                         "переносы выходных не учтены.\r\n"},
    };
    for (const Row& row : rows) {
        Leave leave(row.years);
        leave.Take(row.from, row.to);
        EXPECT_EQ(leave.LastNote(), row.warning) << row.from.year << "-" << row.from.month;
    }
}

TEST(ProductionCalendarNotes, NewNotesComeAfterTheOthers) {
    // A leave from the holiday 1 May to the moved day off 31 December: start note, end note,
    // the holiday note, then the uncovered 2025 in which the first working day falls.
    Leave leave({k2024Moves});
    leave.Take({2024, 5, 1}, {2024, 12, 31});
    EXPECT_EQ(leave.m_firstWorkDay, Day({2025, 1, 1}));  // 2025 not covered, no holiday set
    EXPECT_EQ(leave.Warnings(),
              "Начало отпуска установлено на выходной или праздничный день.\r\n"
              "Конец отпуска установлен на выходной или праздничный день.\r\n"
              "В период отпуска попадает праздничный день.\r\n"
              "Производственный календарь на 2025 год не загружен: переносы выходных не учтены.\r\n");
}

TEST(ProductionCalendarNotes, MovedDaysOffCountOnlyWhenDaysOffDo) {
    // 29 and 30 April are off like a weekend: a leave by duration over them skips them when
    // days off are not counted, and counts them when they are; the holiday 1 May never counts.
    for (const bool includeDaysOff : {false, true}) {
        Leave leave({k2024Moves});
        leave.m_bFixDays = 1;
        leave.m_bIncludeDaysOff = includeDaysOff ? 1 : 0;
        leave.m_dateFrom = Day({2024, 4, 25});
        leave.OnDaysChange(u"6");
        // Thursday 25, Friday 26, the working Saturday 27, then Sunday 28, 29 and 30 April
        // when days off count; otherwise on past the holiday to Thursday 2, Friday 3 and
        // Monday 6 May.
        EXPECT_EQ(leave.m_dateTo, includeDaysOff ? Day({2024, 4, 30}) : Day({2024, 5, 6}))
            << includeDaysOff;
    }
}

}  // namespace
