// lomaris-schedule's command line, and what its window and its command line both start from:
// a working folder's settings, a table of leave parts read and worked out into a schedule.
//
//     lomaris-schedule PLAN.csv --xlsx OUT.xlsx [--pdf OUT.pdf] [--dir DIR] [--year YYYY]
//                      [--max-away N]
//     lomaris-schedule [PLAN.csv] [--dir DIR] [--year YYYY] [--max-away N]   (the window)
//
// With a file to write the program writes it and prints the findings; without one it opens
// its window. The PDF is drawn by the window's side of the program, which hands its writer
// in; the command line knows only that it writes a schedule to a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "formats/safe_write.h"
#include "leave/leave_schedule.h"

// Exit statuses of the command line.
inline constexpr int kScheduleClean = 0;       // written; nothing to look at
inline constexpr int kScheduleFindings = 1;    // written; findings to look at, or rows left out
inline constexpr int kScheduleNotWritten = 2;  // a file, the settings or the table failed, or
                                               // the command line is wrong: nothing written
                                               // that failed

struct ScheduleCommand {
    std::filesystem::path table;  // empty: none given (the window opens without one)
    std::optional<std::filesystem::path> xlsx;
    std::optional<std::filesystem::path> pdf;
    std::filesystem::path folder = ".";
    std::optional<int> year;
    std::optional<std::int32_t> maxAway;
    bool help = false;

    bool WritesFiles() const { return xlsx.has_value() || pdf.has_value(); }
    ScheduleOptions Options() const { return {year, maxAway}; }
};

struct ParsedScheduleCommand {
    std::optional<ScheduleCommand> command;
    QString error;  // when there is no command: what is wrong, for the user
};

// The arguments after the program's name.
ParsedScheduleCommand ParseScheduleCommand(const std::vector<std::string>& arguments);
QString ScheduleUsageText();

// The settings of a working folder cannot be used; the text says why, for the user.
class ScheduleSettingsError : public std::runtime_error {
public:
    explicit ScheduleSettingsError(const QString& text);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// A working folder's calendar and counting mode, read once, for as many tables as asked.
class ScheduleSettings {
public:
    // Throws ScheduleSettingsError.
    explicit ScheduleSettings(const std::filesystem::path& folder);

    const WorkCalendar& Calendar() const { return m_calendar; }
    bool IncludesDaysOff() const { return m_includeDaysOff; }
    // What the main window would have warned of and gone on without: imported years of the
    // production calendar that cannot be read.
    const QStringList& Warnings() const { return m_warnings; }

    Schedule Plan(const ScheduleTable& table, const ScheduleOptions& options) const;

private:
    WorkCalendar m_calendar;
    bool m_includeDaysOff = false;
    QStringList m_warnings;
};

// Writes a schedule to a file, whole or not at all; nothing on success.
using ScheduleFileWriter =
    std::function<std::optional<WriteFailure>(const Schedule&, const std::filesystem::path&)>;

// What failed writing a file, for the user: the file, the reason, and that it is unchanged.
QString ScheduleWriteFailureText(const WriteFailure& failure);

// Runs a command that writes files: the findings to `out`, one a line, then what was
// written; problems to `err`. `pdf` may be empty, and then --pdf is refused. Returns the
// exit status.
int RunScheduleCommand(const ScheduleCommand& command, std::ostream& out, std::ostream& err,
                       const ScheduleFileWriter& pdf);

// The whole program's start, for its main(): the system's clock and date form handed to the
// calculation; the arguments after the program's name parsed; a mistake in them said on
// `err` with the usage (status 2); --help's usage on `out`; a command that writes files run;
// otherwise `window` opens the window for the command and its status is the program's.
int ScheduleProgramMain(const std::vector<std::string>& arguments, std::ostream& out,
                        std::ostream& err, const ScheduleFileWriter& pdf,
                        const std::function<int(const ScheduleCommand&)>& window);
