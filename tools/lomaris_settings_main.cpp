// lomaris-settings: prints a settings file as text and builds one from text, and imports
// production calendar files into a working folder, for preparing installations. Exit status
// 0 on success, 1 for a bad file or text, 2 for a bad command line.
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/blowfish_cipher.h"
#include "formats/production_calendar_file.h"
#include "formats/production_calendar_store.h"
#include "formats/safe_write.h"
#include "formats/settings_file.h"
#include "platform/local_services.h"
#include "platform/regular_file.h"
#include "texts/covered_years_text.h"
#include "tools/command_line.h"
#include "tools/settings_text.h"
#include "tools/tool_version.h"

namespace {

constexpr int kBadInput = 1;
// Passed to Fail when the mistake lies in the arguments themselves and not in a file or its
// contents.
constexpr int kBadUsage = 2;

constexpr CommandLineOption kOptions[] = {
    {"--key", "HEX8",
     "the settings key as 8 hex digits; by default the key this program was built with", true},
    {"--dir", "DIR",
     "the working folder of the production calendar's commands (default: the current "
     "directory)",
     true},
};
// A command and its files or years; "-" is standard input to build.
constexpr CommandLineSyntax kSyntax{kOptions, std::numeric_limits<std::size_t>::max(), true};

constexpr std::string_view kUsageHead =
    "usage: lomaris-settings [--key HEX8] print CALC_CFG\n"
    "       lomaris-settings [--key HEX8] build TEXT CALC_CFG\n"
    "       lomaris-settings [--key HEX8] plain CALC_CFG IMAGE\n"
    "       lomaris-settings import-calendar FILE [--dir DIR]\n"
    "       lomaris-settings remove-calendar YEAR... [--dir DIR]\n"
    "       lomaris-settings production-calendar on|off [--dir DIR]\n"
    "       lomaris-settings calendar-years [--dir DIR]\n"
    "\n"
    "  print   writes the settings held in CALC_CFG as text to standard output\n"
    "  build   writes CALC_CFG from the text in TEXT ('-': standard input)\n"
    "  plain   writes the deciphered bytes of CALC_CFG to IMAGE, to inspect a damaged file\n"
    "  import-calendar  stores the years of a production calendar file (XML, CSV or a\n"
    "                   spreadsheet's tab-separated text) in the working folder DIR (by\n"
    "                   default the current directory), beside calc.cfg; each replaces the\n"
    "                   shipped or imported year of its number. Tells which years it added,\n"
    "                   which it replaced and which were already the same\n"
    "  remove-calendar  takes imported years away from DIR again: the shipped year of that\n"
    "                   number stands in, or the year is no longer covered\n"
    "  production-calendar  switches the production calendar on or off in DIR\n"
    "  calendar-years   tells whether the production calendar is on in DIR, which years it\n"
    "                   covers there and which of them were imported\n"
    "\n";

std::string Usage() {
    return std::string(kUsageHead) + OptionsUsage(kOptions);
}

// Gives back the status it was passed, so that a caller can report and leave in one statement.
int Fail(const std::string& message, int status = kBadInput) {
    std::cerr << "lomaris-settings: " << message << "\n";
    return status;
}

// Two digits make a byte, the high half first: i / 2 picks the byte, and the second digit pushes
// the first one up by four bits. For a byte written "1A" the value is 1 after the first digit,
// then 1 << 4 | 10 = 26. Either case of letter is taken, but no prefix or spaces.
std::optional<SettingsKey> ParseKey(std::string_view hex) {
    if (hex.size() != 8) return std::nullopt;
    // Must start at zero, because the loop shifts what each byte already holds.
    SettingsKey key{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        const char c = hex[i];
        // Stays at -1 when none of the three ranges matches, which marks a character that is no
        // hex digit.
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        key[i / 2] = static_cast<std::uint8_t>(key[i / 2] << 4 | digit);
    }
    return key;
}

// The kind of error is recognised by comparing its text with the texts of two known errors, which
// get a hint about the likely cause. Any other error is passed on in its own words.
std::string FileErrorMessage(const std::string& file, const SettingsFileError& error) {
    std::string message = "'" + file + "': " + error.what();
    if (error.Text() == SettingsFileError::Unsupported().Text()) {
        message += " (not a settings file, or one written under another key)";
    } else if (error.Text() == SettingsFileError::EndOfData().Text()) {
        message += " (the file is cut short or damaged)";
    }
    return message;
}

int Print(const std::string& file, const SettingsKey& key) {
    SettingsData data;
    try {
        // A file that cannot be opened comes back as false and bad contents as an exception, so
        // each gets its own message.
        if (!ReadSettingsFile(file, data, key)) return Fail("cannot open '" + file + "'");
    } catch (const SettingsFileError& error) {
        return Fail(FileErrorMessage(file, error));
    }
    // Nothing is printed until the whole file has been read, so a damaged one leaves standard
    // output empty.
    std::cout << SettingsToText(data);
    // Without the flush, a failed write of buffered text could show only after the exit status had
    // been chosen.
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the text");
}

int Build(const std::string& textFile, const std::string& file, const SettingsKey& key) {
    std::string text;
    if (textFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        // Binary mode hands the line ends to SettingsFromText as they stand in the file.
        std::ifstream in(textFile, std::ios::binary);
        if (!in) return Fail("cannot open '" + textFile + "'");
        std::ostringstream all;
        // An empty file sets the fail bit of `all` and yields an empty text, which is still passed
        // on for SettingsFromText to judge.
        all << in.rdbuf();
        text = all.str();
    }

    SettingsData data;
    try {
        // The text is parsed in full before the settings file is opened for writing, so a mistake
        // in it leaves an existing file as it was.
        data = SettingsFromText(text);
    } catch (const SettingsTextError& error) {
        return Fail("'" + textFile + "', " + error.what());
    }
    try {
        if (!WriteSettingsFile(file, data, key)) return Fail("cannot create '" + file + "'");
    } catch (const SettingsFileError& error) {
        return Fail(FileErrorMessage(file, error));
    }
    return 0;
}

int Plain(const std::string& file, const std::string& imageFile, const SettingsKey& key) {
    // A settings file is a regular file, as the program reads it; a pipe would never end.
    QFile in;
    if (platform::OpenRegularFileForReading(in, QString::fromStdString(file)) !=
        platform::OpenOutcome::opened) {
        return Fail("cannot open '" + file + "' (it must be a regular file)");
    }
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even when reading broke off, so the error has to be asked for
    // separately; otherwise part of a file would be taken for the whole.
    if (in.error() != QFileDevice::NoError) return Fail("cannot read '" + file + "'");
    // A copy in unsigned bytes, because Decipher changes the buffer in place.
    std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    BlowfishCipher cipher;
    cipher.Initialize();
    // A static member, so the key is not given to `cipher` in particular; it has to be set before
    // Decipher runs.
    BlowfishCipher::SetKey(key.data(), static_cast<std::uint32_t>(key.size()));
    cipher.Decipher(image.data(), static_cast<std::uint32_t>(image.size()));

    // Opened only once the deciphered bytes are ready, so a source that cannot be read leaves an
    // earlier image untouched.
    std::ofstream out(imageFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    // Closing writes out what is still buffered. The test after it then catches a failure to open,
    // to write or to finish the file.
    out.close();
    if (!out) return Fail("cannot write '" + imageFile + "'");
    return 0;
}

std::string Utf8(const std::u16string& text) {
    return QString::fromStdU16String(text).toStdString();
}

// The years in a line: " 2024 2025".
std::string YearList(const std::vector<int>& years) {
    // Each year brings its own space in front, so the list can follow a word directly. No years
    // give an empty text, which is why callers put " none" in its place.
    std::string text;
    for (int year : years) text += " " + std::to_string(year);
    return text;
}

// The reason of a failed save in the system's own words, as the system gives them.
std::string Reason(const WriteFailure& failure) {
    // The system's text comes first; the program's own explanations serve only when there is none.
    if (!failure.systemText.isEmpty()) return failure.systemText.toStdString();
    if (failure.problem == platform::FileProblem::notARegularFile) {
        return "not a regular file but a pipe, a device or a socket";
    }
    if (failure.shortWrite) return "the disk took only part of it (full?)";
    return "the system gave no reason";
}

// A save that failed: the file (or the folder it needed) and the reason, then the files
// that could not get their old contents back, should there be any.
std::string NotSaved(const WriteFailure& failure) {
    std::string message;
    // Looked at first, because the path to name is then the parent of `file`: for "work/years/x"
    // the message names "work/years".
    if (failure.makingFolder) {
        message = "cannot create the folder '" + failure.file.parent_path().string() + "'";
    } else if (failure.removing) {
        message = "cannot remove '" + failure.file.string() + "'";
    } else {
        message = "cannot write '" + failure.file.string() + "'";
    }
    message += ": " + Reason(failure);
    if (!failure.notRestored.empty()) {
        message += "; these keep what the failed save gave them:";
        for (const std::filesystem::path& file : failure.notRestored) {
            message += " '" + file.string() + "'";
        }
    }
    return message;
}

// There are three ways out: an exception for a calendar file that cannot be used, an empty result
// for a failed save, and the list of years otherwise.
int ImportCalendar(const std::string& file, const std::string& folder) {
    std::optional<std::vector<ImportedYear>> years;
    std::optional<WriteFailure> failure;
    try {
        years = ImportProductionCalendar(folder, file, failure);
    } catch (const ProductionCalendarFileError& error) {
        return Fail("'" + file + "': " + error.what());
    }
    // The empty result is taken as a failed save, so ImportProductionCalendar has to fill
    // `failure` whenever it returns no years.
    if (!years) return Fail(NotSaved(*failure));
    // One line an outcome, the years in the file's order.
    std::cout << "imported into '" << folder << "'\n";
    // Sets the order of the report's lines. An outcome missing here would drop its years from the
    // report, so a new one needs an entry.
    const std::pair<ImportedYearOutcome, const char*> outcomes[] = {
        {ImportedYearOutcome::added, "added"},
        {ImportedYearOutcome::replaced, "replaced"},
        {ImportedYearOutcome::unchanged, "unchanged"}};
    for (const auto& [outcome, word] : outcomes) {
        std::vector<int> numbers;
        for (const ImportedYear& year : *years) {
            if (year.outcome == outcome) numbers.push_back(year.year);
        }
        // An outcome without years gets no line. With 2024 replaced and 2025 and 2026 added, the
        // report says "added 2025 2026" and then "replaced 2024".
        if (!numbers.empty()) std::cout << word << YearList(numbers) << "\n";
    }
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the report");
}

std::optional<int> YearNumber(const std::string& text) {
    // Four digits and nothing else, so std::stoi below can neither throw nor overflow: "2024"
    // passes, while "24", "+024" and "2024 " do not.
    if (text.size() != 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(text);
}

int RemoveCalendar(const std::vector<int>& numbers, const std::string& folder) {
    std::vector<std::u16string> problems;
    // Loaded to learn which years were imported; a shipped year that was not imported is refused
    // below.
    const ProductionCalendarSettings before = LoadProductionCalendar(folder, problems);
    // Every year is checked before any is removed: if 2024 was imported and 2030 was not, naming
    // both removes neither.
    for (int number : numbers) {
        if (std::find(before.imported.begin(), before.imported.end(), number) ==
            before.imported.end()) {
            return Fail("no year " + std::to_string(number) + " was imported into '" + folder +
                        "' (imported:" +
                        (before.imported.empty() ? " none" : YearList(before.imported)) + ")");
        }
    }
    if (const auto failure = RemoveProductionYears(folder, numbers))
        return Fail(NotSaved(*failure));
    // The covered years are loaded afresh for the second line, since `before` shows the folder as
    // it was ahead of the removal.
    std::cout << "removed from '" << folder << "':" << YearList(numbers) << "\n"
              << "years " << Utf8(CoveredYearsText(LoadProductionCalendar(folder).years)) << "\n";
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the report");
}

int SwitchCalendar(bool enabled, const std::string& folder) {
    // The line below repeats the state asked for, so it may be printed only after the save has
    // succeeded.
    if (const auto failure = SaveProductionCalendarSwitch(folder, enabled))
        return Fail(NotSaved(*failure));
    std::cout << "production-calendar " << (enabled ? "on" : "off") << "\n";
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the report");
}

int CalendarYears(const std::string& folder) {
    std::vector<std::u16string> problems;
    const ProductionCalendarSettings settings = LoadProductionCalendar(folder, problems);
    // Problems go to the error stream as warnings and do not change the exit status, so the report
    // on standard output keeps its form.
    for (const std::u16string& problem : problems) {
        std::cerr << "lomaris-settings: warning: " << Utf8(problem) << "\n";
    }
    // The first line has the same form as the one SwitchCalendar prints.
    std::cout << "production-calendar " << (settings.enabled ? "on" : "off") << "\n"
              << "years " << Utf8(CoveredYearsText(settings.years)) << "\n"
              << "imported" << (settings.imported.empty() ? " none" : YearList(settings.imported))
              << "\n";
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the report");
}

// For arguments that form no known command: the usage is shown without a message of its own.
int UsageError() {
    std::cerr << Usage();
    return kBadUsage;
}

// The years of remove-calendar, each named once; what is not a year is a mistake.
std::variant<std::vector<int>, int> YearsToRemove(const std::vector<std::string>& texts) {
    std::vector<int> numbers;
    for (const std::string& text : texts) {
        const std::optional<int> number = YearNumber(text);
        // The first text that is no year ends the command. Nothing has been removed by then, since
        // RemoveCalendar gets only a complete list.
        if (!number) return Fail("'" + text + "' is not a year", kBadUsage);
        // A year named twice is one year to take away, and to report.
        if (std::find(numbers.begin(), numbers.end(), *number) == numbers.end())
            numbers.push_back(*number);
    }
    return numbers;
}

// Runs the command the arguments name: the settings file's under `key`, the production
// calendar's in `folder` (without --dir, the current directory). --dir belongs to the
// calendar commands only.
int RunCommand(const std::vector<std::string>& args, const SettingsKey& key,
               const std::optional<std::string>& folder) {
    // Without arguments the command is an empty text, which matches no name below and so ends in
    // the usage.
    const std::string command = args.empty() ? std::string() : args[0];
    const std::size_t count = args.size();
    // When --dir is given these three commands are passed over, and the run falls through to
    // UsageError.
    if (!folder) {
        if (command == "print" && count == 2) return Print(args[1], key);
        if (command == "build" && count == 3) return Build(args[1], args[2], key);
        if (command == "plain" && count == 3) return Plain(args[1], args[2], key);
    }
    const std::string dir = folder.value_or(".");
    // The counts include the command itself and are compared exactly, so a surplus argument leads
    // to the usage instead of being ignored.
    if (command == "import-calendar" && count == 2) return ImportCalendar(args[1], dir);
    if (command == "calendar-years" && count == 1) return CalendarYears(dir);
    if (command == "production-calendar" && count == 2 && (args[1] == "on" || args[1] == "off"))
        return SwitchCalendar(args[1] == "on", dir);
    // The one command without an upper count: it takes one year or more.
    if (command == "remove-calendar" && count >= 2) {
        const auto years = YearsToRemove({args.begin() + 1, args.end()});
        if (const int* status = std::get_if<int>(&years)) return *status;
        return RemoveCalendar(std::get<std::vector<int>>(years), dir);
    }
    return UsageError();
}

}  // namespace

int main(int argc, char** argv) {
    platform::UseSystemLocalServices();
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before the command line is read, as kOptions has no entry for a version.
    if (AsksForVersion(args)) {
        std::cout << VersionLine("lomaris-settings");
        return 0;
    }
    const CommandLine line = ReadCommandLine(kSyntax, args);
    SettingsKey key = kSettingsKey;
    // Left empty without --dir instead of being set to ".", because RunCommand needs to know
    // whether the option was given.
    std::optional<std::string> folder;
    for (const GivenOption& given : line.options) {
        // Every option other than --dir is read as the key, so a third entry in kOptions would
        // need a branch of its own.
        if (given.name == "--dir") {
            folder = given.value;
        } else if (const auto parsed = ParseKey(given.value)) {
            key = *parsed;
        } else {
            return Fail("the key must be 8 hex digits, got '" + given.value + "'", kBadUsage);
        }
    }
    // A mistake in the line is looked at before a request for help, and sends the usage to the
    // error stream with status 2.
    if (line.failure) return UsageError();
    if (line.help) {
        std::cout << Usage();
        return 0;
    }
    return RunCommand(line.arguments, key, folder);
}
