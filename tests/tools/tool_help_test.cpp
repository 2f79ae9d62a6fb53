// --help of every tool, run as a user runs it: the usage on standard output with each of the
// tool's options listed, exit status 0; and the same usage on standard error after the
// message when the line is wrong, exit status 2.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

ToolRun RunTool(const char* program, const std::vector<std::string>& arguments) {
    QTemporaryDir scratch;
    QProcess process;
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "C.UTF-8");
    environment.remove("LC_ALL");
    environment.remove("LANGUAGE");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch.path());
    process.start(QString::fromUtf8(program), list);
    process.closeWriteChannel();
    ToolRun run;
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << program << " did not finish";
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Tool {
    const char* name;
    const char* program;
    std::vector<std::string> command;  // before the options: "best"
    const char* usageStart;
    // Each option's entry as the list begins it.
    std::vector<std::string> entries;
    std::vector<std::string> wrong;  // a line with a mistake
    std::string said;                // on standard error before the usage
};

const Tool kTools[] = {
    {"plan",
     LOMARIS_PLAN_TOOL,
     {},
     "usage: lomaris-plan ",
     {"--dir DIR ", "--production-calendar on|off ", "--include-days-off 0|1 "},
     {"--week"},
     "lomaris-plan: unknown argument '--week'\n"},
    {"best",
     LOMARIS_PLAN_TOOL,
     {"best"},
     "usage: lomaris-plan best ",
     {"--days N ", "--year YYYY ", "--from DATE, --to DATE ", "--parts 14,7,7 ", "--top K ",
      "--dir DIR, --production-calendar on|off, --include-days-off 0|1"},
     {"--days"},
     "lomaris-plan best: --days needs a value\n"},
    {"balance",
     LOMARIS_PLAN_TOOL,
     {"balance"},
     "usage: lomaris-plan balance ",
     {"--on DATE ", "--leaving DATE ", "--years ",
      "--dir DIR, --production-calendar on|off, --include-days-off 0|1"},
     {"a.csv", "b.csv"},
     "lomaris-plan balance: one table only, not also 'b.csv'\n"},
    {"schedule",
     LOMARIS_SCHEDULE_RUNNER,
     {},
     "Использование:\n  lomaris-schedule ",
     {"--xlsx ГРАФИК.xlsx ", "--pdf ГРАФИК.pdf ", "--dir ПАПКА ", "--year ГГГГ ", "--max-away N "},
     {"--width", "3"},
     "lomaris-schedule: неизвестный параметр «--width»\n"},
    {"settings",
     LOMARIS_SETTINGS_TOOL,
     {},
     "usage: lomaris-settings ",
     {"--key HEX8 ", "--dir DIR "},
     {"print", "a.cfg", "b.cfg"},
     ""},
};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(ToolHelp, PrintsTheUsageWithEveryOptionAndExitsWithZero) {
    for (const Tool& tool : kTools) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(std::string(tool.name) + " " + help);
            const ToolRun run = RunTool(tool.program, Joined(tool.command, {help}));
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_TRUE(run.out.starts_with(tool.usageStart)) << run.out;
            const std::vector<std::string> lines = Lines(run.out);
            for (const std::string& entry : tool.entries) {
                const bool listed = std::any_of(
                    lines.begin(), lines.end(),
                    [&entry](const std::string& line) { return line.starts_with("  " + entry); });
                EXPECT_TRUE(listed) << entry << " is not listed in\n" << run.out;
            }
        }
    }
}

// The usage a mistake is told with is the one --help prints, where each tool has always put
// it: after the message, on standard error.
TEST(ToolHelp, AWrongLineIsToldWithTheSameUsage) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        const ToolRun help = RunTool(tool.program, Joined(tool.command, {"--help"}));
        const ToolRun wrong = RunTool(tool.program, Joined(tool.command, tool.wrong));
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_EQ(wrong.err, tool.said + help.out);
    }
}

// What stands before --help is read as usual: a wrong value there is told, not the usage.
TEST(ToolHelp, AWrongValueBeforeHelpIsTold) {
    const ToolRun run = RunTool(LOMARIS_PLAN_TOOL, {"best", "--top", "ten", "--help"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("lomaris-plan best: --top takes a whole number, not 'ten'\n"))
        << run.err;
    const ToolRun after = RunTool(LOMARIS_PLAN_TOOL, {"best", "--help", "--top", "ten"});
    EXPECT_EQ(after.status, 0);
    EXPECT_TRUE(after.out.starts_with("usage: lomaris-plan best ")) << after.out;
}

}  // namespace
