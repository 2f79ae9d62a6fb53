// The readable form of the settings and the command-line tool that uses it.
#include "tools/settings_text.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fstream>
#include <sstream>

#include "settings_test_support.h"

namespace {

// Binary mode keeps line ends as they are stored, so that comparisons are byte for byte. A file
// that does not open reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The temporary stream is closed at the end of the statement, so a tool started next finds the
// whole text on disk.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Read during static initialization, before a fixture changes the current directory.
const std::string kShippedText = ReadText(LOMARIS_DEFAULT_SETTINGS_TEXT);

// Parsing and printing must give back the same bytes, which ties the shipped text to the printer's
// spacing, order and line ends. The tool tests below rely on this when they compare printed output
// with the text.
TEST(SettingsText, ShippedTextIsInTheToolsOwnForm) {
    EXPECT_EQ(SettingsToText(SettingsFromText(kShippedText)), kShippedText);
}

TEST(SettingsText, DescribesEverySetting) {
    // The input mixes what the parser has to tolerate: a trailing comment, a CRLF line end, an
    // empty line, a leading space, a lower-case day name and weekdays out of order.
    const SettingsData data = SettingsFromText(
        "include-days-off yes   # comment\r\n"
        "\n"
        "weekday saturday off\n weekday Sunday off\nweekday Monday working\n"
        "weekday Tuesday working\nweekday Wednesday off\nweekday Thursday working\n"
        "weekday Friday working\n"
        "holiday 29.02 in-force\nholiday 31.12 ignored\nholiday 29.02 ignored\n");
    EXPECT_EQ(data.bIncludeDaysOff, 1u);
    // Entries come out by weekday number, with Sunday as 1, and the flag is 1 for a day off.
    // Saturday, written first, therefore ends up last as {7, 1}.
    EXPECT_EQ(data.weekdays,
              (std::vector<WeekdayEntry>{{1, 1}, {2, 0}, {3, 0}, {4, 1}, {5, 0}, {6, 0}, {7, 1}}));
    // The second 29.02 is kept as an entry of its own, so repeated dates are not merged. 29
    // February is accepted because the text gives no year.
    ASSERT_EQ(data.holidays.size(), 3u);
    EXPECT_EQ(data.holidays[0].date.wDay, 29);
    EXPECT_EQ(data.holidays[0].date.wMonth, 2);
    EXPECT_EQ(data.holidays[0].bChecked, 1);
    EXPECT_EQ(data.holidays[1].date.wMonth, 12);
    EXPECT_EQ(data.holidays[1].bChecked, 0);
}

struct BadText {
    std::string text;
    // Counted from 1; 0 stands for a setting that is missing altogether, where no single line is
    // to blame.
    int line;
    std::string says;
};

class BadSettingsText : public testing::TestWithParam<BadText> {};

TEST_P(BadSettingsText, IsRejectedWithItsLine) {
    const BadText& bad = GetParam();
    try {
        SettingsFromText(bad.text);
        FAIL() << "accepted:\n" << bad.text;
    } catch (const SettingsTextError& error) {
        EXPECT_EQ(error.Line(), bad.line);
        EXPECT_NE(std::string(error.what()).find(bad.says), std::string::npos) << error.what();
    }
}

// Seven lines long: after one include-days-off line and this week, the next line is number 9, as
// the cases below expect.
const std::string kWeek =
    "weekday Sunday off\nweekday Monday working\nweekday Tuesday working\n"
    "weekday Wednesday working\nweekday Thursday working\nweekday Friday working\n"
    "weekday Saturday off\n";

// Dates need two digits for day and month, so 1.1 fails on its form while 31.04 fails as a day
// that no year has. A repeated include-days-off is reported at the second line, with the first
// named in the message. For an incomplete week the message names Monday, the first absent day
// after Sunday.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadSettingsText,
    testing::Values(
        BadText{"include-days-off no\n" + kWeek + "holiday 31.04 in-force\n", 9, "'31.04'"},
        BadText{"include-days-off no\n" + kWeek + "holiday 30.02 in-force\n", 9, "'30.02'"},
        BadText{"include-days-off no\n" + kWeek + "holiday 1.1 in-force\n", 9, "DD.MM"},
        BadText{"include-days-off no\n" + kWeek + "holiday 01.13 in-force\n", 9, "'01.13'"},
        BadText{"include-days-off no\n" + kWeek + "holiday 01.01 yes\n", 9, "'in-force'"},
        BadText{"include-days-off no\n" + kWeek + "holiday 01.01\n", 9, "expected"},
        BadText{"include-days-off maybe\n" + kWeek, 1, "'yes' or 'no'"},
        BadText{"include-days-off\n" + kWeek, 1, "expected 'include-days-off yes|no'"},
        BadText{"include-days-off no\nweekday Sunday\n", 2, "expected 'weekday NAME off|working'"},
        BadText{"include-days-off no\ninclude-days-off yes\n" + kWeek, 2, "line 1"},
        BadText{"include-days-off no\nweekday Funday off\n", 2, "'Funday'"},
        BadText{"include-days-off no\nweekday 9 off\n", 2, "not a weekday"},
        BadText{"include-days-off no\n" + kWeek + "weekday Monday off\n", 9, "already"},
        BadText{"include-days-off no\nholidays 01.01 in-force\n", 2, "unknown setting"},
        BadText{kWeek, 0, "include-days-off line is missing"},
        BadText{"include-days-off no\nweekday Sunday off\n", 0, "Monday is missing"},
        BadText{"", 0, "missing"}));

class SettingsTool : public InScratchFolder {};

TEST_F(SettingsTool, BuildsAFileThatPrintsAsTheSameText) {
    ASSERT_EQ(Tool({"build", LOMARIS_DEFAULT_SETTINGS_TEXT, "calc.cfg"}).status, 0);
    const ToolRun print = Tool({"print", "calc.cfg"});
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(print.out, kShippedText);

    // The file was written by the tool's process and is read here directly, which shows that the
    // tool's default key is the configured one.
    SettingsData read;
    ASSERT_TRUE(ReadSettingsFile(read));  // with the configured key
    EXPECT_EQ(read.holidays.size(), 14u);
}

// Holds the shipped binary file and the shipped text together: a change to the settings in one of
// them has to be made in the other too.
TEST_F(SettingsTool, ShippedFilePrintsAsTheShippedText) {
    const ToolRun print = Tool({"print", LOMARIS_DEFAULT_SETTINGS_FILE});
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(print.out, kShippedText);
}

TEST_F(SettingsTool, UnusualFilePrintsWithNotesAndDoesNotBuildBack) {
    // The image is 12 bytes of header, a weekday count of 2 with two 8-byte records, then a
    // holiday count of 1 with one 18-byte record: 54 bytes. Each part is readable but has
    // something the text form cannot express, such as a flag of 2, weekday 12 or 31 April.
    WriteRaw("calc.cfg", Enciphered(Image()
                                        .Header(2)
                                        .Word(2)
                                        .Weekday(3, 1)
                                        .Weekday(12, 0)
                                        .Word(1)
                                        .Holiday(Moment(2009, 4, 31), 1)
                                        .Take()));
    const ToolRun print = Tool({"print", "calc.cfg"});
    ASSERT_EQ(print.status, 0) << print.err;
    EXPECT_NE(print.out.find("include-days-off yes  # stored as 2\n"), std::string::npos);
    EXPECT_NE(print.out.find("# The file holds 2 weekday records"), std::string::npos);
    EXPECT_NE(print.out.find("weekday Tuesday off\nweekday 12 working  # not a weekday number\n"),
              std::string::npos);
    // The setting itself carries only day and month; the stored year survives just in the note.
    EXPECT_NE(print.out.find("holiday 31.04 in-force  # stored as 31.04.2009, not a real date"),
              std::string::npos);

    WriteText("printed.txt", print.out);
    // Notes are comments to the parser, but weekday 12 and 31.04 are still refused as settings, so
    // printing such a file loses nothing silently on the way back.
    const ToolRun build = Tool({"build", "printed.txt", "again.cfg"});
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find("line "), std::string::npos) << build.err;
    // A refused build must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists("again.cfg"));
}

struct Failure {
    QStringList arguments;
    // 1 when a file or its contents are at fault, 2 when the command line is.
    int status;
    std::string says;
};

class SettingsToolFailure : public InScratchFolder, public testing::WithParamInterface<Failure> {};

TEST_P(SettingsToolFailure, ExplainsAndExitsNonZero) {
    // Every case gets the same set of files, so that a run fails for the reason its arguments name
    // and not because some other file is absent.
    WriteText("good.txt", kShippedText);
    WriteText("bad.txt", "include-days-off no\nweekday Sunday of\n");
    // Only the 12 header bytes, so the file ends where the weekday count should begin.
    WriteRaw("cut.cfg", Enciphered(Image().Header(0).Take()));
    std::filesystem::create_directory("folder");
    ASSERT_EQ(Tool({"build", "good.txt", "calc.cfg"}).status, 0);

    const Failure& f = GetParam();
    const ToolRun run = Tool(f.arguments);
    EXPECT_EQ(run.status, f.status);
    EXPECT_NE(run.err.find(f.says), std::string::npos) << run.err;
    // Errors go to standard error alone; a failed print must not put partial settings on standard
    // output.
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// The key 01020304 is well formed but differs from the one calc.cfg was built with, while 12345 is
// refused for its length before a file matters. The name 'folder' is a directory, so it cannot be
// opened as an output file.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SettingsToolFailure,
    testing::Values(Failure{{"print", "missing.cfg"}, 1, "cannot open 'missing.cfg'"},
                    Failure{{"--key", "01020304", "print", "calc.cfg"}, 1, "another key"},
                    Failure{{"print", "cut.cfg"}, 1, "past its end"},
                    Failure{{"build", "bad.txt", "out.cfg"},
                            1,
                            "'bad.txt', line 2: expected 'off' or 'working'"},
                    Failure{{"build", "missing.txt", "out.cfg"}, 1, "cannot open 'missing.txt'"},
                    Failure{{"build", "good.txt", "folder"}, 1, "cannot create 'folder'"},
                    Failure{{"--key", "12345", "print", "calc.cfg"}, 2, "8 hex digits"},
                    Failure{{"print"}, 2, "usage:"}, Failure{{}, 2, "usage:"}));

TEST_F(SettingsTool, KeyOptionWritesUnderAnotherKey) {
    // The name '-' makes the tool take the text from standard input.
    ASSERT_EQ(Tool({"--key", "01020304", "build", "-", "calc.cfg"}, kShippedText).status, 0);
    SettingsData read;
    EXPECT_THROW(ReadSettingsFile(read), SettingsFileError);
    // kOtherKey holds the same four bytes as the option's hex digits. The object is reused after
    // the failed read, so this read must also replace anything left in it.
    ASSERT_TRUE(ReadSettingsFile("calc.cfg", read, kOtherKey));
    EXPECT_EQ(SettingsToText(read), kShippedText);
}

}  // namespace
