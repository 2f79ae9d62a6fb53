// Production calendar files: the XML layout of the shipped years (one year a file) and the
// open-data CSV layout (a header row, then one row per year), read into the years the
// working-day calendar takes; and the XML layout written back, one year a file, for
// keeping imported years.
//
// XML: <calendar year="2024"> with <days><day d="MM.DD" t="1|2|3"/>...</days>; the holiday
// list and the h and f attributes are read past. CSV: the year, then twelve cells listing
// each month's days off ("1,2,3,8*,9+": `*` a shortened working day, `+` a moved day off),
// then total columns, which are not read. A Saturday or Sunday a month cell leaves out is a
// working weekend day; a Monday to Friday it lists is a day off.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "leave/production_calendar.h"

// Files beyond this size are refused unread: a real calendar is a few kilobytes, even the
// CSV of every year since 1999.
inline constexpr std::int64_t kMaxProductionCalendarFileSize = 1024 * 1024;

// A file that is not a valid production calendar. Carries the Russian text shown to the
// user, which says what is wrong and where (the line; for a CSV cell the month, for a day
// the day).
class ProductionCalendarFileError : public std::exception {
public:
    explicit ProductionCalendarFileError(std::u16string text);

    const std::u16string& Text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.c_str(); }  // UTF-8

private:
    std::u16string m_text;
    std::string m_utf8;
};

// The years a file's contents hold, in the order they stand, each with its entries sorted by
// date; the layout is told by the contents. Throws ProductionCalendarFileError.
std::vector<ProductionYear> ParseProductionCalendar(std::string_view contents);

// The same for a file on disk; a file larger than kMaxProductionCalendarFileSize, or one
// that cannot be read, is refused with the error too.
std::vector<ProductionYear> ReadProductionCalendarFile(const std::filesystem::path& file);

// One year in the XML layout, UTF-8; ParseProductionCalendar reads it back unchanged.
std::string ProductionYearToXml(const ProductionYear& year);
