// Production calendar files as a user hands them over: the layout (XML or CSV, see
// production_calendar_xml.h and production_calendar_csv.h) and the encoding (UTF-8, or UTF-16
// with its byte-order mark as a spreadsheet saves "Unicode text") told by the contents, and
// the Russian error that says what is wrong and where.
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
