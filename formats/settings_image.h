// The deciphered image of the settings file. All integers little-endian, no padding:
//
//   magic 0x3489DFEE, version 0, include-days-off word, weekday count W   (4 x 4 bytes)
//   W weekday records: number (4 bytes), check byte, 3 reserved bytes
//   holiday count H (4 bytes)
//   H holiday records: SYSTEMTIME (8 x 2 bytes), check byte, 1 reserved byte
//
// Bytes after the last holiday record are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/settings_file.h"

inline constexpr std::uint32_t kSettingsMagic = 0x3489DFEE;
inline constexpr std::uint32_t kSettingsVersion = 0;
inline constexpr std::size_t kWeekdayRecordSize = 8;
inline constexpr std::size_t kHolidayRecordSize = 18;
inline constexpr std::uint32_t kWrittenWeekdayCount = 7;

// Receives the parts of an image in file order. A reader replaces its settings part by part:
// each Begin... comes once the part's count has been read, before its records.
class SettingsSink {
public:
    virtual ~SettingsSink() = default;
    virtual void IncludeDaysOff(std::uint32_t value) = 0;
    virtual void BeginWeekdays() = 0;
    virtual void Weekday(const WeekdayEntry& entry) = 0;
    virtual void BeginHolidays() = 0;
    virtual void Holiday(const HolidayEntry& entry) = 0;
};

// Hands the image's parts to `sink`. Throws SettingsFileError for a wrong magic or version
// and for data that ends inside a word or a record; what `sink` has received until then
// stays with it.
void ParseSettingsImage(std::span<const std::uint8_t> image, SettingsSink& sink);

// The image that WriteSettingsFile enciphers: always seven weekday records, 1 to 7; each
// holiday dated in the current year.
std::vector<std::uint8_t> BuildSettingsImage(const SettingsData& data);

// What a holiday record stores for a day and month: that date in `year` at midnight, or,
// when `year` lacks the day (29 February outside a leap year), in the nearest year that has
// it, so that a reader gets a real date with the holiday's day and month back. A day that no
// year has is stored as given, and reads back as no date.
SYSTEMTIME HolidayRecordDate(std::int32_t year, std::uint16_t month, std::uint16_t day);
