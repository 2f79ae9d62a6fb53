// Shared helpers of the planner's tests: a settings folder made for a test, and a run of the
// real lomaris-plan program.
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A folder holding a calc.cfg with the given weekend weekdays (1 = Sunday ... 7 = Saturday)
// and holidays (day, month), removed with the object.
class SettingsFolder {
public:
    SettingsFolder(std::initializer_list<int> weekendDays,
                   std::initializer_list<std::pair<int, int>> holidays, bool includeDaysOff);
    SettingsFolder(const std::vector<int>& weekendDays,
                   const std::vector<std::pair<int, int>>& holidays, bool includeDaysOff);

    std::filesystem::path Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    std::filesystem::path m_path;
};

// A folder with the settings a new installation starts with: the default calc.cfg, days off
// counted, and the shipped production calendar, on while nothing switches it off.
class InstalledFolder {
public:
    InstalledFolder();

    std::filesystem::path Path() const { return m_dir.path().toStdString(); }

private:
    QTemporaryDir m_dir;
};

struct PlanRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program on `input` in `workingFolder` (by default a scratch folder); `locale` is
// its LANG.
PlanRun RunPlan(const std::vector<std::string>& args, const std::string& input,
                const std::string& locale = "C.UTF-8",
                const std::filesystem::path& workingFolder = {});
