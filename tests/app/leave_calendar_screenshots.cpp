// Pictures of the calendar view on a real X server (run under xvfb-run with the xcb
// platform): a leave of about two months with the main window, and one of about a year
// (the README's), the window grown to show the whole year; "Лучшие даты" over the view (the
// README's too).
// The clock is pinned and the calendar is the shipped one with part of the 2025 production
// calendar laid over it, so the pictures are the same on every run. The folder for the
// pictures is the first argument.
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "app/best_dates_dlg.h"
#include "app/leave_balance_dlg.h"
#include "app/leave_calendar_view.h"
#include "app/leave_calendar_window.h"
#include "formats/settings_file.h"
#include "platform/date_time_picker.h"
#include "platform/local_services.h"
#include "res/control_ids.h"
#include "tests/moment.h"
#include "widget_test_support.h"

namespace {

QString g_folder;

using ids::main_window::kPickFrom, ids::main_window::kEditDays, ids::main_window::kButtonCalendar;

// The moved days off and working days of 2025.
const ProductionYear k2025{2025,
                           {{5, 2, DatedDayKind::dayOff},
                            {5, 8, DatedDayKind::dayOff},
                            {6, 13, DatedDayKind::dayOff},
                            {11, 1, DatedDayKind::workingWeekend},
                            {11, 3, DatedDayKind::dayOff},
                            {12, 31, DatedDayKind::dayOff}}};

// The shipped weekends and holidays, with the leaves below counted in working days (days
// off not counted), as the cases say.
SettingsData ShippedSettings() {
    SettingsData data = WeekendsOff();
    data.bIncludeDaysOff = 0;
    const int holidays[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},  {7, 1},
                               {8, 1}, {23, 2}, {8, 3}, {1, 5}, {9, 5}, {12, 6}, {4, 11}};
    for (const auto& [day, month] : holidays) data.holidays.push_back({Moment(2025, month, day), 1});
    return data;
}

// The screen's own pixels inside the rectangle (global coordinates).
bool SaveScreen(const QRect& area, const QString& name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return !shot.isNull() && shot.save(QDir(g_folder).filePath(name));
}

}  // namespace

class LeaveCalendarScreenshots : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<ObservedLeaveDlg> m_dlg;
    CLeaveCalendarWnd* m_window = nullptr;

    void SetLeave(const SYSTEMTIME& first, const QString& days) {
        auto* box = m_dlg->findChild<QLineEdit*>(QString::number(kEditDays));
        box->selectAll();
        QTest::keyClicks(box, days);
        m_dlg->ControlAs<platform::DateTimePicker>(kPickFrom)->SetSystemTime(first);
    }

private slots:
    void initTestCase() {
        QVERIFY(!g_folder.isEmpty());
        QVERIFY(QDir().mkpath(g_folder));
        m_folder = std::make_unique<ScratchFolder>(Moment(2025, 5, 20, 9, 0));
        QVERIFY(WriteSettingsFile(
            std::filesystem::path(m_folder->Path().toStdString()) / kSettingsFileName,
            ShippedSettings()));
        m_dlg = OpenMainWindow();
        QVERIFY(m_dlg);
        m_dlg->move(20, 20);
        m_dlg->m_calendar.SetProductionCalendar({k2025});
        QTest::mouseClick(m_dlg->ControlAs<QAbstractButton>(kButtonCalendar), Qt::LeftButton);
        m_window = m_dlg->findChild<CLeaveCalendarWnd*>();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanupTestCase() {
        m_dlg.reset();
        m_folder.reset();
    }

    // 9 June to 18 July 2025: a holiday and a moved day off inside, June and July shown.
    void twoMonthLeave() {
        SetLeave(Moment(2025, 6, 9), QStringLiteral("28"));
        QCOMPARE(m_window->View()->MonthCount(), 2);
        m_window->View()->setFocus();
        QTest::qWait(300);
        const QRect both = m_dlg->frameGeometry().united(m_window->frameGeometry());
        QVERIFY(SaveScreen(both.adjusted(-10, -10, 10, 10), QStringLiteral("calendar-two-months.png")));
    }

    // 13 January 2025 and 240 working days: the whole year to the last working days of
    // December.
    void yearLongLeave() {
        SetLeave(Moment(2025, 1, 13), QStringLiteral("240"));
        QCOMPARE(m_window->View()->MonthCount(), 12);
        QTRY_COMPARE(m_window->View()->verticalScrollBar()->maximum(), 0);
        QTest::qWait(500);
        QVERIFY(SaveScreen(m_window->frameGeometry(), QStringLiteral("calendar-year.png")));
    }

    // 14 working days from 9 June 2025: the best start days of 2025 over the calendar view.
    void bestDatesOverTheView() {
        SetLeave(Moment(2025, 6, 9), QStringLiteral("14"));
        QTest::qWait(300);
        bool saved = false;
        const int opened = ForEachModalDuring([&] { m_window->OpenBestDates(); }, [&](QWidget* modal) {
            auto* dialog = qobject_cast<BestDatesDialog*>(modal);
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->List()->topLevelItemCount(), 365);
            QTest::qWait(500);
            const QRect both = m_window->frameGeometry().united(dialog->frameGeometry());
            saved = SaveScreen(both.adjusted(-10, -10, 10, 10), QStringLiteral("best-dates.png"));
        });
        QCOMPARE(opened, 1);
        QVERIFY(saved);
    }

    // The balance of someone hired on 15 March 2021, with the view's leave added.
    void leaveBalanceOverTheView() {
        SetLeave(Moment(2025, 6, 9), QStringLiteral("14"));
        QTest::qWait(300);
        bool saved = false;
        const int opened = ForEachModalDuring(
            [&] { m_window->OpenLeaveBalance(); },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<LeaveBalanceDialog*>(modal);
                QVERIFY(dialog);
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                for (QWidget* field : dialog->findChildren<QWidget*>()) {
                    if (field->accessibleName() == QStringLiteral("Дата приёма")) {
                        static_cast<platform::DateTimePicker*>(field)->SetSystemTime(
                            platform::ToSystemTime(QDate(2021, 3, 15).startOfDay()));
                    }
                }
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("Добавить теку&щий отпуск"))
                        button->click();
                }
                QTest::qWait(500);
                saved = SaveScreen(dialog->frameGeometry().adjusted(-10, -10, 10, 10),
                                   QStringLiteral("leave-balance.png"));
                dialog->reject();
            });
        QCOMPARE(opened, 1);
        QVERIFY(saved);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform::UseSystemLocalServices();
    if (argc > 1) {
        g_folder = QString::fromLocal8Bit(argv[argc - 1]);
        --argc;
    }
    LeaveCalendarScreenshots test;
    return QTest::qExec(&test, argc, argv);
}
#include "leave_calendar_screenshots.moc"

