// The readable form of a settings file, for administrators who prepare installations:
//
//   include-days-off no              days off count in a leave's duration: yes or no
//   weekday Sunday off               each of the seven days once: off or working
//   holiday 08.03 in-force           day.month, in list order: in-force or ignored
//
// '#' starts a comment. Any file can be printed; a file with unusual records (not the seven
// weekdays, dates that do not exist) prints with comments saying so, and building it back
// reports what must be put right.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/settings_file.h"

class SettingsTextError : public std::runtime_error {
public:
    SettingsTextError(int line, const std::string& message);
    int Line() const { return m_line; }  // 0: the text as a whole

private:
    int m_line;
};

// The text of `data`; ends with a newline.
std::string SettingsToText(const SettingsData& data);

// The settings that the text describes, weekdays in Sunday ... Saturday order, holidays
// dated in 2000. Throws
// SettingsTextError for the first problem found.
SettingsData SettingsFromText(std::string_view text);
