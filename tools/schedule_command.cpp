/*
 * Turns the arguments of the leave schedule program into a command, then either writes the
 * schedule to files or hands the command to a window callback. ScheduleProgramMain answers version
 * and help requests itself, and otherwise goes through ParseScheduleCommand to RunScheduleCommand
 * or to the window. A run that writes files loads the folder's settings first, then reads the
 * table, plans the schedule, prints the findings and calls the writers. Schedule text goes to
 * `out`, warnings and failures to `err`, and the exit status sums up the run. Later steps rely on
 * earlier checks: by the time files are written, the command is known to name a table and distinct
 * files.
 */
#include "tools/schedule_command.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include <QCoreApplication>

#include "formats/calendar_settings.h"
#include "formats/schedule_table.h"
#include "formats/schedule_xlsx.h"
#include "formats/settings_file.h"
#include "platform/local_services.h"
#include "texts/schedule_text.h"
#include "tools/command_line.h"
#include "tools/tool_version.h"

namespace {

// Must stay equal to the context literal repeated in the QT_TRANSLATE_NOOP and translate() calls.
// If they differ, a lookup finds no translation and Qt gives back the source text.
constexpr char kContext[] = "lomaris-schedule";
constexpr char kProgram[] = "lomaris-schedule: ";

// QT_TRANSLATE_NOOP only marks a literal for extraction and leaves it untranslated, which lets the
// tables below be constants. The lookup happens here, at the time of the call, so it uses whatever
// translators are installed by then.
QString Tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// Both ends are accepted: --year takes 1900 and 9998 and refuses 1899 and 9999.
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9998;  // a part may run into the next year
constexpr std::int32_t kMostAway = 100000;

// The value names and texts are the context's sources, shown through Tr().
constexpr CommandLineOption kOptions[] = {
    {"--xlsx", QT_TRANSLATE_NOOP("lomaris-schedule", "ГРАФИК.xlsx"),
     QT_TRANSLATE_NOOP("lomaris-schedule",
                       "книга для электронных таблиц: форма Т-7, проверка, отпуска по дням")},
    {"--pdf", QT_TRANSLATE_NOOP("lomaris-schedule", "ГРАФИК.pdf"),
     QT_TRANSLATE_NOOP("lomaris-schedule", "форма Т-7 и отпуска по дням для печати")},
    {"--dir", QT_TRANSLATE_NOOP("lomaris-schedule", "ПАПКА"),
     QT_TRANSLATE_NOOP("lomaris-schedule",
                       "папка с calc.cfg, чьи календарь и счёт дней используются (по умолчанию "
                       "текущая)")},
    {"--year", QT_TRANSLATE_NOOP("lomaris-schedule", "ГГГГ"),
     QT_TRANSLATE_NOOP("lomaris-schedule",
                       "год графика (по умолчанию год, в котором начинается больше всего частей)")},
    {"--max-away", "N",
     QT_TRANSLATE_NOOP("lomaris-schedule",
                       "сколько сотрудников подразделения могут быть в отпуске в один рабочий "
                       "день; без него для каждого подразделения называются самые загруженные "
                       "дни")},
};
// One table; "-" and the names after "--" are tables too, whatever they look like.
constexpr CommandLineSyntax kSyntax{kOptions, 1, true, true};

const char* const kUsageHead = QT_TRANSLATE_NOOP(
    "lomaris-schedule",
    "Использование:\n"
    "  lomaris-schedule ТАБЛИЦА.csv --xlsx ГРАФИК.xlsx [--pdf ГРАФИК.pdf] [--dir ПАПКА]\n"
    "                   [--year ГГГГ] [--max-away N]\n"
    "  lomaris-schedule [ТАБЛИЦА.csv] [--dir ПАПКА] [--year ГГГГ] [--max-away N]\n"
    "\n"
    "  Составляет график отпусков подразделений на год по таблице частей отпусков (CSV, запятые\n"
    "  или точки с запятой, UTF-8 или Windows-1251) со столбцами department, position, person,\n"
    "  personnel_number, first_day, days и, если нужно, entitled_days (или «Структурное\n"
    "  подразделение», «Должность», «ФИО», «Табельный номер», «Дата начала», «Количество дней»,\n"
    "  «Положено дней») и проверяет его. С --xlsx или --pdf записывает файлы и выводит\n"
    "  замечания; без них открывает окно.\n");
// The three codes are spelled out in the text, so it has to change together with kScheduleClean,
// kScheduleFindings and kScheduleNotWritten.
const char* const kUsageExit = QT_TRANSLATE_NOOP(
    "lomaris-schedule",
    "  Код выхода: 0 — файлы записаны, замечаний нет; 1 — файлы записаны, есть замечания;\n"
    "  2 — файл не записан или таблицу, настройки, аргументы прочитать нельзя.\n");

// Accepts the text only if all of it is one decimal number within least..most, both included. For
// 1900..9998, "2025" gives 2025, while "2025a", " 2025", "+2025", "" and "1899" give nothing.
std::optional<int> WholeNumber(const std::string& text, int least, int most) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character that is not a digit, so `at != end` is what
    // refuses "12x". A number too large for int comes back as an error, not as a wrapped value.
    if (error != std::errc() || at != end || text.empty() || value < least || value > most)
        return std::nullopt;
    return value;
}

// Whether two names lead to one file: "./plan.csv" and "plan.csv", or a link and its file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    // The error_code overload keeps a path that cannot be resolved from throwing. weakly_canonical
    // also accepts a file that does not exist yet, as an output file often does not: it resolves
    // the part that exists and normalizes the rest.
    std::error_code error;
    const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
    // When links cannot be resolved, both names are compared by spelling alone, made absolute with
    // "." and ".." folded. Both sides have to be treated alike, since a resolved path and an
    // unresolved one could differ for the same file.
    if (error)
        return std::filesystem::absolute(a).lexically_normal() ==
               std::filesystem::absolute(b).lexically_normal();
    const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
    if (error)
        return std::filesystem::absolute(a).lexically_normal() ==
               std::filesystem::absolute(b).lexically_normal();
    return first == second;
}

void Line(std::ostream& stream, const QString& text) {
    stream << text.toStdString() << '\n';
}

// Tells a table that failed as a whole from one with bad rows. It takes both an empty row list and
// a problem placed at row 1 or before: no rows and a problem at row 1 stops the run, no rows and a
// problem only at row 7 does not. Exceeding the row limit does not count as unreadable either.
bool TableUnreadable(const ScheduleTable& table) {
    return table.rows.empty() &&
           std::any_of(table.problems.begin(), table.problems.end(), [](const TableProblem& p) {
               return p.row <= 1 && p.kind != TableProblemKind::tooManyRows;
           });
}

}  // namespace

// Put together on each call, so the option list comes from the same kOptions that the parser uses
// and cannot drift from it.
QString ScheduleUsageText() {
    const std::string options =
        OptionsUsage(kOptions, [](const char* text) { return Tr(text).toStdString(); });
    return Tr(kUsageHead) + u'\n' + QString::fromStdString(options) + u'\n' + Tr(kUsageExit);
}

namespace {

QString MistakeText(const CommandLineFailure& failure) {
    const QString shown = QString::fromStdString(failure.argument);
    switch (failure.mistake) {
        case CommandLineMistake::unknownOption:
            return QCoreApplication::translate("lomaris-schedule", "неизвестный параметр «%1»")
                .arg(shown);
        case CommandLineMistake::missingValue:
            return QCoreApplication::translate("lomaris-schedule", "после %1 нужно значение")
                .arg(shown);
        case CommandLineMistake::repeatedOption:
            return QCoreApplication::translate("lomaris-schedule", "параметр %1 указан дважды")
                .arg(shown);
        case CommandLineMistake::strayArgument:
            return QCoreApplication::translate("lomaris-schedule", "таблица указана дважды: «%1»")
                .arg(shown);
    }
    // Reached only by a value outside the cases above. The switch has no default, so compilers
    // that check enum switches can point out a new mistake kind left without a text.
    return {};
}

// Takes an option's value into the command; what is wrong with it, for the user.
std::optional<QString> TakeOption(const GivenOption& given, ScheduleCommand& command) {
    // Used only in the messages; the command takes the argument as it was given.
    const QString value = QString::fromStdString(given.value);
    if (given.name == "--xlsx") {
        command.xlsx = given.value;
    } else if (given.name == "--pdf") {
        command.pdf = given.value;
    } else if (given.name == "--dir") {
        command.folder = given.value;
    } else if (given.name == "--year") {
        // Not a number and out of range both come back empty and share one message. An empty year
        // otherwise means that none was given, so a failed command must be dropped, as
        // ParseScheduleCommand does.
        command.year = WholeNumber(given.value, kFirstYear, kLastYear);
        if (!command.year) {
            return QCoreApplication::translate("lomaris-schedule",
                                               "--year: «%1» — не год от %2 до %3")
                .arg(value)
                .arg(kFirstYear)
                .arg(kLastYear);
        }
    } else {
        // This branch takes whatever name the ones above did not, which with the present kOptions
        // is --max-away. A new option needs its own branch before it, or its value would be read
        // as this number. Zero is allowed here.
        command.maxAway = WholeNumber(given.value, 0, kMostAway);
        if (!command.maxAway) {
            return QCoreApplication::translate("lomaris-schedule",
                                               "--max-away: «%1» — не число от 0 до %2")
                .arg(value)
                .arg(kMostAway);
        }
    }
    return std::nullopt;
}

// What is wrong with the files of a command: none to read, or one file in two roles.
std::optional<QString> FilesMistake(const ScheduleCommand& command) {
    // A missing table is a mistake only when files are to be written; the window can start without
    // one.
    if (command.WritesFiles() && command.table.empty()) {
        return QCoreApplication::translate("lomaris-schedule",
                                           "не указана таблица, по которой составить график");
    }
    // Writing to the table's own name would replace the user's input with the output, so each
    // output file is compared with it before anything runs.
    for (const auto& file : {command.xlsx, command.pdf}) {
        if (file && !command.table.empty() && SameFile(*file, command.table)) {
            return QCoreApplication::translate("lomaris-schedule",
                                               "файл «%1» — это сама таблица; укажите другой")
                .arg(QString::fromStdString(file->string()));
        }
    }
    // The files are written one after the other, so with a shared name the second would replace
    // the first.
    if (command.xlsx && command.pdf && SameFile(*command.xlsx, *command.pdf))
        return QCoreApplication::translate("lomaris-schedule",
                                           "--xlsx и --pdf указывают на один файл");
    return std::nullopt;
}

}  // namespace

// The order of the checks decides what the user hears: a bad option value comes before a failure
// of the command line itself, and both come before help. A command is returned only if none of
// them found a mistake.
ParsedScheduleCommand ParseScheduleCommand(const std::vector<std::string>& arguments) {
    const CommandLine line = ReadCommandLine(kSyntax, arguments);
    ScheduleCommand command;
    for (const GivenOption& given : line.options) {
        if (auto mistake = TakeOption(given, command)) return {std::nullopt, std::move(*mistake)};
    }
    if (line.failure) return {std::nullopt, MistakeText(*line.failure)};
    command.help = line.help;
    if (!line.arguments.empty()) command.table = line.arguments.front();
    // Help returns before the files are checked, so `--xlsx OUT.xlsx --help` shows the usage
    // instead of complaining that no table was named.
    if (command.help) return {std::move(command), {}};
    if (auto mistake = FilesMistake(command)) return {std::nullopt, std::move(*mistake)};
    return {std::move(command), {}};
}

// The base class keeps the text as UTF-8 for what(), and m_text keeps it as a QString for Text(),
// so callers need not convert it back.
ScheduleSettingsError::ScheduleSettingsError(const QString& text)
    : std::runtime_error(text.toStdString()), m_text(text) {}

ScheduleSettings::ScheduleSettings(const std::filesystem::path& folder) {
    // An imported year that cannot be read is replaced by the shipped one; the schedule is
    // made, and the user hears of it as the window's user does.
    LoadedFolderSettings loaded = LoadFolderSettings(folder);
    if (!loaded.settings) {
        const QString file = ShownFileName(loaded.failure.file);
        if (loaded.failure.kind == FolderSettingsFailure::Kind::cannotOpen) {
            throw ScheduleSettingsError(
                QCoreApplication::translate("lomaris-schedule",
                                            "Не удалось прочитать файл настроек «%1»: его нет или "
                                            "его нельзя открыть. Укажите папку, "
                                            "где программа хранит настройки (--dir).")
                    .arg(file));
        }
        // Passing both strings to one arg() call fills the places in a single pass. With chained
        // calls, a file name containing "%2" would itself be taken for a place to fill.
        throw ScheduleSettingsError(
            QCoreApplication::translate(
                "lomaris-schedule",
                "Файл настроек «%1» повреждён или записан не этой программой: %2")
                .arg(file, QString::fromStdU16String(loaded.failure.detail)));
    }
    // simplified() turns line breaks and runs of spaces into single spaces, so each warning fits
    // on one line of `err`.
    for (const std::u16string& problem : loaded.settings->warnings)
        m_warnings << QString::fromStdU16String(problem).simplified();
    // The calendar is moved out, so nothing after this line may use the one in `loaded`.
    m_calendar = std::move(loaded.settings->calendar);
    m_includeDaysOff = loaded.settings->includeDaysOff;
}

Schedule ScheduleSettings::Plan(const ScheduleTable& table, const ScheduleOptions& options) const {
    return PlanSchedule(m_calendar, m_includeDaysOff, table, options);
}

QString ScheduleWriteFailureText(const WriteFailure& failure) {
    return QCoreApplication::translate("lomaris-schedule",
                                       "Не удалось записать файл «%1»: %2. Файл не изменён.")
        .arg(failure.ShownFile(), QString::fromStdU16String(failure.Reason()));
}

int RunScheduleCommand(const ScheduleCommand& command, std::ostream& out, std::ostream& err,
                       const ScheduleFileWriter& pdf) {
    // Prints one line and returns the failure status, so a caller can report and leave in one
    // statement. Some callers below use only the printing.
    const auto fail = [&err](const QString& text) {
        err << kProgram << text.toStdString() << '\n';
        return kScheduleNotWritten;
    };
    // Refused before the settings and the table are read, so no workbook is left behind by a
    // command whose PDF could not be made.
    if (command.pdf && !pdf)
        return fail(QCoreApplication::translate("lomaris-schedule",
                                                "эта сборка программы не записывает PDF"));

    // The optional lets the settings be built inside the try block and still be used after it.
    std::optional<ScheduleSettings> settings;
    try {
        settings.emplace(command.folder);
    } catch (const ScheduleSettingsError& error) {
        return fail(error.Text());
    }
    for (const QString& warning : settings->Warnings()) {
        err << kProgram
            << QCoreApplication::translate("lomaris-schedule", "предупреждение: ").toStdString()
            << warning.toStdString() << '\n';
    }

    const ScheduleTable table = ReadScheduleTableFile(command.table);
    if (TableUnreadable(table)) {
        // Each problem gets its own line on `err`; the status `fail` returns is ignored here and
        // given once after the loop.
        for (const TableProblem& problem : table.problems) {
            fail(QCoreApplication::translate("lomaris-schedule", "%1: %2")
                     .arg(ShownFileName(command.table), schedule_text::TableProblemText(problem)));
        }
        return kScheduleNotWritten;
    }
    const Schedule schedule = settings->Plan(table, command.Options());

    for (const ScheduleFinding& finding : schedule.findings)
        Line(out, schedule_text::FindingLine(schedule, finding));
    // Every finding is printed above, but only those that NeedsALook picks are counted. The same
    // count goes into the summary and the status, so the two agree.
    const auto toLookAt =
        std::count_if(schedule.findings.begin(), schedule.findings.end(), Schedule::NeedsALook);
    Line(out,
         QCoreApplication::translate(
             "lomaris-schedule",
             "График отпусков на %1 год: сотрудников — %2, частей отпуска — %3, замечаний — %4.")
             .arg(schedule.year)
             .arg(schedule.people.size())
             .arg(schedule.parts.size())
             .arg(toLookAt));

    // The starting status assumes that the files get written; a failed write below replaces it
    // with kScheduleNotWritten and nothing sets it back.
    int status = toLookAt > 0 ? kScheduleFindings : kScheduleClean;
    // A failure does not stop the other file. If the workbook fails and the PDF succeeds, `err`
    // names the workbook, `out` names the PDF, and the status is 2.
    const auto write = [&](const std::filesystem::path& file, const ScheduleFileWriter& writer) {
        if (const auto failure = writer(schedule, file)) {
            status = fail(ScheduleWriteFailureText(*failure));
        } else {
            Line(out, QCoreApplication::translate("lomaris-schedule", "Записан файл «%1».")
                          .arg(ShownFileName(file)));
        }
    };
    if (command.xlsx) write(*command.xlsx, WriteScheduleWorkbook);
    if (command.pdf) write(*command.pdf, pdf);
    // Output may sit in a buffer, so an error such as a full disk can show up only on flushing;
    // testing the stream earlier could miss it. Lost findings give status 2 even when the files
    // were written.
    out.flush();
    if (!out)
        return fail(
            QCoreApplication::translate("lomaris-schedule", "не удалось вывести замечания"));
    return status;
}

int ScheduleProgramMain(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err, const ScheduleFileWriter& pdf,
                        const std::function<int(const ScheduleCommand&)>& window) {
    platform::UseSystemLocalServices();
    // Looks at the raw arguments, so a version request is answered before parsing and no mistake
    // elsewhere on the line can get in its way.
    if (AsksForVersion(arguments)) {
        out << VersionLine("lomaris-schedule");
        return kScheduleClean;
    }
    const ParsedScheduleCommand parsed = ParseScheduleCommand(arguments);
    if (!parsed.command) {
        err << kProgram << parsed.error.toStdString() << "\n" << ScheduleUsageText().toStdString();
        return kScheduleNotWritten;
    }
    if (parsed.command->help) {
        out << ScheduleUsageText().toStdString();
        return kScheduleClean;
    }
    // FilesMistake has already refused a command that writes files without a table, so
    // RunScheduleCommand reads command.table without checking that it is set.
    if (parsed.command->WritesFiles()) return RunScheduleCommand(*parsed.command, out, err, pdf);
    return window(*parsed.command);
}
