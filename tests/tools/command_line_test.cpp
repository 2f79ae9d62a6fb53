// The one reading of the tools' command lines: what it takes an option, a value and an
// argument to be, the mistakes it gives back, and the list of options in a usage.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/command_line.h"

namespace {

constexpr CommandLineOption kOptions[] = {
    {"--dir", "DIR", "the folder"},
    {"--year", "YYYY", "the year"},
    {"--years", nullptr, "a row per year"},
    {"--key", "HEX8", "the key", true},
};
// As lomaris-plan reads its line: options only.
constexpr CommandLineSyntax kOptionsOnly{kOptions};
// As lomaris-schedule reads its line: one table, which may be "-" or follow "--".
constexpr CommandLineSyntax kOneTable{kOptions, 1, true, true};

// What was read, in one line: "--dir=a --years 'plan.csv' help", the mistake last.
std::string Described(const CommandLine& line) {
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    for (const GivenOption& given : line.options)
        add(std::string(given.name) + (given.value.empty() ? "" : "=" + given.value));
    for (const std::string& argument : line.arguments) add("'" + argument + "'");
    if (line.help) add("help");
    if (line.failure) {
        switch (line.failure->mistake) {
            case CommandLineMistake::unknownOption: add("unknown:"); break;
            case CommandLineMistake::missingValue: add("no value:"); break;
            case CommandLineMistake::repeatedOption: add("repeated:"); break;
            case CommandLineMistake::strayArgument: add("stray:"); break;
        }
        add(line.failure->argument);
    }
    return text;
}

struct Reading {
    const char* name;
    const CommandLineSyntax& syntax;
    std::vector<std::string> arguments;
    const char* read;  // as Described() says it
};

TEST(CommandLine, ReadsOptionsValuesAndArgumentsAndTheFirstMistake) {
    const Reading readings[] = {
        {"a value is the next argument",
         kOptionsOnly,
         {"--dir", "a", "--year", "2025"},
         "--dir=a --year=2025"},
        {"a switch takes none", kOptionsOnly, {"--years", "--dir", "a"}, "--years --dir=a"},
        {"a value may look like an option", kOptionsOnly, {"--dir", "--year"}, "--dir=--year"},
        {"given again, both in order",
         kOptionsOnly,
         {"--dir", "a", "--dir", "b"},
         "--dir=a --dir=b"},
        {"given again, declared once",
         kOptionsOnly,
         {"--key", "1", "--key", "2"},
         "--key=1 repeated: --key"},
        {"unknown, after what was read",
         kOptionsOnly,
         {"--dir", "a", "--week", "1"},
         "--dir=a unknown: --week"},
        {"no value joined by '='", kOptionsOnly, {"--dir=a"}, "unknown: --dir=a"},
        {"no bundled short options", kOptionsOnly, {"-hv"}, "unknown: -hv"},
        {"a value missing at the end",
         kOptionsOnly,
         {"--years", "--dir"},
         "--years no value: --dir"},
        {"an argument where none is taken", kOptionsOnly, {"leaves.csv"}, "stray: leaves.csv"},
        {"'-' where it is no argument", kOptionsOnly, {"-"}, "unknown: -"},
        {"'--' where it ends nothing", kOptionsOnly, {"--", "x"}, "unknown: --"},
        {"help ends the reading", kOptionsOnly, {"--dir", "a", "--help", "--week"}, "--dir=a help"},
        {"-h is help", kOptionsOnly, {"-h"}, "help"},
        {"a mistake before help", kOptionsOnly, {"--week", "--help"}, "unknown: --week"},
        {"the table among options",
         kOneTable,
         {"--dir", "a", "plan.csv", "--years"},
         "--dir=a --years 'plan.csv'"},
        {"a second table",
         kOneTable,
         {"a.csv", "--dir", "d", "b.csv"},
         "--dir=d 'a.csv' stray: b.csv"},
        {"'-' a table", kOneTable, {"-"}, "'-'"},
        {"an empty name a table", kOneTable, {""}, "''"},
        {"after '--' an option's name",
         kOneTable,
         {"--dir", "d", "--", "--help"},
         "--dir=d '--help'"},
        {"'--' ends options once", kOneTable, {"--", "--", "x"}, "'--' stray: x"},
    };
    for (const Reading& reading : readings) {
        SCOPED_TRACE(reading.name);
        EXPECT_EQ(Described(ReadCommandLine(reading.syntax, reading.arguments)), reading.read);
    }
}

// One entry an option, or a group of options with the same text; the texts in one column,
// wrapped within 88 characters; an entry too wide for the column has its text below it.
TEST(CommandLine, ListsTheOptionsForTheUsage) {
    static constexpr char kPeriod[] = "the first and the last start day";
    static constexpr char kAsAbove[] = "as for a plan";
    constexpr CommandLineOption kListed[] = {
        {"--from", "DATE", kPeriod},
        {"--to", "DATE", kPeriod},
        {"--years", nullptr,
         "one row per person and working year instead, with the days earned, used and left in "
         "each working year"},
        {"--columns", nullptr, "person,personnel_number,working_year,\nfirst_day,last_day"},
        {"--dir", "DIR", kAsAbove},
        {"--production-calendar", "on|off", kAsAbove},
        {"--include-days-off", "0|1", kAsAbove},
    };
    EXPECT_EQ(OptionsUsage(kListed),
              "  --from DATE, --to DATE  the first and the last start day\n"
              "  --years                 one row per person and working year instead, with the "
              "days\n"
              "                          earned, used and left in each working year\n"
              "  --columns               person,personnel_number,working_year,\n"
              "                          first_day,last_day\n"
              "  --dir DIR, --production-calendar on|off, --include-days-off 0|1\n"
              "                          as for a plan\n");
}

// The column is as wide as the shown names in characters, not bytes; value names and texts
// are shown as the tool's translation gives them.
TEST(CommandLine, ListsOptionsInTheirShownWords) {
    constexpr CommandLineOption kListed[] = {
        {"--dir", "ПАПКА", "папка с calc.cfg"},
        {"--year", "ГГГГ", "год графика"},
    };
    EXPECT_EQ(OptionsUsage(kListed),
              "  --dir ПАПКА  папка с calc.cfg\n"
              "  --year ГГГГ  год графика\n");

    const std::map<std::string, std::string> english = {{"ПАПКА", "FOLDER"},
                                                        {"папка с calc.cfg", "the folder"}};
    const auto shown = [&english](const char* text) {
        const auto found = english.find(text);
        return found == english.end() ? std::string(text) : found->second;
    };
    EXPECT_EQ(OptionsUsage(kListed, shown),
              "  --dir FOLDER  the folder\n"
              "  --year ГГГГ   год графика\n");
}

}  // namespace
