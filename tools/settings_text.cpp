/*
 * Converts leave settings to an editable text and back. SettingsToText writes whatever records it
 * is given, adding '#' notes where they are unusual, while SettingsFromText is strict and stops at
 * the first problem with a SettingsTextError. Reading cuts the text into lines and words and
 * passes each non-empty line to a SettingsLines object, which fills in one SettingsData and
 * remembers where each setting was given. Finish comes last, because only then can a missing
 * setting be told from one still to come.
 */
#include "tools/settings_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "leave/date_value.h"
#include "formats/settings_image.h"

namespace {

// The order carries meaning: a weekday's stored number is its index here plus one, so Sunday is 1
// and Saturday is 7.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Each line starts with '#', so SettingsFromText skips the header when printed text is read back.
constexpr std::string_view kHeader =
    "# Settings of the leave planner: the readable form of calc.cfg.\n"
    "#   include-days-off yes|no          whether days off count in a leave's duration\n"
    "#   weekday NAME off|working         each of the seven days once\n"
    "#   holiday DD.MM in-force|ignored   in the order of the options dialog's list\n";

// Pads to at least two digits, so 8 gives "08". A larger number is not cut: the widest WORD from a
// SYSTEMTIME has five digits, which still fits the buffer.
std::string TwoDigits(unsigned n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", n);
    return text;
}

std::string DayMonth(const SYSTEMTIME& date) {
    return TwoDigits(date.wDay) + "." + TwoDigits(date.wMonth);
}

// True only for exactly seven records numbered 1 to 7 in that order; a repeated, missing or
// swapped day fails.
bool IsUsualWeekdayList(const std::vector<WeekdayEntry>& weekdays) {
    if (weekdays.size() != kWeekdayNames.size()) return false;
    for (std::size_t i = 0; i < weekdays.size(); ++i) {
        if (weekdays[i].nWeekday != i + 1) return false;
    }
    return true;
}

// A day and month that some year has: 29 February counts.
bool IsCalendarDay(int day, int month) {
    constexpr int kLongest[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it guards the table index. 31.04 fails, as kLongest[3] is
    // 30.
    return month >= 1 && month <= 12 && day >= 1 && day <= kLongest[month - 1];
}

// Splits at runs of spaces and tabs; a blank line gives an empty list. The words are views into
// the caller's text, so they must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        // The last word has no blank after it: the search then returns npos, the largest size_t,
        // and min turns that into the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Folds only A to Z, whatever the locale, so "SUNDAY" matches "Sunday". Only weekday names are
// compared this way; setting names and choices must match in case.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<int> TwoDigitNumber(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// The first of the two words stands for 1, so the order of the arguments at each call decides what
// is stored: "off" is 1 for a weekday, "in-force" is 1 for a holiday.
std::uint8_t Choice(int line, std::string_view word, std::string_view yes, std::string_view no) {
    if (word == yes) return 1;
    if (word == no) return 0;
    throw SettingsTextError(line, "expected '" + std::string(yes) + "' or '" + std::string(no) +
                                      "', found '" + std::string(word) + "'");
}

// A setting's line has just so many words, as `form` shows them.
void ExpectWords(int line, const std::vector<std::string_view>& words, std::size_t count,
                 const char* form) {
    // Callers run this before they index past words[0], so a short line gives an error instead of
    // a read beyond the vector.
    if (words.size() != count)
        throw SettingsTextError(line, "expected '" + std::string(form) + "'");
}

// The settings as their lines are read, with the line each setting was given on: each is
// given once, and every one of them.
class SettingsLines {
public:
    // All seven weekday records exist in Sunday to Saturday order from the start, so the text may
    // name the days in any order and only the checked flag is filled in later.
    SettingsLines() {
        m_data.weekdays.resize(kWeekdayNames.size());
        for (std::size_t i = 0; i < m_data.weekdays.size(); ++i) {
            m_data.weekdays[i].nWeekday = static_cast<std::uint32_t>(i + 1);
        }
    }

    // A line's words, comments taken away; a line has at least one.
    void Read(int line, const std::vector<std::string_view>& words) {
        const std::string_view key = words[0];
        if (key == "include-days-off") {
            IncludeDaysOff(line, words);
        } else if (key == "weekday") {
            Weekday(line, words);
        } else if (key == "holiday") {
            Holiday(line, words);
        } else {
            throw SettingsTextError(line, "unknown setting '" + std::string(key) +
                                              "' (expected include-days-off, weekday or "
                                              "holiday)");
        }
    }

    // The settings once every line is read.
    SettingsData Finish() {
        if (m_includeLine == 0) throw SettingsTextError(0, "the include-days-off line is missing");
        for (std::size_t day = 0; day < kWeekdayNames.size(); ++day) {
            if (m_weekdayLine[day] == 0) {
                throw SettingsTextError(
                    0, "the weekday line for " + std::string(kWeekdayNames[day]) + " is missing");
            }
        }
        return std::move(m_data);
    }

private:
    void IncludeDaysOff(int line, const std::vector<std::string_view>& words) {
        ExpectWords(line, words, 2, "include-days-off yes|no");
        if (m_includeLine != 0) {
            throw SettingsTextError(
                line, "include-days-off is already given on line " + std::to_string(m_includeLine));
        }
        // Line numbers start at 1, so a non-zero value also serves as the "already given" mark
        // that the duplicate test and Finish rely on.
        m_includeLine = line;
        m_data.bIncludeDaysOff = Choice(line, words[1], "yes", "no");
    }

    void Weekday(int line, const std::vector<std::string_view>& words) {
        ExpectWords(line, words, 3, "weekday NAME off|working");
        std::size_t day = 0;
        while (day < kWeekdayNames.size() && !SameLetters(words[1], kWeekdayNames[day])) ++day;
        if (day == kWeekdayNames.size()) {
            throw SettingsTextError(
                line, "'" + std::string(words[1]) + "' is not a weekday (Sunday ... Saturday)");
        }
        if (m_weekdayLine[day] != 0) {
            throw SettingsTextError(line, std::string(kWeekdayNames[day]) +
                                              " is already given on line " +
                                              std::to_string(m_weekdayLine[day]));
        }
        m_weekdayLine[day] = line;
        m_data.weekdays[day].bChecked = Choice(line, words[2], "off", "working");
    }

    void Holiday(int line, const std::vector<std::string_view>& words) {
        ExpectWords(line, words, 3, "holiday DD.MM in-force|ignored");
        const std::string_view date = words[1];
        // The length test comes before date[2] and substr, which would otherwise reach past a
        // short word. "08.03" gives day 8 and month 3, while "8.3" is refused.
        const auto day =
            date.size() == 5 && date[2] == '.' ? TwoDigitNumber(date.substr(0, 2)) : std::nullopt;
        const auto month = date.size() == 5 ? TwoDigitNumber(date.substr(3, 2)) : std::nullopt;
        if (!day || !month || !IsCalendarDay(*day, *month)) {
            throw SettingsTextError(line,
                                    "'" + std::string(date) + "' is not a day and month (DD.MM)");
        }
        // Only day and month are written; a leap year makes every one of them a date.
        HolidayEntry holiday;
        holiday.date = HolidayRecordDate(2000, static_cast<std::uint16_t>(*month),
                                         static_cast<std::uint16_t>(*day));
        holiday.bChecked = Choice(line, words[2], "in-force", "ignored");
        // Appended in text order with no test for duplicates: two lines with the same date make
        // two entries.
        m_data.holidays.push_back(holiday);
    }

    SettingsData m_data;
    std::array<int, 7> m_weekdayLine{};  // where each weekday was given, 0: not yet
    int m_includeLine = 0;
};

}  // namespace

SettingsTextError::SettingsTextError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      m_line(line) {}

std::string SettingsToText(const SettingsData& data) {
    std::string text(kHeader);

    text += "include-days-off ";
    text += data.bIncludeDaysOff != 0 ? "yes" : "no";
    // A stored value above 1 prints as "yes" with its number in a note. The note is dropped on
    // reading, so 2 comes back as 1.
    if (data.bIncludeDaysOff > 1) text += "  # stored as " + std::to_string(data.bIncludeDaysOff);
    text += "\n";

    if (!IsUsualWeekdayList(data.weekdays)) {
        text += "# The file holds " + std::to_string(data.weekdays.size()) +
                " weekday records, not Sunday ... Saturday once each in order.\n";
    }
    for (const WeekdayEntry& entry : data.weekdays) {
        // Guards the name lookup, since 0 or 8 would index outside the table. Such a record prints
        // its bare number, as in "weekday 9 off", which reading back rejects as no weekday.
        const bool named = entry.nWeekday >= 1 && entry.nWeekday <= kWeekdayNames.size();
        text += "weekday ";
        text +=
            named ? std::string(kWeekdayNames[entry.nWeekday - 1]) : std::to_string(entry.nWeekday);
        text += entry.bChecked != 0 ? " off" : " working";
        if (!named) text += "  # not a weekday number";
        text += "\n";
    }

    for (const HolidayEntry& entry : data.holidays) {
        text += "holiday " + DayMonth(entry.date);
        text += entry.bChecked != 0 ? " in-force" : " ignored";
        // The line shows no year, so the note gives the full stored date. For 31.02 the line
        // itself is refused when read back, because IsCalendarDay allows 29 days at most in
        // February.
        if (DateValue::FromSystemTime(entry.date).Status() != DateStatus::valid) {
            text += "  # stored as " + DayMonth(entry.date) + "." +
                    std::to_string(entry.date.wYear) + ", not a real date: never a day off";
        }
        text += "\n";
    }
    return text;
}

SettingsData SettingsFromText(std::string_view text) {
    SettingsLines settings;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Blank and comment lines are counted too, so the numbers in error messages match those in
        // an editor.
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        // Steps over the newline. On a last line without one, this goes past the end of the text
        // and the loop stops.
        at = end + 1;
        line = line.substr(0, std::min(line.find('#'), line.size()));
        // With CRLF line ends the '\r' would otherwise stick to the last word, and "yes\r" would
        // match no choice. Where the line has a comment, the '\r' has already gone with it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        if (!words.empty()) settings.Read(lineNumber, words);
    }
    return settings.Finish();
}
