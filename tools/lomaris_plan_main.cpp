// lomaris-plan: plans a table of leaves (CSV on standard input) with the settings of a
// working folder and writes the plan (CSV on standard output). Exit status 0 when every row
// was planned, 1 when some rows could not be planned, 2 when nothing could be planned.
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "platform/local_services.h"
#include "tools/lomaris_plan.h"
#include "tools/lomaris_plan_balance.h"
#include "tools/lomaris_plan_best.h"
#include "tools/tool_version.h"

namespace {

constexpr int kSomeRowsFailed = 1;
constexpr int kNothingPlanned = 2;

constexpr std::string_view kUsage =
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
    "\n"
    "  --dir                  the folder whose calc.cfg is used (default: the current one)\n"
    "  --production-calendar  use the production calendar (on) or not (off), whatever the\n"
    "                         folder's switch says\n"
    "  --include-days-off     count days off towards a leave's length (1) or not (0),\n"
    "                         whatever calc.cfg says\n";

int UsageError(const std::string& message) {
    std::cerr << "lomaris-plan: " << message << "\n" << kUsage;
    return kNothingPlanned;
}

std::optional<bool> Switch(std::string_view value, std::string_view on, std::string_view off) {
    if (value == on) return true;
    if (value == off) return false;
    return std::nullopt;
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
    PlanOptions options;
    options.folder = ".";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (option != "--dir" && option != "--production-calendar" &&
            option != "--include-days-off") {
            return UsageError("unknown argument '" + option + "'");
        }
        if (i + 1 == args.size()) return UsageError(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--dir") {
            options.folder = value;
        } else if (option == "--production-calendar") {
            options.productionCalendar = Switch(value, "on", "off");
            if (!options.productionCalendar) return UsageError(option + " takes on or off");
        } else {
            options.includeDaysOff = Switch(value, "1", "0");
            if (!options.includeDaysOff) return UsageError(option + " takes 0 or 1");
        }
    }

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
