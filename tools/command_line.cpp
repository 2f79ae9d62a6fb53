/*
 * Reads arguments against a tool's declared options, and lays out the usage from the same
 * declarations. ReadCommandLine makes one pass from left to right and returns at the first mistake
 * or request for help, with what it had gathered still in the result. OptionsUsage has Entries
 * merge the declarations into display entries, measures them with Width and breaks their texts
 * with Wrapped. Nothing is kept between calls, but the option names in a result are views of the
 * declared strings, which must outlive it.
 */
#include "tools/command_line.h"

#include <algorithm>
#include <utility>

namespace {

// The usage is read in a terminal: its lines stay within this many characters where the
// words allow it.
constexpr std::size_t kLineWidth = 88;
constexpr std::size_t kIndent = 2;
constexpr std::size_t kGap = 2;
// An entry wider than this does not widen the column for the others.
constexpr std::size_t kWidestInColumn = 30;

bool AsksForHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// A negative number such as "-5" counts as an option here, and so does a lone "-" unless the
// syntax takes it as an argument; an empty string does not.
bool LooksLikeOption(const CommandLineSyntax& syntax, std::string_view argument) {
    if (!argument.starts_with('-')) return false;
    return !(syntax.dashIsArgument && argument == "-");
}

// Names match whole, so "--dir=X" does not find "--dir".
const CommandLineOption* Declared(const CommandLineSyntax& syntax, std::string_view name) {
    const auto found = std::find_if(syntax.options.begin(), syntax.options.end(),
                                    [name](const CommandLineOption& o) { return o.name == name; });
    return found == syntax.options.end() ? nullptr : &*found;
}

// Characters, not bytes: value names and texts may be Russian.
std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so "Я", two bytes
        // long, counts as 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The text in lines of at most `width` characters, broken between words and at each '\n'; a
// word longer than that has a line of its own.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    // The end position itself is still visited, so a text ending in '\n' yields a last empty line:
    // "a\n" gives "a" and "".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::size_t at = start;
        while (at < end) {
            const std::size_t wordEnd = std::min(text.find(' ', at), end);
            const std::string_view word = text.substr(at, wordEnd - at);
            if (!word.empty()) {
                if (!line.empty() && Width(line) + 1 + Width(word) > width) {
                    lines.push_back(std::move(line));
                    // A moved-from string has no guaranteed content, so it is emptied before
                    // reuse.
                    line.clear();
                }
                if (!line.empty()) line += ' ';
                line += word;
            }
            at = wordEnd + 1;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

struct Entry {
    std::string options;  // "--from DATE, --to DATE"
    std::string text;
};

std::vector<Entry> Entries(std::span<const CommandLineOption> options,
                           const std::function<std::string(const char*)>& shown) {
    const auto show = [&shown](const char* text) {
        return shown ? shown(text) : std::string(text);
    };
    std::vector<Entry> entries;
    const char* previousHelp = nullptr;
    for (const CommandLineOption& option : options) {
        const char* help = option.help ? option.help : "";
        std::string name = option.name;
        if (option.valueName) name += std::string(" ") + show(option.valueName);
        // Compares the untranslated texts by content. The check for entries comes first because
        // previousHelp is null until one exists; options without help each keep an entry of their
        // own.
        if (!entries.empty() && *help && std::string_view(help) == previousHelp) {
            entries.back().options += ", " + name;
        } else {
            entries.push_back({name, *help ? show(help) : std::string()});
        }
        previousHelp = help;
    }
    return entries;
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
    return std::any_of(options.begin(), options.end(),
                       [name](const GivenOption& given) { return given.name == name; });
}

CommandLine ReadCommandLine(const CommandLineSyntax& syntax,
                            const std::vector<std::string>& arguments) {
    CommandLine line;
    const auto fail = [&line](CommandLineMistake mistake, const std::string& argument) {
        line.failure = CommandLineFailure{mistake, argument};
        return line;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && syntax.dashDashEndsOptions && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // After "--" even "--help" and a second "--" land here as plain arguments.
        if (optionsEnded || !LooksLikeOption(syntax, argument)) {
            if (line.arguments.size() == syntax.mostArguments)
                return fail(CommandLineMistake::strayArgument, argument);
            line.arguments.push_back(argument);
            continue;
        }
        if (AsksForHelp(argument)) {
            line.help = true;
            return line;
        }
        const CommandLineOption* option = Declared(syntax, argument);
        if (!option) return fail(CommandLineMistake::unknownOption, argument);
        // Checked before the value is looked for, so a repeated option at the end of the line is
        // reported as repeated, not as missing its value.
        if (option->once && line.Has(option->name))
            return fail(CommandLineMistake::repeatedOption, argument);
        GivenOption given{option->name, {}};
        if (option->valueName) {
            if (i + 1 == arguments.size()) return fail(CommandLineMistake::missingValue, argument);
            given.value = arguments[++i];
        }
        line.options.push_back(std::move(given));
    }
    return line;
}

std::string OptionsUsage(std::span<const CommandLineOption> options,
                         const std::function<std::string(const char*)>& shown) {
    const std::vector<Entry> entries = Entries(options, shown);
    std::size_t column = 0;
    for (const Entry& entry : entries) {
        const std::size_t width = Width(entry.options);
        // With entries 12 and 40 wide the column is 12, then 14 with the gap; texts start after 16
        // characters and have 72 left.
        if (width <= kWidestInColumn) column = std::max(column, width);
    }
    column += kGap;
    const std::string under(kIndent + column, ' ');
    // The column is at most 32, so the indent is at most 34 and this unsigned subtraction leaves
    // at least 54.
    const std::size_t textWidth = kLineWidth - under.size();

    std::string usage;
    for (const Entry& entry : entries) {
        usage += std::string(kIndent, ' ') + entry.options;
        const std::size_t width = Width(entry.options);
        // The text starts beside its entry if at least one space fits between them: with a column
        // of 32, an entry 31 wide still has it there and one 32 wide does not.
        bool first = width < column;
        if (first) usage += std::string(column - width, ' ');
        for (const std::string& line : Wrapped(entry.text, textWidth)) {
            if (!first) usage += "\n" + under;
            usage += line;
            first = false;
        }
        usage += "\n";
    }
    return usage;
}
