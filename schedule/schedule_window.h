// The window of lomaris-schedule: the year of a schedule (ScheduleView), a line that
// describes the day under the keyboard cursor, the findings in a list where a click or Enter
// shows what the finding speaks of, a legend of the marks, and buttons to open a table and
// to save the schedule as a workbook (XLSX) or for printing (PDF).
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "formats/safe_write.h"
#include "leave/leave_schedule.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class ScheduleView;

// Where the schedule's settings come from and what it is asked for, as on the command line.
struct ScheduleSource {
    std::filesystem::path folder = ".";  // calc.cfg and the production calendar
    std::optional<int> year;
    std::optional<std::int32_t> maxAway;
};

class ScheduleWindow : public QWidget {
    Q_OBJECT

public:
    explicit ScheduleWindow(ScheduleSource source, QWidget* parent = nullptr);

    // Reads the table and plans it with the folder's settings. A table with problems is
    // shown with them in the list of findings; settings that cannot be read, or a table
    // that cannot be read at all, are said in a message box. False when nothing is shown.
    bool OpenTable(const QString& file);
    // Shows a schedule worked out elsewhere.
    void ShowSchedule(std::shared_ptr<const Schedule> schedule, const QString& file);

    // Ask where to save, then save; a failure is said in a message box.
    void ExportXlsx();
    void ExportPdf();
    // Save to the file given, saying a failure in a message box; true when saved.
    bool SaveXlsx(const QString& file);
    bool SavePdf(const QString& file);

    const Schedule* CurrentSchedule() const { return m_schedule.get(); }
    ScheduleView* View() const { return m_view; }
    QListWidget* FindingsList() const { return m_findings; }
    QLabel* DayLine() const { return m_dayLine; }

    QSize sizeHint() const override;

private:
    void ChooseTable();
    void ShowFinding(QListWidgetItem* item);
    void UpdateDayLine(int row, int day);
    void UpdateTitle();
    QString OfferedName(const QString& extension) const;
    QString AskSaveName(const QString& caption, const QString& filter, const QString& extension);
    bool SaveWith(const QString& file,
                  std::optional<WriteFailure> (*write)(const Schedule&,
                                                       const std::filesystem::path&));

    ScheduleSource m_source;
    std::shared_ptr<const Schedule> m_schedule;
    QString m_file;
    ScheduleView* m_view = nullptr;
    QListWidget* m_findings = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_dayLine = nullptr;
    QPushButton* m_xlsxButton = nullptr;
    QPushButton* m_pdfButton = nullptr;
};
