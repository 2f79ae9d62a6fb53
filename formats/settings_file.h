// The settings file "calc.cfg": which weekdays are days off, the holidays, and whether days
// off count in a leave's duration, enciphered as a whole (see blowfish_cipher.h).
//
// Reading and writing work on the file relative to the current directory; the overloads
// that take a path and a key serve tests and the command-line tool.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system_time.h"
#include "formats/settings_key.h"

struct FileToWrite;
struct WriteFailure;

inline constexpr char kSettingsFileName[] = "calc.cfg";

struct WeekdayEntry {
    std::uint32_t nWeekday = 0;  // 1 = Sunday ... 7 = Saturday
    std::uint8_t bChecked = 0;   // as stored; nonzero: a day off

    friend bool operator==(const WeekdayEntry&, const WeekdayEntry&) = default;
};

struct HolidayEntry {
    SYSTEMTIME date;            // as stored; only day and month mean anything
    std::uint8_t bChecked = 0;  // as stored; nonzero: in force

    friend bool operator==(const HolidayEntry&, const HolidayEntry&) = default;
};

// The file's contents in memory, in file order.
//
// For writing, the first seven weekday entries stand for Sunday ... Saturday by position and
// only their check bytes count (missing ones are written unchecked, extra ones not at all);
// of a holiday only its month and day count.
struct SettingsData {
    std::uint32_t bIncludeDaysOff = 0;
    std::vector<WeekdayEntry> weekdays;
    std::vector<HolidayEntry> holidays;

    friend bool operator==(const SettingsData&, const SettingsData&) = default;
};

// A settings file that is damaged, cut short, written under another key, or that the system
// fails to read or write. Carries the text shown to the user.
class SettingsFileError : public std::exception {
public:
    explicit SettingsFileError(std::u16string text);

    const std::u16string& Text() const { return m_text; }
    const char* what() const noexcept override { return m_utf8.c_str(); }  // UTF-8

    // A 4-byte word or a record runs past the end of the data.
    static SettingsFileError EndOfData();
    // Fewer bytes arrived than the file holds.
    static SettingsFileError ShortRead();
    // Not a settings file of this version, or one enciphered under another key.
    static SettingsFileError Unsupported();
    // A save that failed after its file was created, in the terms above: a full disk or a
    // short write, a refused access, or another failing write.
    static SettingsFileError WriteFailed(const WriteFailure& failure);

private:
    std::u16string m_text;
    std::string m_utf8;
};

// Reads the whole file. False when it cannot be opened (missing, a folder, not accessible);
// `data` is then unchanged. Any other failure throws SettingsFileError, after `data` has
// taken every part read before it (parts not reached keep their values).
bool ReadSettingsFile(SettingsData& data);
bool ReadSettingsFile(const std::filesystem::path& file, SettingsData& data,
                      const SettingsKey& key = kSettingsKey);

// Writes the whole file with the program's safe write (formats/safe_write.h): whatever
// fails, the old file stays as it was. False when the file cannot be created (its folder is
// missing, or closed to writing with no writable file in it, or the old file is read-only);
// a failing write throws SettingsFileError. Holidays are dated in the current year.
bool WriteSettingsFile(const SettingsData& data);
bool WriteSettingsFile(const std::filesystem::path& file, const SettingsData& data,
                       const SettingsKey& key = kSettingsKey);

// The file's new contents, for a save of several files at once (WriteFilesSafely).
FileToWrite SettingsFileToWrite(const std::filesystem::path& file, const SettingsData& data,
                                const SettingsKey& key = kSettingsKey);

// For readers that put the values somewhere else than a SettingsData: reads, deciphers and
// hands each part to `sink` in file order. Fails as ReadSettingsFile does.
class SettingsSink;
bool ReadSettingsFileInto(const std::filesystem::path& file, const SettingsKey& key,
                          SettingsSink& sink);
