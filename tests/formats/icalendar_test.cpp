// The calendar file's own limits: an event holds days from 1 January 100 to 30 December
// 9999 (the file ends it on the day after), its first day not after its last; the dates it
// writes are the days given, also far beyond the year 3000.
#include "formats/icalendar.h"

#include <string>

#include <gtest/gtest.h>

namespace {

AllDayEvent Event(QDate first, QDate last) {
    return {first, last, "leave-test@lomaris", QStringLiteral("Отпуск"), {}};
}

TEST(ICalendar, AnEventHoldsOnlyDaysTheFileCanEnd) {
    struct Row {
        const char* what;
        QDate first, last;
        const char* dates;  // DTSTART and DTEND as written; nullptr: no file
    } rows[] = {
        {"the first days there are",
         {100, 1, 1},
         {100, 1, 1},
         "DTSTART;VALUE=DATE:01000101\r\nDTEND;VALUE=DATE:01000102\r\n"},
        {"the last day an event may have",
         {9999, 12, 1},
         {9999, 12, 30},
         "DTSTART;VALUE=DATE:99991201\r\nDTEND;VALUE=DATE:99991231\r\n"},
        {"ending on the calendar's last day", {9999, 12, 1}, {9999, 12, 31}, nullptr},
        {"starting before the calendar", {99, 12, 31}, {100, 1, 5}, nullptr},
        {"its last day before its first", {2025, 6, 9}, {2025, 6, 8}, nullptr},
        {"no first day", {}, {2025, 6, 8}, nullptr},
    };
    for (const Row& row : rows) {
        const std::optional<std::string> text = AllDayEventCalendar(Event(row.first, row.last));
        if (!row.dates) {
            EXPECT_FALSE(text) << row.what;
            continue;
        }
        ASSERT_TRUE(text) << row.what;
        EXPECT_NE(text->find(row.dates), std::string::npos) << row.what << "\n" << *text;
    }
}

}  // namespace
