// One reading of the command line for every tool. A tool declares its options once, each
// with the name of its value and its line of the usage; the arguments are read into them left
// to right, and a mistake in the line comes back as a value, for the tool to word in its own
// language and to follow with its usage where it always has.
//
// What every tool reads alike: an option and its value are two arguments ("--dir DIR"; the
// value is the next argument, whatever it looks like); "-h" or "--help" where an option may
// stand asks for the usage; an option given again replaces the earlier one unless it is
// declared to be given once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CommandLineOption {
    const char* name = nullptr;  // "--dir"
    // What the option takes, as the usage shows it ("DIR", "on|off"); nullptr for a switch,
    // which takes nothing.
    const char* valueName = nullptr;
    // The option's entry in the usage, wrapped to fit; a '\n' breaks it where a long word
    // (a list of columns) may not be broken. Options next to each other with the same text
    // share one entry: "--from DATE, --to DATE  the first and the last start day".
    const char* help = nullptr;
    // Given twice, a mistake; otherwise the last one counts.
    bool once = false;
};

struct CommandLineSyntax {
    std::span<const CommandLineOption> options;
    // How many arguments other than options the tool takes: a table, a command and its files.
    std::size_t mostArguments = 0;
    // "-" is an argument (standard input, or a file of that name) rather than an unknown
    // option.
    bool dashIsArgument = false;
    // After "--" every argument is one, however it starts: a file named like an option.
    bool dashDashEndsOptions = false;
};

enum class CommandLineMistake : std::uint8_t {
    unknownOption,   // not one of the declared options, nor -h or --help
    missingValue,    // an option that takes a value ends the line
    repeatedOption,  // an option declared to be given once, given again
    strayArgument,   // an argument beyond those the tool takes
};

struct CommandLineFailure {
    CommandLineMistake mistake;
    std::string argument;  // the option as given, or the argument there was no room for
};

struct GivenOption {
    std::string_view name;  // as declared
    std::string value;      // empty for a switch
};

struct CommandLine {
    // -h or --help stood where an option may: the line was read up to it, and nothing after
    // it was.
    bool help = false;
    // What was read, in the order given, up to the first mistake or the help: a tool checks
    // the values in that order before it tells of the mistake, so that what it says is the
    // first thing wrong in the line.
    std::vector<GivenOption> options;
    std::vector<std::string> arguments;
    std::optional<CommandLineFailure> failure;

    bool Has(std::string_view name) const;
};

// The arguments after the program's name (or after a command's name) read by `syntax`.
CommandLine ReadCommandLine(const CommandLineSyntax& syntax,
                            const std::vector<std::string>& arguments);

// The usage's list of the options, one entry each (or each group of the same text): the
// option and its value name, then its text in a column that the widest entry decides and
// wrapped to fit; an entry too wide for the column has its text on the lines under it. Value
// names and texts are UTF-8, shown as `shown` gives them (a translation), or as written.
std::string OptionsUsage(std::span<const CommandLineOption> options,
                         const std::function<std::string(const char*)>& shown = {});
