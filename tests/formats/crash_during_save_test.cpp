// Saves of a working folder killed half-way, as a crash or a power cut stops them: the real
// programs (lomaris-settings import-calendar and remove-calendar, and the options dialog's
// "ОК" in a program of its own) killed with SIGKILL just before each step of the save in
// turn (a file created, renamed, removed, synced), and at random moments on a slow disk.
// After each, the next program that reads the folder finds it holding all the old files or
// all the new ones, nothing else beside them, and reads it.
#include <gtest/gtest.h>
#include <signal.h>

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every file and folder in a folder and below it, with the files' bytes: a stray file left
// by a save shows as a difference.
using Snapshot = std::map<std::string, QByteArray>;

Snapshot Take(const fs::path& folder) {
    Snapshot snapshot;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        if (entry.is_directory()) {
            snapshot[name + "/"] = QByteArray();
            continue;
        }
        QFile file(QString::fromStdString(entry.path().string()));
        snapshot[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
    }
    return snapshot;
}

std::string Names(const Snapshot& snapshot) {
    std::string names;
    for (const auto& [name, bytes] : snapshot) names += name + " ";
    return names;
}

struct Ran {
    bool killed = false;
    int status = -1;
    QString err;
};

// What a run is given besides its arguments.
struct Crash {
    long killAtStep = 0;  // 0: never
    int slowSyncMs = 0;
    int killAfterMs = -1;  // from outside, that long after the start; -1: never
};

// Runs a program in `folder` with the step counter loaded into it.
Ran RunKillable(const QString& program, const QStringList& arguments, const fs::path& folder,
                const Crash& crash = {}, const QString& stepsFile = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_PRELOAD", LOMARIS_KILL_AT_STEP_LIBRARY);
    // A sanitized program wants its runtime first; the counter is loaded before it.
    environment.insert("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANG", "ru_RU.UTF-8");
    environment.remove("LC_ALL");
    if (crash.killAtStep > 0)
        environment.insert("LOMARIS_KILL_AT_STEP", QString::number(crash.killAtStep));
    if (crash.slowSyncMs > 0)
        environment.insert("LOMARIS_SLOW_SYNC_MS", QString::number(crash.slowSyncMs));
    if (!stepsFile.isEmpty()) environment.insert("LOMARIS_STEPS_FILE", stepsFile);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder.string()));
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted(30000)) return ran;
    if (crash.killAfterMs >= 0) {
        if (!process.waitForFinished(crash.killAfterMs))
            ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    }
    process.waitForFinished(120000);
    ran.killed = process.exitStatus() == QProcess::CrashExit;
    ran.status = process.exitCode();
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// The program that reads the folder afterwards, without the counter: it must finish or
// undo the save and read what it finds.
void ExpectReadable(const fs::path& folder, const std::string& when) {
    QProcess reader;
    reader.setWorkingDirectory(QString::fromStdString(folder.string()));
    reader.start(LOMARIS_SETTINGS_TOOL, {"calendar-years", "--dir", "."});
    ASSERT_TRUE(reader.waitForFinished(30000)) << when;
    EXPECT_EQ(reader.exitCode(), 0) << when << ": " << reader.readAllStandardError().toStdString();
    QProcess print;
    print.setWorkingDirectory(QString::fromStdString(folder.string()));
    print.start(LOMARIS_SETTINGS_TOOL, {"print", "calc.cfg"});
    ASSERT_TRUE(print.waitForFinished(30000)) << when;
    EXPECT_EQ(print.exitCode(), 0) << when << ": " << print.readAllStandardError().toStdString();
}

// A production calendar of 2022-2026 as the official tables are laid out: a row a year, a
// column a month listing its days off. Every weekend, the first `januaryDays` days of January
// and the `extra` day of each May, so that two versions differ in every year.
QByteArray FiveYears(int januaryDays, int extra) {
    QByteArray csv =
        "Год/Месяц,Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,"
        "Октябрь,Ноябрь,Декабрь\n";
    for (int year = 2022; year <= 2026; ++year) {
        csv += QByteArray::number(year);
        for (int month = 1; month <= 12; ++month) {
            QStringList days;
            const QDate first(year, month, 1);
            for (int day = 1; day <= first.daysInMonth(); ++day) {
                const QDate date(year, month, day);
                if (date.dayOfWeek() >= 6 || (month == 1 && day <= januaryDays) ||
                    (month == 5 && day == extra)) {
                    days << QString::number(day);
                }
            }
            csv += ",\"" + days.join(',').toUtf8() + "\"";
        }
        csv += "\n";
    }
    return csv;
}

class CrashDuringSave : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scratch.isValid());
        m_root = m_scratch.path().toStdString();
        fs::create_directory(Old());
        fs::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, Old() / "calc.cfg");
    }

    fs::path Old() const { return m_root / "old"; }
    fs::path Scratch(const std::string& name) const { return m_root / name; }

    void Write(const std::string& name, const QByteArray& bytes) {
        QFile file(QString::fromStdString(Scratch(name).string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A fresh copy of the folder as it stands before the save.
    fs::path CopyOfOld(const std::string& name) {
        const fs::path copy = Scratch(name);
        fs::remove_all(copy);
        fs::copy(Old(), copy, fs::copy_options::recursive);
        return copy;
    }

    // The folder after the save ran to its end, and the steps it took.
    Snapshot New(const QString& program, const QStringList& arguments, long& steps) {
        const fs::path folder = CopyOfOld("new");
        const QString stepsFile = QString::fromStdString(Scratch("steps").string());
        const Ran ran = RunKillable(program, arguments, folder, {}, stepsFile);
        EXPECT_FALSE(ran.killed);
        EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
        QFile counted(stepsFile);
        steps = counted.open(QIODevice::ReadOnly) ? counted.readAll().trimmed().toLong() : 0;
        return Take(folder);
    }

    // The save killed before each of its steps in turn: all old or all new each time, and
    // both seen, the kills falling on either side of the moment the save counts as made.
    void KillAtEachStep(const QString& program, const QStringList& arguments) {
        const Snapshot old = Take(Old());
        long steps = 0;
        const Snapshot made = New(program, arguments, steps);
        ASSERT_NE(old, made);
        ASSERT_GT(steps, 5);
        int olds = 0, news = 0;
        for (long step = 1; step <= steps; ++step) {
            const fs::path folder = CopyOfOld("killed");
            const Ran ran = RunKillable(program, arguments, folder, {step});
            const std::string when =
                "killed before step " + std::to_string(step) + " of " + std::to_string(steps);
            ExpectReadable(folder, when);
            const Snapshot after = Take(folder);
            // The last steps may come after the save, as the program ends.
            if (!ran.killed) EXPECT_EQ(after, made) << when << ": " << ran.err.toStdString();
            EXPECT_TRUE(after == old || after == made)
                << when << ": the folder holds " << Names(after) << "\nold: " << Names(old)
                << "\nnew: " << Names(made);
            olds += after == old;
            news += after == made;
        }
        EXPECT_GT(olds, 0);
        EXPECT_GT(news, 0);
    }

    QTemporaryDir m_scratch;
    fs::path m_root;
};

const QString kSettingsTool = QStringLiteral(LOMARIS_SETTINGS_TOOL);

TEST_F(CrashDuringSave, AnImportOverOtherYearsIsAllOrNothing) {
    Write("other.csv", FiveYears(8, 2));
    Write("official.csv", FiveYears(10, 12));
    const Ran first =
        RunKillable(kSettingsTool, {"import-calendar", "../other.csv", "--dir", "."}, Old());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    KillAtEachStep(kSettingsTool, {"import-calendar", "../official.csv", "--dir", "."});
}

TEST_F(CrashDuringSave, ARemovalOfSeveralYearsIsAllOrNothing) {
    Write("other.csv", FiveYears(8, 2));
    const Ran first =
        RunKillable(kSettingsTool, {"import-calendar", "../other.csv", "--dir", "."}, Old());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    KillAtEachStep(kSettingsTool, {"remove-calendar", "2022", "2024", "2026", "--dir", "."});
}

// "ОК" after days off no longer counted, the production calendar off and an imported 2027
// removed: calc.cfg, the switch and the year's file change together or not at all.
TEST_F(CrashDuringSave, TheOptionsDialogsSaveIsAllOrNothing) {
    const Ran first = RunKillable(
        kSettingsTool,
        {"import-calendar", LOMARIS_SETTINGS_TEST_DATA "/calendar-2027.xml", "--dir", "."}, Old());
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    KillAtEachStep(LOMARIS_OPTIONS_OK_RUNNER, {});
}

// Killed from outside at a random moment, on a disk whose every sync takes 20 ms.
TEST_F(CrashDuringSave, RandomKillsOnASlowDiskLeaveOldOrNew) {
    Write("other.csv", FiveYears(8, 2));
    Write("official.csv", FiveYears(10, 12));
    const QStringList import = {"import-calendar", "../official.csv", "--dir", "."};
    ASSERT_EQ(
        RunKillable(kSettingsTool, {"import-calendar", "../other.csv", "--dir", "."}, Old()).status,
        0);
    const Snapshot old = Take(Old());
    long steps = 0;
    const Snapshot made = New(kSettingsTool, import, steps);

    QElapsedTimer timer;
    timer.start();
    RunKillable(kSettingsTool, import, CopyOfOld("timed"), {0, 20});
    const int whole = static_cast<int>(timer.elapsed());
    for (int run = 0; run < 30; ++run) {
        const int after = QRandomGenerator::global()->bounded(whole + 1);
        const fs::path folder = CopyOfOld("killed");
        RunKillable(kSettingsTool, import, folder, {0, 20, after});
        const std::string when = "killed " + std::to_string(after) + " ms after the start";
        ExpectReadable(folder, when);
        const Snapshot found = Take(folder);
        EXPECT_TRUE(found == old || found == made) << when << ": the folder holds " << Names(found);
    }
}

}  // namespace
