// The production calendar a working folder uses: the years shipped inside the program, the
// years the user imported into the folder, and the switch that turns the calendar on and
// off. They live beside calc.cfg in files of their own, which calc.cfg never mentions:
//
//     production-calendar.ini     the switch ("enabled=1" or "enabled=0"); on when missing
//     production-calendar/2027.xml  one imported year a file, in the XML layout
//
// Every file is written as the settings file is, with the program's safe write
// (settings/safe_write.h). The functions that write answer as WriteSettingsFile does: false
// when a file cannot be created (the folder is missing or closed to writing), a
// SettingsFileError when a write fails part-way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "leave/production_calendar.h"
#include "leave/work_calendar.h"
#include "settings/safe_write.h"

inline constexpr char kProductionCalendarSwitchFileName[] = "production-calendar.ini";
inline constexpr char kProductionCalendarFolderName[] = "production-calendar";

struct ProductionCalendarSettings {
    bool enabled = true;
    // The shipped years, each replaced by the imported one of the same number, sorted.
    std::vector<ProductionYear> years;
};

// The years shipped inside the program, sorted.
const std::vector<ProductionYear>& ShippedProductionYears();

// The folder's production calendar. An imported year whose file cannot be read is left out
// (its file stays as it is; a shipped year of that number stands in for it) and described
// in `problems`, one text a year; the overload without it drops those texts.
ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder,
                                                  std::vector<std::u16string>& problems);
ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder);

// On: the calendar takes the years; off: it forgets any it had.
void ApplyProductionCalendar(const ProductionCalendarSettings& settings, WorkCalendar& calendar);

// Stores the switch.
bool SaveProductionCalendarSwitch(const std::filesystem::path& folder, bool enabled);

// Stores the years in the folder, each replacing an imported year of the same number, as
// one change: whatever fails, every file stored before stays as it was.
bool StoreProductionYears(const std::filesystem::path& folder,
                          const std::vector<ProductionYear>& years);

// The files the two above write, for a save of several files at once (WriteFilesSafely).
FileToWrite ProductionCalendarSwitchFile(const std::filesystem::path& folder, bool enabled);
std::vector<FileToWrite> ProductionYearFiles(const std::filesystem::path& folder,
                                             const std::vector<ProductionYear>& years);

// Reads a calendar file and stores its years (ReadProductionCalendarFile, then
// StoreProductionYears). Returns the numbers of the years imported, in the file's order;
// nullopt when the folder cannot be written. A file that is not a valid calendar throws
// ProductionCalendarFileError, and nothing is stored.
std::optional<std::vector<int>> ImportProductionCalendar(const std::filesystem::path& folder,
                                                         const std::filesystem::path& file);

// The covered years in short, "2013–2026", or "2013–2026, 2028" with a gap; "нет" for none.
std::u16string CoveredYearsText(const std::vector<ProductionYear>& years);
