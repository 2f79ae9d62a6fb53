// The settings of a working folder as the command-line tools use them: calc.cfg's calendar
// and counting mode with the production calendar as the folder's switch says, read as the
// window reads them when it opens there, with what the window would have warned of.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "leave/work_calendar.h"

struct FolderSettingsOverrides {
    // Instead of the folder's switch and calc.cfg's mode, for one run.
    std::optional<bool> productionCalendar;
    std::optional<bool> includeDaysOff;
};

struct FolderSettings {
    WorkCalendar calendar;
    bool includeDaysOff = false;
    // Imported years of the production calendar that could not be read, one text a year,
    // as the window shows them; the shipped year of that number stands in.
    std::vector<std::u16string> problems;
};

// The settings cannot be used. Without calc.cfg the window carries on with an empty
// calendar; a tool's results made so would look right and be wrong.
class FolderSettingsError : public std::runtime_error {
public:
    enum class Kind {
        cannotRead,  // missing, or cannot be opened
        damaged,     // not a settings file, damaged, or written under another key
    };

    FolderSettingsError(Kind kind, std::filesystem::path file, std::u16string detail);

    Kind kind() const { return m_kind; }
    const std::filesystem::path& file() const { return m_file; }
    // For a damaged file, what the reader found, in the user's words.
    const std::u16string& detail() const { return m_detail; }

private:
    Kind m_kind;
    std::filesystem::path m_file;
    std::u16string m_detail;
};

// Throws FolderSettingsError.
FolderSettings LoadFolderSettings(const std::filesystem::path& folder,
                                  const FolderSettingsOverrides& overrides = {});
