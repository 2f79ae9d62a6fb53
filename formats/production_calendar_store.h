// The production calendar a working folder uses: the years shipped inside the program, the
// years the user imported into the folder, and the switch that turns the calendar on and
// off. They live beside calc.cfg in files of their own, which calc.cfg never mentions:
//
//     production-calendar.ini     the switch ("enabled=1" or "enabled=0"); on when missing
//     production-calendar/2027.xml  one imported year a file, in the XML layout
//
// Every file is written as the settings file is, with the program's safe write
// (formats/safe_write.h). The functions that write answer as every write does: nothing when
// the files are saved, else which file could not be saved and the system's reason; whatever
// fails, every file stays as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "leave/production_calendar.h"
#include "leave/work_calendar.h"
#include "formats/safe_write.h"

inline constexpr char kProductionCalendarSwitchFileName[] = "production-calendar.ini";
inline constexpr char kProductionCalendarFolderName[] = "production-calendar";

struct ProductionCalendarSettings {
    bool enabled = true;
    // The switch file is there but says nothing that can be taken for an answer; `enabled`
    // is then the default, and saving the switch writes the file anew.
    bool switchDamaged = false;
    // The shipped years, each replaced by the imported one of the same number, sorted.
    std::vector<ProductionYear> years;
    // The numbers of the folder's imported year files, damaged ones too, sorted: the years
    // that can be removed.
    std::vector<int> imported;
};

// The years shipped inside the program, sorted.
const std::vector<ProductionYear>& ShippedProductionYears();

// The folder's production calendar. An imported year whose file cannot be read is left out
// (its file stays as it is; a shipped year of that number stands in for it) and described
// in `problems`, one text a year; so is a switch file that cannot be read (the calendar is
// then on, as without one). The overload without `problems` drops those texts. Only
// regular files are read: a pipe or a device among them is reported, never waited on.
ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder,
                                                  std::vector<std::u16string>& problems);
ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder);

// On: the calendar takes the years; off: it forgets any it had.
void ApplyProductionCalendar(const ProductionCalendarSettings& settings, WorkCalendar& calendar);

// Stores the switch.
std::optional<WriteFailure> SaveProductionCalendarSwitch(const std::filesystem::path& folder,
                                                         bool enabled);

// Stores the years in the folder, each replacing an imported year of the same number, as
// one change: whatever fails, every file stored before stays as it was.
std::optional<WriteFailure> StoreProductionYears(const std::filesystem::path& folder,
                                                 const std::vector<ProductionYear>& years);

// Takes the imported years of these numbers away, as one change: the shipped year of a
// number stands in again, and a year without one is no longer covered. Whatever stands
// under a year's file name goes, a link or a pipe too, as the reading reports those as
// damaged years; numbers without an imported file are passed over, and a number named twice
// is taken away once.
std::optional<WriteFailure> RemoveProductionYears(const std::filesystem::path& folder,
                                                  const std::vector<int>& numbers);

// The files the functions above write or remove, for a save of several files at once
// (WriteFilesSafely).
FileToWrite ProductionCalendarSwitchFile(const std::filesystem::path& folder, bool enabled);
std::vector<FileToWrite> ProductionYearFiles(const std::filesystem::path& folder,
                                             const std::vector<ProductionYear>& years);
std::vector<FileToWrite> ProductionYearRemovals(const std::filesystem::path& folder,
                                               const std::vector<int>& numbers);

// The years of a calendar file as they would be imported (ReadProductionCalendarFile), each
// checked to read back unchanged from the form it is stored in, so that whatever is
// imported is also read at every start. Throws ProductionCalendarFileError.
std::vector<ProductionYear> ReadImportableProductionCalendar(const std::filesystem::path& file);

// What an imported year does to the calendar in force.
enum class ImportedYearOutcome {
    added,      // the year was not covered
    replaced,   // it replaces a different calendar of that year (shipped or imported)
    unchanged,  // the same calendar was already in force (a holiday on a Saturday or
                // Sunday named or not: the day is off either way)
};
struct ImportedYear {
    int year = 0;
    ImportedYearOutcome outcome = ImportedYearOutcome::added;

    friend bool operator==(const ImportedYear&, const ImportedYear&) = default;
};

// The outcome of each year of `incoming`, in its order, against the years in force.
std::vector<ImportedYear> CompareImportedYears(const std::vector<ProductionYear>& inForce,
                                               const std::vector<ProductionYear>& incoming);

// Reads a calendar file and stores its years (ReadImportableProductionCalendar, then
// StoreProductionYears). Returns each year of the file with what it did to the folder's
// calendar, in the file's order; nullopt when the folder cannot be written. A file that is
// not a valid calendar throws ProductionCalendarFileError, and nothing is stored.
std::optional<std::vector<ImportedYear>> ImportProductionCalendar(
    const std::filesystem::path& folder, const std::filesystem::path& file);
std::optional<std::vector<ImportedYear>> ImportProductionCalendar(
    const std::filesystem::path& folder, const std::filesystem::path& file,
    std::optional<WriteFailure>& failure);
