// The build step that compiles the shipped production calendars into the program: what it
// makes of good files, and that a file it cannot take fails the build instead of leaving a
// year out unseen.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "settings_test_support.h"

namespace {

const std::filesystem::path kShippedFolder = LOMARIS_PRODUCTION_CALENDAR_DIR;
const std::filesystem::path kFixtures = LOMARIS_SETTINGS_TEST_DATA;

struct CompilerRun {
    int status;
    std::string err;
};

CompilerRun Compile(const std::filesystem::path& output,
                    const std::vector<std::filesystem::path>& inputs) {
    QStringList arguments{QString::fromStdString(output.string())};
    for (const auto& input : inputs) arguments << QString::fromStdString(input.string());
    QProcess compiler;
    compiler.start(QString::fromUtf8(LOMARIS_SHIPPED_YEARS_COMPILER), arguments);
    EXPECT_TRUE(compiler.waitForFinished(30000));
    return {compiler.exitStatus() == QProcess::NormalExit ? compiler.exitCode() : -1,
            compiler.readAllStandardError().toStdString()};
}

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedYearsCompiler : public InScratchFolder {};

TEST_F(ShippedYearsCompiler, TablesEveryYearOfItsFilesInOrderWhateverTheirLayout) {
    // A CSV of two years and an XML year, given out of order.
    const CompilerRun run = Compile(
        "table.cpp", {kFixtures / "calendar-2027.xml", kFixtures / "calendar-2024-2025.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string table = Contents("table.cpp");
    const auto at2024 = table.find("{2024, 0, ");
    const auto at2025 = table.find("{2025, ");
    const auto at2027 = table.find("{2027, ");
    ASSERT_NE(at2024, std::string::npos) << table;
    ASSERT_NE(at2025, std::string::npos) << table;
    ASSERT_NE(at2027, std::string::npos) << table;
    EXPECT_LT(at2024, at2025);
    EXPECT_LT(at2025, at2027);
}

// A file given after a shipped year; `contents` is written into it unless the file is to be
// missing.
struct Refused {
    const char* name;
    const char* file;
    std::optional<std::string> contents;
    const char* says;  // in the message
};

void PrintTo(const Refused& c, std::ostream* out) {
    *out << c.name;
}

class ShippedYearsCompilerRefuses : public InScratchFolder,
                                    public testing::WithParamInterface<Refused> {};

TEST_P(ShippedYearsCompilerRefuses, AFileItCannotTakeAndWritesNothing) {
    const Refused& c = GetParam();
    if (c.contents) std::ofstream(c.file) << *c.contents;
    const CompilerRun run = Compile("table.cpp", {kShippedFolder / "2024.xml", c.file});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists("table.cpp"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShippedYearsCompilerRefuses,
    testing::Values(
        Refused{"Damaged", "2025.xml", "<calendar year=\"2025\"><days><day d=\"13.01\" t=\"1\"/>",
                "2025.xml"},
        Refused{"Missing", "none.xml", std::nullopt, "none.xml"},
        Refused{"ASecondCopyOfAYear", "copy.xml",
                "<calendar year=\"2024\"><days><day d=\"01.01\" t=\"1\"/></days></calendar>",
                "the year 2024 is shipped twice"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

}  // namespace
