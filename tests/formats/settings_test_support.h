// Shared helpers of the settings tests: a scratch folder that is the current directory for
// the test, a pinned clock, plaintext images made byte by byte, and raw file access.
#pragma once

#include <gtest/gtest.h>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_time.h"
#include "formats/settings_file.h"
#include "tests/moment.h"

using Bytes = std::vector<std::uint8_t>;

// Another key than the configured one, for files that must not read.
inline constexpr SettingsKey kOtherKey{0x01, 0x02, 0x03, 0x04};


// Runs each test in a fresh folder as the current directory, with the clock pinned to
// 15 June 2012 10:30 until a test pins it elsewhere.
class InScratchFolder : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path Folder() const { return m_folder; }
    static void PinClock(int year, int month = 6, int day = 15);

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};

// A plaintext image written field by field, little-endian.
class Image {
public:
    Image& Word(std::uint32_t w);
    Image& Header(std::uint32_t includeDaysOff = 0);  // magic, version, include-days-off
    Image& Weekday(std::uint32_t number, std::uint8_t checked);
    Image& Holiday(const SYSTEMTIME& date, std::uint8_t checked);
    Image& Raw(std::initializer_list<std::uint8_t> bytes);
    Bytes Take() const { return m_bytes; }

private:
    Bytes m_bytes;
};

Bytes Enciphered(Bytes plain, const SettingsKey& key = kSettingsKey);
Bytes Deciphered(Bytes cipher, const SettingsKey& key = kSettingsKey);

void WriteRaw(const std::filesystem::path& file, const Bytes& bytes);
Bytes ReadRaw(const std::filesystem::path& file);

// Names of everything in a folder, sorted: shows leftover temporary files.
std::vector<std::string> FolderContents(const std::filesystem::path& folder);

// A run of the lomaris-settings tool: its exit status (-1 when it crashed) and what it wrote.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};
ToolRun Tool(const QStringList& arguments, const std::string& input = {});
