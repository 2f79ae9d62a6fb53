// A calendar record for tests: a date and a time of day; the weekday and milliseconds stay 0,
// as the program ignores them when it reads a record.
#pragma once

#include <cstdint>

#include "platform/system_time.h"

inline SYSTEMTIME Moment(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0) {
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    time.wSecond = static_cast<std::uint16_t>(second);
    return time;
}
