/*
 * Answers a request in stages, each of which can end the run: the arguments are read into a
 * BestDatesRequest, the lengths are checked, the start days are settled, and then a LeavePlanner
 * is built and searched. A stage that cannot go on returns a variant holding an exit status or a
 * message in place of its result, and a message ends as status 2. Both searches yield the same
 * BestRows, so a single CSV writer serves them. Apart from the usage asked for with --help, `out`
 * gets nothing until a search has succeeded.
 */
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
#include <variant>

#include "formats/csv_stream.h"
#include "formats/table_dates.h"
#include "leave/best_dates.h"
#include "leave/local_services.h"
#include "tools/command_line.h"
#include "tools/lomaris_plan.h"
#include "tools/lomaris_plan_options.h"

namespace {

// The search was made but gave no row; the CSV then holds its header alone.
constexpr int kNothingFits = 1;
// One status for mistakes in the command line, refused requests, a PlanError and a list that
// cannot be written.
constexpr int kRefused = 2;
// Stands in for a missing --top with --parts only; the list of single start days has no limit of
// its own.
constexpr std::size_t kDefaultPlacements = 10;

constexpr char kPeriodHelp[] = "the first and the last start day (YYYY-MM-DD or DD.MM.YYYY)";
constexpr CommandLineOption kOptions[] = {
    {"--days", "N", "the length of the leave in days"},
    {"--year", "YYYY", "the start days of that year (default: the current year)"},
    {"--from", "DATE", kPeriodHelp},
    {"--to", "DATE", kPeriodHelp},
    {"--parts", "14,7,7", "the lengths of the parts, separated by commas"},
    {"--top", "K", "list only the first K (default: every start day; 10 placements)"},
    {"--dir", "DIR", kSettingsOptionsHelp},
    {"--production-calendar", "on|off", kSettingsOptionsHelp},
    {"--include-days-off", "0|1", kSettingsOptionsHelp},
};
constexpr CommandLineSyntax kSyntax{kOptions};

constexpr std::string_view kUsageHead =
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
    "\n";

std::string Usage() {
    return std::string(kUsageHead) + OptionsUsage(kOptions);
}

// For a request that reads well but cannot be answered: the message stands alone, without the
// usage that UsageError adds.
int Refuse(std::ostream& errors, const std::string& message) {
    errors << "lomaris-plan best: " << message << "\n";
    return kRefused;
}

int UsageError(std::ostream& errors, const std::string& message) {
    errors << "lomaris-plan best: " << message << "\n" << Usage();
    return kRefused;
}

// The whole text must be the number, so the place where from_chars stopped is compared with the
// end: "14" gives 14, while "14d", "+14", an empty text and a number too large for a long give
// nothing. A minus sign is accepted, so ranges are left to the callers.
std::optional<long> WholeNumber(std::string_view text) {
    long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

// LengthRefusal uses these words too, so a bad length reads the same whether it is caught before
// the search or by it. Callers ask only for a real refusal; `none` gives an empty text.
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

// The order of the fields must match the header in WriteList. Dates go out in ISO form, whatever
// form --from and --to were typed in.
void WriteRow(CsvWriter& writer, std::size_t rank, const RestfulLeave& leave) {
    writer.Field(std::to_string(rank));
    writer.Field(PlanDateText(leave.firstDay, TableDateForm::iso));
    writer.Field(PlanDateText(leave.lastDay, TableDateForm::iso));
    writer.Field(PlanDateText(leave.lastWorkDay, TableDateForm::iso));
    writer.Field(PlanDateText(leave.firstWorkDay, TableDateForm::iso));
    writer.Field(std::to_string(leave.restDays));
    writer.EndRecord();
}

// What `lomaris-plan best` is asked, as given.
struct BestDatesRequest {
    PlanOptions settings;
    // Empty means the option was not given, which CombinationMistake relies on. The numbers are
    // stored as typed; their ranges are checked later.
    std::optional<long> days, year, top;
    // Once CombinationMistake has passed, either both are set or neither is, and never together
    // with `year`.
    std::optional<DateValue> from, to;
    // Its presence alone decides which of the two searches Answer makes.
    std::optional<std::vector<std::int32_t>> parts;
};

// The rows of the list, each with the rank of its leave or of its part's placement.
using BestRows = std::vector<std::pair<std::size_t, RestfulLeave>>;

// Takes an option's value into the request; what is wrong with it, for the user.
std::optional<std::string> TakeOption(const GivenOption& given, BestDatesRequest& request) {
    const std::string name(given.name);
    const std::string& value = given.value;
    if (name == "--days" || name == "--year" || name == "--top") {
        const auto n = WholeNumber(value);
        if (!n) return name + " takes a whole number, not '" + value + "'";
        (name == "--days" ? request.days : name == "--year" ? request.year : request.top) = n;
    } else if (name == "--from" || name == "--to") {
        const auto day = ReadTableDate(value);
        if (!day) return name + " takes a date as YYYY-MM-DD or DD.MM.YYYY, not '" + value + "'";
        (name == "--from" ? request.from : request.to) = day->date;
    } else if (name == "--parts") {
        // A text that cannot be parsed leaves `parts` empty, but the message returned ends the run
        // before the request is used.
        request.parts = ParseLeaveParts(value);
        if (!request.parts)
            return "--parts takes lengths separated by commas (14,7,7), not '" + value + "'";
    } else {
        // Every name not handled above comes here, and TakeSettingsOption treats a name it does
        // not know as --include-days-off. A new option in kOptions therefore needs its own branch
        // before this one.
        return TakeSettingsOption(given, request.settings);
    }
    return std::nullopt;
}

// What the options given together cannot mean.
std::optional<std::string> CombinationMistake(const BestDatesRequest& request) {
    // BestStarts reads *request.days unchecked, so without --parts the length must be there.
    if (!request.days && !request.parts) return "--days is needed";
    if (request.year && (request.from || request.to))
        return "--year and --from/--to exclude each other";
    // PeriodOf reads *request.to on the strength of `from` alone, so a lone --from must not get
    // past here.
    if (request.from.has_value() != request.to.has_value()) return "--from and --to go together";
    // The searches cast this number to std::size_t, where -1 would become an enormous count.
    if (request.top && *request.top < 1) return "--top takes a number from 1 on";
    return std::nullopt;
}

// The request on the command line, or the exit status when there is none to answer: the
// usage asked for, or a mistake in the line said with the usage.
std::variant<BestDatesRequest, int> ReadRequest(const std::vector<std::string>& args,
                                                std::ostream& out, std::ostream& errors) {
    const CommandLine line = ReadCommandLine(kSyntax, args);
    BestDatesRequest request;
    // The default folder has to be set before the loop, where --dir may replace it.
    request.settings.folder = ".";
    // Values are checked before line.failure and line.help are looked at, so a bad value among the
    // options read is reported in preference to either.
    for (const GivenOption& given : line.options) {
        if (const auto mistake = TakeOption(given, request)) return UsageError(errors, *mistake);
    }
    if (line.failure) return UsageError(errors, MistakeText(*line.failure));
    if (line.help) {
        out << Usage();
        return 0;
    }
    // Comes after the help, or `--help` alone would be answered with "--days is needed".
    if (const auto mistake = CombinationMistake(request)) return UsageError(errors, *mistake);
    return request;
}

// Why the lengths asked for cannot be placed, whatever the period.
std::optional<std::string> LengthRefusal(const BestDatesRequest& request) {
    const auto& days = request.days;
    // Checked while the number is still a long, because BestStarts narrows it to 32 bits: where
    // long has 64 bits, 4294967310 would otherwise turn into 14 days.
    if (days && (*days < kMinLeaveDays || *days > kMaxLeaveDays))
        return RefusalText(BestDatesRefusal::lengthOutOfRange);
    if (days && request.parts) {
        // The start value 0L makes the sum a long. With --days 28, the parts 14,7,7 add up to 28
        // and pass; 14,7 add up to 21 and are refused.
        const long total = std::accumulate(request.parts->begin(), request.parts->end(), 0L);
        if (total != *days)
            return "the parts add up to " + std::to_string(total) + " days, not " +
                   std::to_string(*days);
    }
    return std::nullopt;
}

// The start days searched: --from to --to, or the days of --year or of the current year;
// otherwise why there are none.
std::variant<StartPeriod, std::string> PeriodOf(const BestDatesRequest& request) {
    // CombinationMistake has made sure that `to` is set as well. A reversed pair is passed on as
    // it is.
    if (request.from) return StartPeriod{*request.from, *request.to};
    std::optional<long> year = request.year;
    if (!year) {
        // The clock is asked only when neither dates nor a year were given, so other requests do
        // not depend on it.
        const auto now = CurrentLocalServices().LocalNow();
        if (!now) return std::string("the clock cannot be read: give --year");
        year = now->year;
    }
    // Applies to the clock's year as well as to --year, and keeps the conversion to int below
    // exact.
    if (*year < 100 || *year > 9999) return std::string("--year takes a year from 100 to 9999");
    return YearPeriod(static_cast<int>(*year));
}

// Every start day's leave of --days days, the first --top of them; or why there is no list.
std::variant<BestRows, std::string> BestStarts(const LeavePlanner& planner,
                                               const BestDatesRequest& request,
                                               const StartPeriod& period, std::ostream& errors) {
    const RankedStarts ranked = RankStartDays(planner.Calendar(), planner.IncludesDaysOff(),
                                              static_cast<std::int32_t>(*request.days), period);
    if (ranked.refusal != BestDatesRefusal::none) return RefusalText(ranked.refusal);
    // The ranking is made in full and cut afterwards: of 365 leaves, --top 10 shows 10 and --top
    // 400 shows 365.
    const std::size_t shown =
        request.top ? std::min(ranked.leaves.size(), static_cast<std::size_t>(*request.top))
                    : ranked.leaves.size();
    BestRows rows;
    // The rank is the place in the list counted from 1, so leaves with equal rest still get
    // different ranks.
    for (std::size_t i = 0; i < shown; ++i) rows.emplace_back(i + 1, ranked.leaves[i]);
    // Only a note for the user: the empty list is still returned as a result, not as a refusal.
    if (rows.empty())
        errors << "lomaris-plan best: no leave from these start days ends by 31 December 9999\n";
    return rows;
}

// The best placements of the parts, a row a part; or why there is no list.
std::variant<BestRows, std::string> BestParts(const LeavePlanner& planner,
                                              const BestDatesRequest& request,
                                              const StartPeriod& period, std::ostream& errors) {
    // A --top above kMaxPlacements is lowered to it. Unlike in BestStarts, the limit goes into the
    // search itself.
    const std::size_t wanted =
        request.top ? static_cast<std::size_t>(std::min<long>(*request.top, kMaxPlacements))
                    : kDefaultPlacements;
    const BestPlacements best = BestPartsPlacements(planner.Calendar(), planner.IncludesDaysOff(),
                                                    *request.parts, period, wanted);
    if (best.refusal != BestDatesRefusal::none) return RefusalText(best.refusal);
    BestRows rows;
    // Parts of one placement share its rank: two placements of 14,7,7 give six rows ranked 1, 1,
    // 1, 2, 2, 2.
    for (std::size_t rank = 0; rank < best.placements.size(); ++rank) {
        for (const RestfulLeave& part : best.placements[rank].parts)
            rows.emplace_back(rank + 1, part);
    }
    if (rows.empty()) {
        errors << "lomaris-plan best: the parts do not fit in the period: each starts in it, "
                  "with a working day between one part and the next\n";
    }
    return rows;
}

// The list as CSV under its header; false when it could not be written.
bool WriteList(std::ostream& out, const BestRows& rows) {
    CsvWriter writer(out);
    for (const char* column :
         {"rank", "first_day", "last_day", "last_working_day", "first_working_day", "rest_days"})
        writer.Field(column);
    writer.EndRecord();
    for (const auto& [rank, leave] : rows) WriteRow(writer, rank, leave);
    // Success is asked for once, at the end, for the header and all the rows together.
    return writer.Flush();
}

// The list for a request that can be answered, on the folder's settings; a request refused
// writes nothing.
int Answer(const BestDatesRequest& request, const StartPeriod& period, std::ostream& out,
           std::ostream& errors) {
    // The block covers building the planner, the search and the writing, so a PlanError from any
    // of them ends as a refusal.
    try {
        const LeavePlanner planner(request.settings);
        // Warnings come before the search, so they are shown even when the request is refused
        // after them.
        for (const std::string& warning : planner.SettingsWarnings())
            errors << "lomaris-plan best: warning: " << warning << "\n";
        const std::variant<BestRows, std::string> listed =
            request.parts ? BestParts(planner, request, period, errors)
                          : BestStarts(planner, request, period, errors);
        // Told before WriteList runs, so that a refusal leaves the output without even a header.
        if (const auto* refusal = std::get_if<std::string>(&listed))
            return Refuse(errors, *refusal);
        const BestRows& rows = std::get<BestRows>(listed);
        if (!WriteList(out, rows))
            return Refuse(errors, std::string("cannot write the list: ") + std::strerror(errno));
        // By now the empty list has been written too, as a header with no rows.
        return rows.empty() ? kNothingFits : 0;
    } catch (const PlanError& error) {
        return Refuse(errors, error.what());
    }
}

}  // namespace

int RunBestDates(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    const std::variant<BestDatesRequest, int> read = ReadRequest(args, out, errors);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const BestDatesRequest& request = std::get<BestDatesRequest>(read);
    // Lengths come before the period, so that a bad --days is refused without asking the clock or
    // building a planner.
    if (const auto refusal = LengthRefusal(request)) return Refuse(errors, *refusal);
    const std::variant<StartPeriod, std::string> period = PeriodOf(request);
    if (const auto* refusal = std::get_if<std::string>(&period)) return Refuse(errors, *refusal);
    return Answer(request, std::get<StartPeriod>(period), out, errors);
}
