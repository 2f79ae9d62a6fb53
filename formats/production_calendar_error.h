// What the readers of production calendar files share with the reader that tells their
// layouts apart: the largest file read and the error that says what is wrong. The layouts'
// readers raise it and that reader passes it on, so it stands below both.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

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
