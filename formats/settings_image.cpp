/*
 * Converts between the deciphered settings bytes and their parts, in both directions. Reading
 * walks the bytes once through a cursor and passes each part to the sink as soon as it is decoded,
 * so a failure midway leaves the sink with what came before. Writing starts from whole settings
 * and appends the same fields in the same order, forcing weekday numbers, check bytes and holiday
 * dates into a regular form. The two directions share the layout only by keeping their steps in
 * step, so a change to one needs the matching change to the other.
 */
#include "formats/settings_image.h"

#include <initializer_list>

#include "leave/date_value.h"

namespace {

// Reads the image front to back. Every read checks what remains first, so a count that the
// data cannot hold ends with the end-of-data error once the data runs out, without costing
// more than the data's own length.
class ImageReader {
public:
    explicit ImageReader(std::span<const std::uint8_t> image) : m_image(image) {}

    std::uint32_t Word() { return LoadWord(Take(4)); }

    WeekdayEntry WeekdayRecord() {
        // Bytes 5 to 7 are taken with the record but not looked at.
        const auto* b = Take(kWeekdayRecordSize);
        return WeekdayEntry{LoadWord(b), b[4]};
    }

    HolidayEntry HolidayRecord() {
        const auto* b = Take(kHolidayRecordSize);
        HolidayEntry entry;
        entry.date.wYear = Half(b);
        entry.date.wMonth = Half(b + 2);
        entry.date.wDayOfWeek = Half(b + 4);
        entry.date.wDay = Half(b + 6);
        entry.date.wHour = Half(b + 8);
        entry.date.wMinute = Half(b + 10);
        entry.date.wSecond = Half(b + 12);
        entry.date.wMilliseconds = Half(b + 14);
        entry.bChecked = b[16];
        return entry;
    }

private:
    const std::uint8_t* Take(std::size_t size) {
        // m_at never passes the size, so the subtraction cannot wrap; the cursor moves only after
        // the check, and a failed read leaves it where it was.
        if (m_image.size() - m_at < size) throw SettingsFileError::EndOfData();
        const auto* b = m_image.data() + m_at;
        m_at += size;
        return b;
    }

    static std::uint16_t Half(const std::uint8_t* b) {
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    static std::uint32_t LoadWord(const std::uint8_t* b) {
        // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }

    std::span<const std::uint8_t> m_image;
    std::size_t m_at = 0;
};

class ImageWriter {
public:
    explicit ImageWriter(std::size_t size) { m_image.reserve(size); }

    void Word(std::uint32_t w) {
        // Lowest byte first, so 0x3489DFEE goes out as EE DF 89 34.
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(w >> shift));
    }
    void Half(std::uint16_t h) {
        Byte(static_cast<std::uint8_t>(h));
        Byte(static_cast<std::uint8_t>(h >> 8));
    }
    void Byte(std::uint8_t b) { m_image.push_back(b); }

    // Moves the bytes out, so it is the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(m_image); }

private:
    std::vector<std::uint8_t> m_image;
};

}  // namespace

void ParseSettingsImage(std::span<const std::uint8_t> image, SettingsSink& sink) {
    ImageReader reader(image);
    if (reader.Word() != kSettingsMagic) throw SettingsFileError::Unsupported();
    if (reader.Word() != kSettingsVersion) throw SettingsFileError::Unsupported();
    sink.IncludeDaysOff(reader.Word());

    const std::uint32_t weekdays = reader.Word();
    // The count is read before the sink is told to start, so data that ends at the count leaves
    // the sink's earlier list alone.
    sink.BeginWeekdays();
    for (std::uint32_t i = 0; i < weekdays; ++i) sink.Weekday(reader.WeekdayRecord());

    const std::uint32_t holidays = reader.Word();
    sink.BeginHolidays();
    for (std::uint32_t i = 0; i < holidays; ++i) sink.Holiday(reader.HolidayRecord());
}

std::vector<std::uint8_t> BuildSettingsImage(const SettingsData& data) {
    const auto holidays = static_cast<std::uint32_t>(data.holidays.size());
    // The 20 bytes are five words: magic, version, the days-off word and the two counts. With two
    // holidays the image takes 20 + 7 * 8 + 2 * 18 = 112 bytes.
    ImageWriter out(20 + kWrittenWeekdayCount * kWeekdayRecordSize +
                    std::size_t{holidays} * kHolidayRecordSize);
    out.Word(kSettingsMagic);
    out.Word(kSettingsVersion);
    out.Word(data.bIncludeDaysOff);

    // The record's number comes from its position, whatever the entry says.
    out.Word(kWrittenWeekdayCount);
    for (std::uint32_t i = 0; i < kWrittenWeekdayCount; ++i) {
        const bool checked = i < data.weekdays.size() && data.weekdays[i].bChecked != 0;
        out.Word(i + 1);
        for (std::uint8_t b :
             {std::uint8_t{checked}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) {
            out.Byte(b);
        }
    }

    out.Word(holidays);
    for (const HolidayEntry& holiday : data.holidays) {
        const SYSTEMTIME st =
            HolidayRecordDate(DateValue::Now().Year(), holiday.date.wMonth, holiday.date.wDay);
        for (std::uint16_t h : {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute,
                                st.wSecond, st.wMilliseconds}) {
            out.Half(h);
        }
        // Any nonzero check byte becomes 1; the zero after it fills the record up to its 18 bytes.
        out.Byte(holiday.bChecked != 0 ? 1 : 0);
        out.Byte(0);
    }
    return out.Take();
}

SYSTEMTIME HolidayRecordDate(std::int32_t year, std::uint16_t month, std::uint16_t day) {
    // Leap years are never more than eight years apart, so the nearest one is near; on a tie
    // the earlier year wins.
    for (std::int32_t distance = 0; distance <= 8; ++distance) {
        // For 29 February and 2026, distances 0 and 1 find nothing, and distance 2 tries 2024
        // before 2028, so 2024 is stored. At distance 0 both candidates are the same year.
        for (const std::int32_t y : {year - distance, year + distance}) {
            SYSTEMTIME st;
            if (DateValue::FromParts(y, month, day, 0, 0, 0).ToSystemTime(st)) return st;
        }
    }
    // Reached for a day such as 31 February, which fails in every year tried.
    SYSTEMTIME st;
    st.wYear = static_cast<std::uint16_t>(year);
    st.wMonth = month;
    st.wDay = day;
    return st;
}
