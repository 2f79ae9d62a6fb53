// A save that fails half-way must leave the previous settings file exactly as it was. The
// failure is real: a child process writes under a file-size limit, which any user may set.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "formats/production_calendar_file.h"
#include "formats/production_calendar_store.h"
#include "formats/settings_file.h"
#include "settings_test_support.h"

namespace {

enum ChildResult { kThrewExpected = 10, kThrewOther = 11, kReturned = 12, kSetupFailed = 13 };

// Runs `write` in a child limited to `limit` bytes per file; the child's exit status says
// what it did: threw a SettingsFileError that `expected` accepts, another one, or returned.
int WriteUnderSizeLimit(const std::function<void()>& write, rlim_t limit,
                        const std::function<bool(const std::u16string&)>& expected) {
    const pid_t child = fork();
    if (child == 0) {
        // Past the limit a write fails with an error instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(kSetupFailed);
        try {
            write();
        } catch (const SettingsFileError& error) {
            _exit(expected(error.Text()) ? kThrewExpected : kThrewOther);
        }
        _exit(kReturned);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Saves `data` so; the error must be `expected`.
int SaveUnderSizeLimit(const SettingsData& data, rlim_t limit, const std::u16string& expected) {
    return WriteUnderSizeLimit([&] { WriteSettingsFile(data); }, limit,
                               [&](const std::u16string& text) { return text == expected; });
}

SettingsData Holidays(int count) {
    SettingsData data;
    data.weekdays = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}};
    for (int i = 0; i < count; ++i) data.holidays.push_back({Moment(2012, 1, i % 28 + 1), 1});
    return data;
}

std::u16string InFolder(const std::filesystem::path& folder, std::u16string_view pattern) {
    std::u16string text(pattern);
    text.replace(text.find(u"%1"), 2, (folder / "calc.cfg").u16string());
    return text;
}

struct Limit {
    const char* name;
    rlim_t bytes;
    std::u16string_view error;
};

class FailingWrite : public InScratchFolder, public testing::WithParamInterface<Limit> {};

TEST_P(FailingWrite, LeavesThePreviousFileIntact) {
    const auto [name, limit, pattern] = GetParam();
    ASSERT_TRUE(WriteSettingsFile(Holidays(1)));
    const Bytes before = ReadRaw("calc.cfg");

    EXPECT_EQ(SaveUnderSizeLimit(Holidays(5), limit, InFolder(Folder(), pattern)), kThrewExpected);
    EXPECT_EQ(ReadRaw("calc.cfg"), before);
    EXPECT_EQ(FolderContents(Folder()), std::vector<std::string>{"calc.cfg"});
}

INSTANTIATE_TEST_SUITE_P(Limits, FailingWrite,
                         testing::Values(
                             // Part of the data fits: the write stores fewer bytes than asked.
                             Limit{"PartFits", 100, u"Disk full while accessing %1."},
                             // Nothing fits: the system refuses the write.
                             Limit{"NothingFits", 0, u"An error occurred while writing %1."}),
                         [](const testing::TestParamInfo<Limit>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FailingWrite, ChildWithoutLimitSaves) {
    ASSERT_TRUE(WriteSettingsFile(Holidays(1)));
    EXPECT_EQ(SaveUnderSizeLimit(Holidays(5), RLIM_INFINITY, u""), kReturned);
    SettingsData read;
    ASSERT_TRUE(ReadSettingsFile(read));
    EXPECT_EQ(read.holidays.size(), 5u);
}

// Imported production calendar years are written the same way: a year that does not fit
// leaves every stored year as it was, the ones the same import wrote before it included.
TEST_F(FailingWrite, ProductionYearsThatDoNotFitLeaveTheStoredOnes) {
    const std::filesystem::path csv = std::filesystem::path(LOMARIS_SETTINGS_TEST_DATA) / "calendar-2024-2025.csv";
    const std::vector<ProductionYear> years = ReadProductionCalendarFile(csv);
    ProductionYear old2024 = years[0];
    old2024.days.resize(3);
    ASSERT_FALSE(StoreProductionYears(Folder(), {old2024}));
    const auto folder = Folder() / kProductionCalendarFolderName;
    const Bytes before = ReadRaw(folder / "2024.xml");
    // The short old year fits, the full new ones do not.
    const auto limit = static_cast<rlim_t>(before.size() + 16);

    // The failure worded as the settings' own would be.
    const auto store = [&] {
        if (const auto failure = StoreProductionYears(Folder(), years))
            throw SettingsFileError::WriteFailed(*failure);
    };
    EXPECT_EQ(WriteUnderSizeLimit(store, limit,
                                  [](const std::u16string& text) {
                                      return text.starts_with(u"Disk full while accessing ");
                                  }),
              kThrewExpected);
    EXPECT_EQ(ReadRaw(folder / "2024.xml"), before);
    EXPECT_EQ(FolderContents(folder), std::vector<std::string>{"2024.xml"});
}

}  // namespace
