// Fuzzes the reading of settings files (libFuzzer). Each input is the plaintext of a
// calc.cfg: the harness enciphers it with the configured key and stores it, so that both
// readers take their real path (file, decipher, parse). A file that reads must load into the
// window as the same settings and survive a save and a second read; anything else is a crash.
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/leave_calculator.h"
#include "platform/local_services.h"
#include "formats/blowfish_cipher.h"
#include "formats/settings_file.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Store(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image(data, data + size);
    BlowfishCipher cipher;
    cipher.Initialize();
    BlowfishCipher::SetKey(kSettingsKey.data(), 4);
    cipher.Encipher(image.data(), static_cast<std::uint32_t>(image.size()));
    std::ofstream out(kSettingsFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(size));
}

// The window's view of settings that ReadSettingsFile returned.
void CheckLoaded(const SettingsData& read, const LeaveCalculator& window) {
    Check(window.m_bIncludeDaysOff == read.bIncludeDaysOff);
    std::vector<std::uint32_t> weekend;
    for (const WeekdayEntry& e : read.weekdays) {
        if (e.bChecked != 0) weekend.push_back(e.nWeekday);
    }
    Check(window.m_calendar.WeekendDays() == weekend);
    std::size_t inForce = 0;
    for (const HolidayEntry& e : read.holidays) inForce += e.bChecked != 0;
    Check(window.m_calendar.Holidays().size() == inForce);
}

// Saving what was read and reading it again keeps every setting that a save keeps.
void CheckSavedAgain(const SettingsData& read) {
    Check(WriteSettingsFile(read));
    SettingsData again;
    Check(ReadSettingsFile(again));
    Check(again.bIncludeDaysOff == read.bIncludeDaysOff);
    Check(again.weekdays.size() == 7);
    for (std::uint32_t i = 0; i < 7; ++i) {
        const bool checked = i < read.weekdays.size() && read.weekdays[i].bChecked != 0;
        Check(again.weekdays[i].nWeekday == i + 1 && again.weekdays[i].bChecked == checked);
    }
    Check(again.holidays.size() == read.holidays.size());
    for (std::size_t i = 0; i < read.holidays.size(); ++i) {
        Check(again.holidays[i].date.wMonth == read.holidays[i].date.wMonth);
        Check(again.holidays[i].date.wDay == read.holidays[i].date.wDay);
        Check(again.holidays[i].bChecked == (read.holidays[i].bChecked != 0));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A scratch folder as the current directory, left behind for the run's lifetime.
    static QTemporaryDir scratch;
    if (!scratch.isValid()) std::abort();
    std::filesystem::current_path(scratch.path().toStdString());
    SYSTEMTIME now;
    now.wYear = 2013;  // not a leap year: 29 February takes its special path
    now.wMonth = 6;
    now.wDay = 15;
    platform::PinLocalClock(now);
    platform::UseSystemLocalServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Store(data, size);

    SettingsData read;
    bool whole = false;
    try {
        whole = ReadSettingsFile(read);
        Check(whole);
    } catch (const SettingsFileError&) {
    }

    LeaveCalculator window;
    bool loaded = false;
    try {
        window.LoadSettings();
        loaded = true;
    } catch (const SettingsFileError&) {
    }
    Check(loaded == whole);  // both readers agree on what reads

    if (whole) {
        CheckLoaded(read, window);
        CheckSavedAgain(read);
    }
    return 0;
}
