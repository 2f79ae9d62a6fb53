// The official production calendar of one or more whole years: the dated entries that move
// days off (a Monday after a holiday made free, a Saturday made a working day). Reading
// and writing calendar files lives with the other file formats; this is only the data the
// working-day calendar takes.
#pragma once

#include <cstdint>
#include <vector>

// What an entry says of its date; the numbers are those of the calendar files.
enum class DatedDayKind : std::uint8_t {
    dayOff = 1,          // a day off (a holiday, a moved day off, a decreed non-working day)
    shortened = 2,       // a working day one hour shorter; on a weekend weekday, a working day
    workingWeekend = 3,  // a weekend weekday made a working day
};

struct DatedDay {
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    DatedDayKind kind = DatedDayKind::dayOff;

    friend bool operator==(const DatedDay&, const DatedDay&) = default;
};

// One covered year. Dates without an entry follow the weekend weekdays and the holidays.
struct ProductionYear {
    int year = 0;
    std::vector<DatedDay> days;

    friend bool operator==(const ProductionYear&, const ProductionYear&) = default;
};
