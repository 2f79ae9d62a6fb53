// A working folder's settings in the calculation's terms: the counting mode and the
// working-day calendar that calc.cfg and the production calendar beside it make. The main
// window and the command-line tools load them the same way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/production_calendar_store.h"
#include "leave/work_calendar.h"

// calc.cfg read straight into the calculation's terms, part by part in file order, so that a
// file damaged half-way leaves the parts before the damage loaded: `includeDaysOff` is the
// file's word (non-zero: days off count towards a leave), the weekend days and the holidays
// (each moved into the current year; they recur) replace the calendar's. False when the file
// cannot be opened, and nothing changes; a file that is short or damaged throws
// SettingsFileError.
bool ReadSettingsIntoCalendar(const std::filesystem::path& settingsFile,
                              std::uint32_t& includeDaysOff, WorkCalendar& calendar);

// The folder's production calendar put into the calendar, with `enabled` over the folder's
// own switch when given. The problems of the imported years that cannot be read come back
// (a text each) when the calendar is in force; the shipped years stand in for them.
std::vector<std::u16string> ApplyFolderProductionCalendar(const std::filesystem::path& folder,
                                                          WorkCalendar& calendar,
                                                          std::optional<bool> enabled = {});

// A working folder's settings as a program that plans from them needs them whole: the
// production calendar first (with `productionCalendar` over the folder's switch when given),
// then calc.cfg. Without a calc.cfg that can be read nothing is planned: a plan made with an
// empty calendar would look right and be wrong. The problems of imported years that cannot
// be read are warnings; the shipped years stand in for them.
struct FolderSettings {
    WorkCalendar calendar;
    bool includeDaysOff = false;
    std::vector<std::u16string> warnings;
};

// Why a folder's settings could not be loaded.
struct FolderSettingsFailure {
    enum class Kind : std::uint8_t {
        cannotOpen,  // calc.cfg is missing or cannot be opened
        damaged,     // calc.cfg is short, damaged, or written under another key: `detail`
    };
    Kind kind = Kind::cannotOpen;
    std::filesystem::path file;
    std::u16string detail;
};

struct LoadedFolderSettings {
    std::optional<FolderSettings> settings;  // nothing when `failure` says why
    FolderSettingsFailure failure;
};

LoadedFolderSettings LoadFolderSettings(const std::filesystem::path& folder,
                                        std::optional<bool> productionCalendar = {});
