// lomaris-schedule's command line run as a user runs it: a process with a table, a settings
// folder (the installation's calc.cfg), its output and exit status, and the files it
// writes or, on failure, leaves as they were.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/schedule_command.h"

namespace {

// One finished run. The status is the program's exit code, -2 after a crash, or the initial -1
// when the program did not finish.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Gives each test a temporary folder of its own with the default calc.cfg in it. RunProgram makes
// that folder the working directory, so the bare file names in a test's arguments mean the same
// files that Write and Read reach through Path.
class ScheduleProgram : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // its settings.
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(LOMARIS_DEFAULT_SETTINGS_FILE),
                                Path(QStringLiteral("calc.cfg"))));
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // A failed ASSERT here leaves this helper alone, not the calling test: the test is marked as
    // failed but continues.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        // The marker tells a file that cannot be opened from an empty one, so comparing the
        // contents also notices a deleted file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Runs the program in the test's folder, where calc.cfg is.
    ProgramRun RunProgram(const QStringList& arguments) const {
        QProcess process;
        process.setWorkingDirectory(m_folder.path());
        // Dates come in the user's short form, as in the window: a Russian user's here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        // LC_ALL would override LANG entirely, LC_TIME would override it for dates, and LANGUAGE
        // would override it for the choice of translations. With any of them left from the
        // developer's own environment, the expected Russian texts and dates could change.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_TIME"));
        environment.remove(QStringLiteral("LANGUAGE"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LOMARIS_SCHEDULE_RUNNER), arguments);
        ProgramRun run;
        // Also false when the program could not be started, so both cases end here with status -1.
        // A child still running after the minute is killed by the destructor of QProcess.
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << "the program did not finish";
            return run;
        }
        // A crash gets -2, which keeps it apart from the -1 of a run that did not finish.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QTemporaryDir m_folder;
};

// A department's real cases, as a spreadsheet in Russia saves it: Windows-1251,
// semicolons, Russian headers in their own case, dates in both forms.
const char* const kDepartment =
    "Структурное подразделение;Должность;ФИО;Табельный номер;Дата начала;Количество дней;Положено "
    "дней\n"
    "ОТК;Контролёр;Иванова Анна;17;01.06.2026;14;28\n"
    "ОТК;Контролёр;Иванова Анна;17;2026-08-03;7;\n"
    "ОТК;Контролёр;Иванова Анна;17;2026-10-05;7;\n"
    "ОТК;Инженер;Петров Пётр;18;2026-06-08;10;\n"
    "ОТК;Инженер;Петров Пётр;18;2026-09-07;10;\n"
    "ОТК;Инженер;Петров Пётр;18;2026-11-09;8;\n"
    "ОТК;Инженер;Сидорова Ольга;19;2026-06-08;14;\n"
    "ОТК;Инженер;Сидорова Ольга;19;2026-12-21;14;\n"
    "ОТК;Техник;Кузнецов Юрий;20;2026-03-02;14;\n"
    "ОТК;Техник;Кузнецов Юрий;20;2026-03-17;14;\n"
    "ОТК;Техник;Орлов Глеб;21;2026-04-06;28;\n"
    "ОТК;Техник;Белов Ян;22;31.02.2026;28;\n";

// The literals are UTF-8, so the text goes through QString before it is encoded. encode() gives a
// lazy object that refers to the encoder; the QByteArray return type turns it into bytes while the
// encoder still exists.
QByteArray Windows1251(const char* text) {
    QStringEncoder encoder("windows-1251");
    return encoder.encode(QString::fromUtf8(text));
}

// Rows are counted with the header as row 1, so the twelfth person's line is row 13. That row has
// an impossible date and adds a finding but no leave part: the other five people have 3 + 3 + 2 +
// 2 + 1 = 11 parts. With 12 June a holiday, Иванова's 14 days from 1 June end on 15 June, while
// Петров and Сидорова, both away from 8 June, return later; so three are away from 8 to 15 June
// against a limit of 2.
TEST_F(ScheduleProgram, TheDepartmentsYearIsCheckedWrittenAndEveryFindingPrinted) {
    Write(QStringLiteral("plan.csv"), Windows1251(kDepartment));
    const ProgramRun run = RunProgram({QStringLiteral("plan.csv"), QStringLiteral("--xlsx"),
                                       QStringLiteral("график.xlsx"), QStringLiteral("--max-away"),
                                       QStringLiteral("2")});
    // Findings have a status of their own and go to standard output. They do not stop the workbook
    // from being written, as the last checks show.
    EXPECT_EQ(run.status, kScheduleFindings) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // Skipping empty parts drops the piece after the final line break, which would otherwise count
    // as one more line.
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Each line: the table's row, who, what. Иванова's 14 + 7 + 7 gives none; Орлов's 28 none.
    const QStringList expected = {
        QStringLiteral("Строка 13, столбец «Дата начала»: «31.02.2026» — такого дня в календаре "
                       "нет."),
        QStringLiteral("Петров Пётр (ОТК, таб. № 18): ни одна часть отпуска не длится 14 "
                       "календарных дней или больше"),
        // Over New Year: 1-8 January are holidays, so 14 days run to 11 January.
        QStringLiteral("Строка 9: Сидорова Ольга (ОТК, таб. № 19): часть с 21.12.2026 "
                       "заканчивается 11.01.2027, уже после 2026 года."),
        // 8 March inside the first part moves its end to 16 March.
        QStringLiteral("Строка 11: Кузнецов Юрий (ОТК, таб. № 20): часть с 17.03.2026 начинается "
                       "сразу после части с "
                       "02.03.2026, которая заканчивается 16.03.2026, без рабочего дня между ними: "
                       "это один отпуск."),
        // Working days 8-11 and 15 June; 12 June is a holiday.
        QStringLiteral("ОТК: 08.06.2026–15.06.2026 в отпуске одновременно: до 3, допустимо: 2 "
                       "(Иванова Анна, Петров Пётр, Сидорова Ольга)."),
    };
    // Two lines follow the findings, the totals and the written file: 5 + 2 = 7. This is an ASSERT
    // because the loop and the checks below index into the list.
    ASSERT_EQ(lines.size(), expected.size() + 2) << run.out.toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        // Compares the beginning of the line, so a finding may go on with further words. The order
        // of the findings is checked too, since each line is matched by its position.
        EXPECT_TRUE(lines[i].startsWith(expected[i]))
            << lines[i].toStdString() << "\n  expected: " << expected[i].toStdString();
    }
    EXPECT_EQ(
        lines[expected.size()],
        QStringLiteral(
            "График отпусков на 2026 год: сотрудников — 5, частей отпуска — 11, замечаний — 5."));
    // The file was named relative to the working directory, but the message is expected to give
    // its full path with the platform's separators.
    EXPECT_EQ(lines.last(),
              QStringLiteral("Записан файл «%1».")
                  .arg(QDir::toNativeSeparators(Path(QStringLiteral("график.xlsx")))));
    // An .xlsx file is a ZIP archive, and these four bytes open one. The sheets inside are not
    // looked at here.
    EXPECT_TRUE(Read(QStringLiteral("график.xlsx")).startsWith("PK\x03\x04"));
}

// The counterpart of the department's table: comma-separated UTF-8 with the other set of headers.
// The parts of 14, 7 and 7 days include one of at least 14, and with a single person no more than
// one can be away, which the limit of 1 permits.
TEST_F(ScheduleProgram, AScheduleWithNothingToLookAtExitsWithZero) {
    Write(QStringLiteral("plan.csv"),
          "department,position,person,personnel_number,first_day,days\n"
          "Склад,Кладовщик,Ёлкин Фёдор,30,2026-06-01,14\n"
          "Склад,Кладовщик,Ёлкин Фёдор,30,2026-08-03,7\n"
          "Склад,Кладовщик,Ёлкин Фёдор,30,2026-10-05,7\n");
    const ProgramRun run =
        RunProgram({QStringLiteral("plan.csv"), QStringLiteral("--xlsx"),
                    QStringLiteral("out.xlsx"), QStringLiteral("--max-away"), QStringLiteral("1")});
    EXPECT_EQ(run.status, kScheduleClean) << run.out.toStdString() << run.err.toStdString();
    // What follows the totals is left unchecked.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral(
        "График отпусков на 2026 год: сотрудников — 1, частей отпуска — 3, замечаний — 0.")))
        << run.out.toStdString();
}

// Nothing is written when the command cannot be carried out, and a file of the same name
// stays as it was.
TEST_F(ScheduleProgram, WhatCannotBeDoneIsSaidAndNoFileIsWritten) {
    // A table that can be read, so that the cases using it fail for the reason each one names and
    // not because of its contents.
    const QByteArray table =
        "department,position,person,personnel_number,first_day,days\n"
        "Склад,Кладовщик,Ёлкин Фёдор,30,2026-06-01,28\n";
    Write(QStringLiteral("plan.csv"), table);
    // The length is given because the data contains zero bytes: without it QByteArray would stop
    // at the first one and keep 4 bytes of the 8.
    Write(QStringLiteral("binary.csv"), QByteArray("PK\x03\x04\0\0\0\x14", 8));
    // Stays empty, so a run pointed at it finds no calc.cfg there.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("nocfg")));
    // A folder that occupies the name of an output file, so the file cannot be put there.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.xlsx")));
    const QByteArray old = "last year's schedule";
    // Known contents under the output name used by most cases; any write to it would show in the
    // comparison after each run.
    Write(QStringLiteral("out.xlsx"), old);

    // One command line that must be refused, with the name the failure trace shows for it.
    struct Case {
        const char* name;
        QStringList arguments;
        QString error;  // a part of what the program says
    };
    // Some cases depend on what is absent: other.csv, missing.csv and the folder nowhere are never
    // created. For two tables the expected message is still about the repeated table, not about a
    // missing file. In the case of the table itself, out.xlsx and ./out.xlsx are spelled
    // differently but name one file, so comparing the arguments as plain text would not be enough.
    const std::vector<Case> cases = {
        {"unknown option",
         {"plan.csv", "--xlsx", "out.xlsx", "--width", "3"},
         "неизвестный параметр «--width»"},
        {"no value", {"plan.csv", "--xlsx"}, "после --xlsx нужно значение"},
        {"year not a number",
         {"plan.csv", "--xlsx", "out.xlsx", "--year", "2026г"},
         "--year: «2026г» — не год"},
        {"negative limit",
         {"plan.csv", "--xlsx", "out.xlsx", "--max-away", "-1"},
         "--max-away: «-1» — не число"},
        {"no table", {"--xlsx", "out.xlsx"}, "не указана таблица"},
        {"two tables", {"plan.csv", "other.csv", "--xlsx", "out.xlsx"}, "таблица указана дважды"},
        {"the table itself", {"out.xlsx", "--xlsx", "./out.xlsx"}, "это сама таблица"},
        {"one file twice",
         {"plan.csv", "--xlsx", "out.xlsx", "--pdf", "out.xlsx"},
         "указывают на один файл"},
        {"no PDF writer here",
         {"plan.csv", "--xlsx", "out.xlsx", "--pdf", "out.pdf"},
         "не записывает PDF"},
        {"no settings",
         {"plan.csv", "--xlsx", "out.xlsx", "--dir", "nocfg"},
         "Не удалось прочитать файл настроек"},
        {"not a table", {"binary.csv", "--xlsx", "out.xlsx"}, "binary.csv"},
        {"no such table", {"missing.csv", "--xlsx", "out.xlsx"}, "missing.csv"},
        {"a folder under the name",
         {"plan.csv", "--xlsx", "folder.xlsx"},
         "Не удалось записать файл"},
        {"no such folder", {"plan.csv", "--xlsx", "nowhere/out.xlsx"}, "Файл не изменён"},
    };
    for (const Case& c : cases) {
        // The cases share the checks below, so a failure needs the case's name to be traced to its
        // command line.
        SCOPED_TRACE(c.name);
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, kScheduleNotWritten);
        EXPECT_TRUE(run.err.contains(c.error)) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("lomaris-schedule: ")))
            << run.err.toStdString();
        // Checked after each run, not once at the end, because the cases share one folder: the
        // first one to change a file is then named by the trace.
        EXPECT_EQ(Read(QStringLiteral("out.xlsx")), old);
        EXPECT_EQ(Read(QStringLiteral("plan.csv")), table);
    }
    // Catches leftovers of any run, such as an out.pdf or a temporary file; Hidden is there for
    // names beginning with a dot. QDir sorts by name by default, so the expected names must stay
    // in alphabetical order.
    EXPECT_EQ(
        QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        (QStringList{QStringLiteral("binary.csv"), QStringLiteral("calc.cfg"),
                     QStringLiteral("folder.xlsx"), QStringLiteral("nocfg"),
                     QStringLiteral("out.xlsx"), QStringLiteral("plan.csv")}));
}

// Calls the parser directly, without a process or any files, so the paths need not exist. Here
// --pdf is accepted: refusing it is left to the program that cannot write one, as the case above
// expects.
TEST(ScheduleArguments, TheYearTheLimitAndTheFilesAreTakenAsGiven) {
    const ParsedScheduleCommand parsed =
        ParseScheduleCommand({"plan.csv", "--dir", "/srv/hr", "--year", "2027", "--max-away", "0",
                              "--pdf", "p.pdf", "--xlsx", "x.xlsx"});
    // Must stop the test when there is no command, since the optional is dereferenced next.
    ASSERT_TRUE(parsed.command.has_value()) << parsed.error.toStdString();
    const ScheduleCommand& command = *parsed.command;
    EXPECT_EQ(command.table, "plan.csv");
    EXPECT_EQ(command.folder, "/srv/hr");
    EXPECT_EQ(command.year, 2027);
    // Zero is a limit like any other, while -1 is refused in the cases above.
    EXPECT_EQ(command.maxAway, 0);
    EXPECT_EQ(command.xlsx, "x.xlsx");
    EXPECT_EQ(command.pdf, "p.pdf");
    EXPECT_TRUE(command.WritesFiles());

    // After "--" a table named like an option is a table.
    const ParsedScheduleCommand dashed = ParseScheduleCommand({"--dir", "d", "--", "--year"});
    ASSERT_TRUE(dashed.command.has_value()) << dashed.error.toStdString();
    EXPECT_EQ(dashed.command->table, "--year");
    // The word was taken as the table, so it must not have set a year as well.
    EXPECT_FALSE(dashed.command->year.has_value());

    // Without a file to write: the window's command, with or without a table.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{},
          {"plan.csv"},
          {"--dir", "d", "plan.csv", "--max-away", "3"}}) {
        const ParsedScheduleCommand window = ParseScheduleCommand(arguments);
        ASSERT_TRUE(window.command.has_value()) << window.error.toStdString();
        EXPECT_FALSE(window.command->WritesFiles());
    }
}

}  // namespace

namespace {

// --version alone says the program's name and version, as the other tools do.
TEST_F(ScheduleProgram, SaysItsVersion) {
    const ProgramRun run = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(run.status, 0);
    // The macro has to be a string literal, because it is joined to its neighbours at compile
    // time. The whole output is compared, including the single line break at its end.
    EXPECT_EQ(run.out.toStdString(), "lomaris-schedule " LOMARIS_VERSION "\n");
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

}  // namespace
