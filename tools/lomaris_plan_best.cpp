#include "tools/lomaris_plan_best.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <numeric>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>

#include "formats/csv_stream.h"
#include "formats/table_dates.h"
#include "leave/best_dates.h"
#include "leave/local_services.h"
#include "tools/lomaris_plan.h"

const char* const kBestDatesUsage =
    "usage: lomaris-plan best --days N [--year YYYY | --from DATE --to DATE]\n"
    "                         [--parts 14,7,7] [--top K] [--dir DIR]\n"
    "                         [--production-calendar on|off] [--include-days-off 0|1]\n"
    "\n"
    "  Lists the start days of a leave of N days by its days of rest (from the day after\n"
    "  the last working day before it to the day before the first working day after it),\n"
    "  most first, as CSV: rank,first_day,last_day,last_working_day,first_working_day,\n"
    "  rest_days. With --parts, the best placements of the parts instead, one row per\n"
    "  part with its placement's rank; --days may then be left out, and if given, the\n"
    "  parts must add up to it.\n"
    "\n"
    "  --year        the start days of that year (default: the current year)\n"
    "  --from, --to  the first and the last start day (YYYY-MM-DD or DD.MM.YYYY)\n"
    "  --parts       the lengths of the parts, separated by commas\n"
    "  --top         list only the first K (default: every start day; 10 placements)\n"
    "  --dir, --production-calendar, --include-days-off  as for a plan of leaves\n";

namespace {

constexpr int kNothingFits = 1;
constexpr int kRefused = 2;
constexpr std::size_t kDefaultPlacements = 10;

int Refuse(std::ostream& errors, const std::string& message) {
    errors << "lomaris-plan best: " << message << "\n";
    return kRefused;
}

int UsageError(std::ostream& errors, const std::string& message) {
    errors << "lomaris-plan best: " << message << "\n" << kBestDatesUsage;
    return kRefused;
}

std::optional<long> WholeNumber(std::string_view text) {
    long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

std::string RefusalText(BestDatesRefusal refusal) {
    switch (refusal) {
        case BestDatesRefusal::none: break;
        case BestDatesRefusal::lengthOutOfRange:
            return "a leave and each of its parts last 1 to " + std::to_string(kMaxLeaveDays) +
                   " days";
        case BestDatesRefusal::periodNotValid: return "the last start day comes before the first";
        case BestDatesRefusal::periodTooLong:
            return "the period of start days is longer than " +
                   std::to_string(kMaxStartPeriodDays) + " days";
        case BestDatesRefusal::noParts: return "no parts given";
        case BestDatesRefusal::tooManyParts:
            return "more than " + std::to_string(kMaxLeaveParts) + " parts";
        case BestDatesRefusal::noUnbrokenPart:
            return "the parts add up to " + std::to_string(kUnbrokenPartDays) +
                   " days or more, so one of them must last " +
                   std::to_string(kUnbrokenPartDays) +
                   " days or more (Labour Code, article 125)";
        case BestDatesRefusal::searchTooLarge:
            return "too many placements to search: a shorter period, fewer kinds of parts or a "
                   "smaller --top";
    }
    return {};
}

void WriteRow(CsvWriter& writer, std::size_t rank, const RestfulLeave& leave) {
    writer.Field(std::to_string(rank));
    writer.Field(PlanDateText(leave.firstDay, TableDateForm::iso));
    writer.Field(PlanDateText(leave.lastDay, TableDateForm::iso));
    writer.Field(PlanDateText(leave.lastWorkDay, TableDateForm::iso));
    writer.Field(PlanDateText(leave.firstWorkDay, TableDateForm::iso));
    writer.Field(std::to_string(leave.restDays));
    writer.EndRecord();
}

}  // namespace

int RunBestDates(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    PlanOptions settings;
    settings.folder = ".";
    std::optional<long> days, year, top;
    std::optional<DateValue> from, to;
    std::optional<std::vector<std::int32_t>> parts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            out << kBestDatesUsage;
            return 0;
        }
        static constexpr std::string_view kOptions[] = {
            "--days", "--year", "--from", "--to", "--parts", "--top",
            "--dir", "--production-calendar", "--include-days-off"};
        if (std::find(std::begin(kOptions), std::end(kOptions), option) == std::end(kOptions))
            return UsageError(errors, "unknown argument '" + option + "'");
        if (i + 1 == args.size()) return UsageError(errors, option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--days" || option == "--year" || option == "--top") {
            const auto n = WholeNumber(value);
            if (!n) return UsageError(errors, option + " takes a whole number, not '" + value + "'");
            (option == "--days" ? days : option == "--year" ? year : top) = n;
        } else if (option == "--from" || option == "--to") {
            const auto day = ReadTableDate(value);
            if (!day) {
                return UsageError(errors, option + " takes a date as YYYY-MM-DD or DD.MM.YYYY, not '" +
                                              value + "'");
            }
            (option == "--from" ? from : to) = day->date;
        } else if (option == "--parts") {
            parts = ParseLeaveParts(value);
            if (!parts) {
                return UsageError(errors, "--parts takes lengths separated by commas (14,7,7), not '" +
                                              value + "'");
            }
        } else if (option == "--dir") {
            settings.folder = value;
        } else if (option == "--production-calendar") {
            if (value != "on" && value != "off") return UsageError(errors, option + " takes on or off");
            settings.productionCalendar = value == "on";
        } else {
            if (value != "1" && value != "0") return UsageError(errors, option + " takes 0 or 1");
            settings.includeDaysOff = value == "1";
        }
    }
    if (!days && !parts) return UsageError(errors, "--days is needed");
    if (year && (from || to)) return UsageError(errors, "--year and --from/--to exclude each other");
    if (from.has_value() != to.has_value()) return UsageError(errors, "--from and --to go together");
    if (top && *top < 1) return UsageError(errors, "--top takes a number from 1 on");
    if (days && (*days < kMinLeaveDays || *days > kMaxLeaveDays))
        return Refuse(errors, RefusalText(BestDatesRefusal::lengthOutOfRange));
    if (days && parts) {
        const long total = std::accumulate(parts->begin(), parts->end(), 0L);
        if (total != *days) {
            return Refuse(errors, "the parts add up to " + std::to_string(total) + " days, not " +
                                      std::to_string(*days));
        }
    }

    StartPeriod period;
    if (from) {
        period = {*from, *to};
    } else {
        if (!year) {
            const auto now = CurrentLocalServices().LocalNow();
            if (!now) return Refuse(errors, "the clock cannot be read: give --year");
            year = now->year;
        }
        if (*year < 100 || *year > 9999) return Refuse(errors, "--year takes a year from 100 to 9999");
        period = YearPeriod(static_cast<int>(*year));
    }

    try {
        const LeavePlanner planner(settings);
        for (const std::string& warning : planner.SettingsWarnings())
            errors << "lomaris-plan best: warning: " << warning << "\n";

        // The rows, rank by rank: a request refused writes nothing.
        std::vector<std::pair<std::size_t, RestfulLeave>> rows;
        if (!parts) {
            const RankedStarts ranked = RankStartDays(planner.Calendar(), planner.IncludesDaysOff(),
                                                      static_cast<std::int32_t>(*days), period);
            if (ranked.refusal != BestDatesRefusal::none)
                return Refuse(errors, RefusalText(ranked.refusal));
            const std::size_t shown =
                top ? std::min(ranked.leaves.size(), static_cast<std::size_t>(*top))
                    : ranked.leaves.size();
            for (std::size_t i = 0; i < shown; ++i) rows.emplace_back(i + 1, ranked.leaves[i]);
            if (rows.empty()) {
                errors << "lomaris-plan best: no leave from these start days ends by 31 December "
                          "9999\n";
            }
        } else {
            const std::size_t wanted =
                top ? static_cast<std::size_t>(std::min<long>(*top, kMaxPlacements))
                    : kDefaultPlacements;
            const BestPlacements best = BestPartsPlacements(
                planner.Calendar(), planner.IncludesDaysOff(), *parts, period, wanted);
            if (best.refusal != BestDatesRefusal::none)
                return Refuse(errors, RefusalText(best.refusal));
            for (std::size_t rank = 0; rank < best.placements.size(); ++rank) {
                for (const RestfulLeave& part : best.placements[rank].parts)
                    rows.emplace_back(rank + 1, part);
            }
            if (rows.empty()) {
                errors << "lomaris-plan best: the parts do not fit in the period: each starts in "
                          "it, with a working day between one part and the next\n";
            }
        }

        CsvWriter writer(out);
        for (const char* column : {"rank", "first_day", "last_day", "last_working_day",
                                   "first_working_day", "rest_days"})
            writer.Field(column);
        writer.EndRecord();
        for (const auto& [rank, leave] : rows) WriteRow(writer, rank, leave);
        if (!writer.Flush()) {
            return Refuse(errors, std::string("cannot write the list: ") + std::strerror(errno));
        }
        return rows.empty() ? kNothingFits : 0;
    } catch (const PlanError& error) {
        return Refuse(errors, error.what());
    }
}
