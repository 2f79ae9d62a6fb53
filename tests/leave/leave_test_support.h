// Small helpers shared by the tests of the leave: dates by their parts, texts for gtest.
#pragma once

#include <QString>
#include <string>

#include "leave/date_value.h"
#include "tests/moment.h"

struct Ymd {
    int year, month, day;
};

inline DateValue Day(Ymd d) {
    return DateValue::FromParts(d.year, d.month, d.day, 0, 0, 0);
}

inline SYSTEMTIME Picked(Ymd d, int hour = 0) { return Moment(d.year, d.month, d.day, hour); }

// For readable failure messages: gtest prints UTF-8, not UTF-16.
inline std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}
