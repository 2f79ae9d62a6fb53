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
