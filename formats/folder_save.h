// A save of a working folder's files (calc.cfg, and the production calendar's switch and
// years beside it): all of them or none, also when the program is killed or the power fails
// half-way through, as databases keep their files:
//
// - The folder is held (platform/folder_lock.h) from the first step to the last, so that
//   two programs saving into one folder take turns.
// - Before anything else, an intent record, "lomaris-save.journal", is written into the
//   folder and made durable: the files the save writes or removes, each named from the
//   folder.
// - Each file's new contents go beside it ("calc.cfg.lomaris-new"), and its old contents
//   too ("calc.cfg.lomaris-old"), all made durable; then the record is sealed with a
//   checksum of what it says. From that moment on the save counts as made.
// - The new files take the old ones' places, and files to remove are renamed aside; then
//   the old contents go, and the record last.
//
// A program that reads the folder first finishes a save that was cut short
// (FinishInterruptedSave): one whose record is sealed is carried through, any other (cut
// short earlier, or given up after a failure) is undone, its old files put back. Either
// way no file the save made beside the others is left, the record last of all.
//
// A folder that takes no new file, whose files are then rewritten where they stand, or one
// that cannot be held, is saved as WriteFilesSafely saves: all or nothing for as long as
// the program runs.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "formats/safe_write.h"

inline constexpr char kSaveJournalFileName[] = "lomaris-save.journal";

// Saves the files, each of which lies in `folder` or a folder inside it, as one.
std::optional<WriteFailure> SaveFolderFiles(const std::filesystem::path& folder,
                                            const std::vector<FileToWrite>& files);

// Carries through or undoes a save of the folder that was cut short, if there is one. The
// failure names a file that could not be put right; the record then stays, for the next
// program to try again.
std::optional<WriteFailure> FinishInterruptedSave(const std::filesystem::path& folder);
