/*
 * Writes settings files into temporary folders and runs the planner as a child process, collecting
 * its output and exit status. A folder object's Path() can serve as RunPlan's working folder; the
 * object must outlive that run, because its QTemporaryDir deletes the folder on destruction.
 */
#include "plan_test_support.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "formats/settings_file.h"

SettingsFolder::SettingsFolder(std::initializer_list<int> weekendDays,
                               std::initializer_list<std::pair<int, int>> holidays,
                               bool includeDaysOff)
    : SettingsFolder(std::vector<int>(weekendDays), std::vector<std::pair<int, int>>(holidays),
                     includeDaysOff) {}

SettingsFolder::SettingsFolder(const std::vector<int>& weekendDays,
                               const std::vector<std::pair<int, int>>& holidays,
                               bool includeDaysOff) {
    m_path = m_dir.path().toStdString();
    SettingsData data;
    data.bIncludeDaysOff = includeDaysOff ? 1 : 0;
    // Each of the seven weekdays gets an entry, off or not: {1, 7} gives the flags 1, 0, 0, 0, 0,
    // 0, 1. A number outside 1 to 7 matches no weekday and is dropped.
    for (std::uint32_t weekday = 1; weekday <= 7; ++weekday) {
        bool off = false;
        for (const int day : weekendDays) off = off || day == static_cast<int>(weekday);
        data.weekdays.push_back({weekday, static_cast<std::uint8_t>(off ? 1 : 0)});
    }
    // The pair is day first: {8, 3} is 8 March.
    for (const auto& [day, month] : holidays) {
        HolidayEntry entry;
        entry.date.wYear = 2000;
        entry.date.wMonth = static_cast<std::uint16_t>(month);
        entry.date.wDay = static_cast<std::uint16_t>(day);
        entry.bChecked = 1;
        data.holidays.push_back(entry);
    }
    // EXPECT, because a constructor cannot use the ASSERT macros, which return a value.
    EXPECT_TRUE(WriteSettingsFile(m_path / kSettingsFileName, data));
}

InstalledFolder::InstalledFolder() {
    std::filesystem::copy_file(LOMARIS_DEFAULT_SETTINGS_FILE, Path() / "calc.cfg");
}

PlanRun RunPlan(const std::vector<std::string>& args, const std::string& input,
                const std::string& locale, const std::filesystem::path& workingFolder) {
    QTemporaryDir scratch;
    QProcess process;
    QStringList arguments;
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", QString::fromStdString(locale));
    // LC_ALL and LANGUAGE would take precedence over the LANG set above.
    environment.remove("LC_ALL");
    environment.remove("LANGUAGE");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(
        workingFolder.empty() ? scratch.path() : QString::fromStdString(workingFolder.string()));
    process.start(LOMARIS_PLAN_TOOL, arguments);
    PlanRun run;
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "lomaris-plan did not start";
        return run;
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    // End of input: a program reading to the end would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "lomaris-plan did not finish";
        process.kill();
        // Waits for the killed process to end before the scratch folder is deleted.
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    // A crash gives -1, the same as a run that never started or finished.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}
