// lomaris-plan: plans a table of leaves (CSV on standard input) with the settings of a
// working folder and writes the plan (CSV on standard output). Exit status 0 when every row
// was planned, 1 when some rows could not be planned, 2 when nothing could be planned.
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "platform/local_services.h"
#include "tools/command_line.h"
#include "tools/lomaris_plan.h"
#include "tools/lomaris_plan_balance.h"
#include "tools/lomaris_plan_best.h"
#include "tools/lomaris_plan_options.h"
#include "tools/tool_version.h"

namespace {

constexpr int kSomeRowsFailed = 1;
constexpr int kNothingPlanned = 2;

constexpr CommandLineOption kOptions[] = {
    {"--dir", "DIR", "the folder whose calc.cfg is used (default: the current one)"},
    {"--production-calendar", "on|off",
     "use the production calendar (on) or not (off), whatever the folder's switch says"},
    {"--include-days-off", "0|1",
     "count days off towards a leave's length (1) or not (0), whatever calc.cfg says"},
};
// The table comes on standard input: the plan takes no argument but its options.
constexpr CommandLineSyntax kSyntax{kOptions};

constexpr std::string_view kUsageHead =
    "usage: lomaris-plan [--dir DIR] [--production-calendar on|off] [--include-days-off 0|1]\n"
    "                    < leaves.csv > plan.csv\n"
    "       lomaris-plan best --days N [--year YYYY | --from DATE --to DATE] [--parts 14,7,7]\n"
    "                    [--top K] [options as above] > best.csv   (lomaris-plan best --help)\n"
    "       lomaris-plan balance TABLE.csv [--on DATE | --leaving DATE] [--years]\n"
    "                    [options as above] > balance.csv   (lomaris-plan balance --help)\n"
    "\n"
    "  Reads a table of leaves (CSV with commas or semicolons, UTF-8 or Windows-1251) with\n"
    "  the columns first_day (YYYY-MM-DD or DD.MM.YYYY) and days, or the headings lomaris-\n"
    // untranslated: the headings as the tables have them, in an English usage text
    "  schedule reads for them (\"Дата начала\", \"Количество дней\"), and writes it back in\n"
    "  the same form with days, last_day, last_working_day, first_working_day, notes and\n"
    "  error filled in, worked out as the leave planner's window does with the pin pressed;\n"
    "  each row's dates in the form of its first day.\n"
    "\n";

std::string Usage() {
    return std::string(kUsageHead) + OptionsUsage(kOptions);
}

int UsageError(const std::string& message) {
    std::cerr << "lomaris-plan: " << message << "\n" << Usage();
    return kNothingPlanned;
}

// The plan's options from the command line, or the exit status when there is nothing to plan:
// the usage asked for, or a mistake said.
std::variant<PlanOptions, int> ReadPlanOptions(const std::vector<std::string>& args) {
    const CommandLine line = ReadCommandLine(kSyntax, args);
    PlanOptions options;
    options.folder = ".";
    for (const GivenOption& given : line.options) {
        if (const auto mistake = TakeSettingsOption(given, options)) return UsageError(*mistake);
    }
    if (line.failure) return UsageError(MistakeText(*line.failure));
    if (line.help) {
        std::cout << Usage();
        return 0;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    platform::UseSystemLocalServices();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (AsksForVersion(args)) {
        std::cout << VersionLine("lomaris-plan");
        return 0;
    }
    if (!args.empty() && args[0] == "best") {
        std::ios::sync_with_stdio(false);
        return RunBestDates({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    if (!args.empty() && args[0] == "balance") {
        std::ios::sync_with_stdio(false);
        return RunBalance({args.begin() + 1, args.end()}, std::cout, std::cerr);
    }
    const std::variant<PlanOptions, int> read = ReadPlanOptions(args);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const PlanOptions& options = std::get<PlanOptions>(read);

    std::ios::sync_with_stdio(false);
    try {
        LeavePlanner planner(options);
        for (const std::string& warning : planner.SettingsWarnings()) {
            std::cerr << "lomaris-plan: warning: " << warning << "\n";
        }
        const PlanCounts counts = PlanTable(planner, std::cin, std::cout, std::cerr);
        if (counts.failed > 0) {
            // In the words of the rows' errors above it.
            const QString summary =
                counts.lostLines > 0
                    ? QCoreApplication::translate("lomaris-plan",
                                                  "Не спланировано строк: %1 из %2; строк таблицы, "
                                                  "потерянных в незакрытой кавычке: %3.")
                          .arg(counts.failed)
                          .arg(counts.rows)
                          .arg(counts.lostLines)
                    : QCoreApplication::translate("lomaris-plan",
                                                  "Не спланировано строк: %1 из %2.")
                          .arg(counts.failed)
                          .arg(counts.rows);
            std::cerr << "lomaris-plan: " << summary.toStdString() << "\n";
            return kSomeRowsFailed;
        }
        return 0;
    } catch (const PlanError& error) {
        // A line for each problem, each said to be the program's.
        std::istringstream lines(error.what());
        for (std::string line; std::getline(lines, line);)
            std::cerr << "lomaris-plan: " << line << "\n";
        return kNothingPlanned;
    }
}
