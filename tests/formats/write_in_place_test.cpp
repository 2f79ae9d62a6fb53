// Saving into a folder that takes no new file: the settings file there is rewritten in place
// when it may be changed, and stays exactly as it was in every other case. The folder and
// the file get real permissions; the save runs in a child process, as an ordinary user when
// the tests run as root (root may write anywhere), and under a file-size limit where a write
// must fail half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "formats/settings_file.h"
#include "settings_test_support.h"

namespace {

enum ChildResult { kSaved = 10, kNotSaved = 11, kThrewExpected = 12, kThrewOther = 13, kSetupFailed = 14 };

// The user an ordinary process runs as when the tests run as root.
constexpr uid_t kNobody = 65534;

SettingsData Holidays(int count) {
    SettingsData data;
    data.weekdays = {{1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}};
    for (int i = 0; i < count; ++i) data.holidays.push_back({Moment(2012, 1, i % 28 + 1), 1});
    return data;
}

// Saves `data` as `file` in a child; its exit status says what WriteSettingsFile did.
int SaveInChild(const std::filesystem::path& file, const SettingsData& data, rlim_t limit,
                const std::u16string& expected) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(kSetupFailed);
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(kSetupFailed);
        try {
            _exit(WriteSettingsFile(file, data) ? kSaved : kNotSaved);
        } catch (const SettingsFileError& error) {
            _exit(error.Text() == expected ? kThrewExpected : kThrewOther);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    const char* name;
    bool fileThere;
    mode_t fileMode;
    rlim_t limit;
    int result;
    std::u16string_view error;  // "%1": the file's full path
    int holidaysAfter;          // in the file afterwards; -1: no file
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SavingIntoAClosedFolder : public InScratchFolder, public testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        // Open again, so that the scratch folder can be removed.
        chmod(Folder().c_str(), 0700);
        InScratchFolder::TearDown();
    }
};

TEST_P(SavingIntoAClosedFolder, WritesInPlaceOnlyIntoAWritableFile) {
    const Case& c = GetParam();
    const std::filesystem::path file = Folder() / "calc.cfg";
    if (c.fileThere) {
        ASSERT_TRUE(WriteSettingsFile(file, Holidays(1)));
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    }
    const Bytes before = c.fileThere ? ReadRaw(file) : Bytes{};
    ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);

    std::u16string expected(c.error);
    if (const auto at = expected.find(u"%1"); at != std::u16string::npos) {
        expected.replace(at, 2, file.u16string());
    }
    EXPECT_EQ(SaveInChild(file, Holidays(5), c.limit, expected), c.result);

    ASSERT_EQ(chmod(Folder().c_str(), 0700), 0);
    if (c.holidaysAfter < 0) {
        EXPECT_TRUE(FolderContents(Folder()).empty());
        return;
    }
    EXPECT_EQ(FolderContents(Folder()), std::vector<std::string>{"calc.cfg"});
    if (c.result != kSaved) {
        EXPECT_EQ(ReadRaw(file), before);
    }
    SettingsData read;
    ASSERT_TRUE(ReadSettingsFile(file, read));
    EXPECT_EQ(read.holidays.size(), static_cast<std::size_t>(c.holidaysAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SavingIntoAClosedFolder,
    testing::Values(
        Case{"WritableFileIsRewritten", true, 0666, RLIM_INFINITY, kSaved, u"", 5},
        Case{"ReadOnlyFileStays", true, 0444, RLIM_INFINITY, kNotSaved, u"", 1},
        Case{"NoFileIsMade", false, 0, RLIM_INFINITY, kNotSaved, u"", -1},
        // Part of the new contents fits: the old ones are put back.
        Case{"HalfWrittenFileIsRestored", true, 0666, 100, kThrewExpected,
             u"Disk full while accessing %1.", 1},
        // Nothing fits: the file is never touched.
        Case{"RefusedWriteLeavesTheFile", true, 0666, 0, kThrewExpected,
             u"An error occurred while writing %1.", 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
