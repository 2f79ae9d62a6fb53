// The calendar view beside the real main window, in a scratch folder with a real settings
// file and the clock pinned to Monday 3 June 2024, 10:15 (Saturday and Sunday off, 12 June
// a holiday): opening it, following recalculations, choosing days through the pickers,
// copying the leave, and the calendar file read back by libical and by python3-icalendar.
#include <libical/ical.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/calendar_export.h"
#include "app/leave_calendar_placement.h"
#include "app/leave_calendar_view.h"
#include "app/leave_calendar_window.h"
#include "formats/production_calendar_store.h"
#include "formats/settings_file.h"
#include "platform/date_time_picker.h"
#include "platform/window_placement.h"
#include "res/control_ids.h"
#include "tests/moment.h"
#include "texts/leave_notes_text.h"
#include "widget_test_support.h"

namespace {

using namespace ids::main_window;

// The id must name a date picker, because the result of the cast is used unchecked. Reading the
// date from the control lets the tests compare what the main window shows with what the calendar
// view holds.
QDate PickerDate(platform::Dialog& dlg, int id) {
    return dlg.ControlAs<platform::DateTimePicker>(id)->date();
}

// Clicks go to the window, as the desktop's do, so that a right click becomes a request
// for a context menu.
void Click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {}) {
    // `at` is in the target's own coordinates and is mapped to those of its top-level window. The
    // window must already have been shown, since `windowHandle()` is null until the native window
    // exists.
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), button, modifiers, target->mapTo(window, at));
}

// Clicks the first item whose text matches exactly, at the middle of its rectangle in the menu.
// When there is none, `QFAIL` records the failure and leaves only this helper, so the caller
// carries on.
void Choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no item \"%1\"").arg(text)));
}

// What a copy of the leave holds: the notes, then the working days around the leave.
QString CopiedLeave(platform::Dialog& dlg) {
    // The notes separate lines with CR LF and the copy with LF alone, so they are converted before
    // comparing. They already end with a line break, so the next line is appended directly. For
    // the leave that the tests start with, the two added lines carry 31.05.2024 and 12.07.2024.
    QString notes = Notes(dlg);
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return notes +
           QStringLiteral("Последний рабочий день: %1\nПервый рабочий день: %2\n")
               .arg(PickerDate(dlg, kPickLastWorkDay).toString(QStringLiteral("dd.MM.yyyy")),
                    PickerDate(dlg, kPickFirstWorkDay).toString(QStringLiteral("dd.MM.yyyy")));
}

// The texts of the legend's entries that show.
QStringList LegendTexts(CLeaveCalendarWnd* window) {
    QStringList texts;
    for (const QLabel* label : window->Legend()->findChildren<QLabel*>()) {
        // `isVisibleTo` asks whether the label would show if the legend did, so the answer does
        // not depend on whether the window is on screen at that moment. Labels without text are
        // passed over, so the list size counts the worded entries alone.
        if (label->isVisibleTo(window->Legend()) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

// Matches the whole text of the button, trailing dots included, and gives null when the window has
// no such button.
QPushButton* ButtonOf(CLeaveCalendarWnd* window, const QString& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// The window's frame lies inside the work area of its screen.
bool InsideTheScreen(QWidget* window) {
    // `frameGeometry` includes the title bar and borders, so a window whose contents fit but whose
    // frame sticks out counts as outside.
    return platform::WorkArea(window).contains(window->frameGeometry());
}

// What both readers report, in one form, so that the same checks run on either. The defaults
// describe a failed read: zero events and invalid dates, which no expected value in the tests
// equals. `end` is the day after the last day of the leave, as iCalendar stores the end of an
// all-day event.
struct ReadEvent {
    int events = 0;
    QDate start, end;
    bool allDay = false;
    QString summary, description;
};

// The file as libical reads it.
ReadEvent ReadWithLibical(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    ReadEvent read;
    // The parser needs text that ends with a null character, which `constData()` of a QByteArray
    // provides. A null result means nothing could be parsed, and the caller then sees zero events.
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    if (!calendar) return read;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        // With several events the fields of the last one remain, whereas the Python reader keeps
        // the first. The tests therefore compare `events` with 1 before they look at the other
        // fields.
        ++read.events;
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        read.start = QDate(start.year, start.month, start.day);
        read.end = QDate(end.year, end.month, end.day);
        // `is_date` is set when the value is a date without a time of day. Both ends must be such
        // dates for the event to be an all-day one.
        read.allDay = start.is_date && end.is_date;
        // The returned text belongs to the component, so it is copied into a QString before the
        // component is freed below. A missing property gives a null pointer, which `fromUtf8`
        // turns into a null string.
        read.summary = QString::fromUtf8(icalcomponent_get_summary(event));
        read.description = QString::fromUtf8(icalcomponent_get_description(event));
    }
    icalcomponent_free(calendar);
    return read;
}

// The same file as python3-icalendar reads it.
ReadEvent ReadWithPython(const QString& path) {
    QProcess python;
    // The interpreter and the script are macros that the build supplies. The script gets the
    // calendar file as its argument and answers with JSON on standard output.
    python.start(QStringLiteral(LOMARIS_DEBIAN_PYTHON),
                 {QStringLiteral(LOMARIS_READ_ICS), path});
    // `waitForFinished` also gives false when the process never started, so a missing interpreter,
    // a run of more than 60 seconds and a failing script all end here. The script's error output
    // goes to the test log, and the empty result fails the caller's comparison of `events`.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    const QJsonArray events = root[QStringLiteral("events")].toArray();
    ReadEvent read;
    read.events = static_cast<int>(events.size());
    // For a calendar version other than 2.0 only the number of events is passed on. The dates stay
    // invalid, so the caller's date checks fail even though the event count may be right.
    if (events.isEmpty() || root[QStringLiteral("version")].toString() != QStringLiteral("2.0"))
        return read;
    const QJsonObject event = events[0].toObject();
    const QJsonObject start = event[QStringLiteral("start")].toObject();
    const QJsonObject end = event[QStringLiteral("end")].toObject();
    read.start = QDate::fromString(start[QStringLiteral("value")].toString(), Qt::ISODate);
    read.end = QDate::fromString(end[QStringLiteral("value")].toString(), Qt::ISODate);
    // The script states for each end what kind of value it found. Comparing the kind catches an
    // end written with a time, which a look at the day alone could miss.
    read.allDay = start[QStringLiteral("kind")].toString() == QStringLiteral("date") &&
                  end[QStringLiteral("kind")].toString() == QStringLiteral("date");
    read.summary = event[QStringLiteral("summary")].toString();
    read.description = event[QStringLiteral("description")].toString();
    return read;
}

}  // namespace

// Each test function, and each row of its data, gets a new folder and main window from `init`. The
// leave starts as 28 working days from Monday 3 June: 5 that week, 4 in the next because of the
// holiday on the 12th, 15 more up to 5 July, then 8 to 11 July, which makes Thursday 11 July the
// last day. Many expected dates below follow from this count.
class LeaveCalendarWindowTest : public QObject {
    Q_OBJECT

private:
    // The folder is declared before the window, so that even without `cleanup` the window is
    // destroyed first and the folder outlives it.
    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<ObservedLeaveDlg> m_dlg;

    // Opens the calendar as a user does, with a click on the main window's button, and waits until
    // the window is on screen. Null stands for any failure on the way, so callers verify the
    // pointer first. The calendar window is a child of the main window and dies with it: after
    // `m_dlg.reset()` a pointer from here must not be used.
    CLeaveCalendarWnd* OpenCalendar() {
        QAbstractButton* button = m_dlg->ControlAs<QAbstractButton>(kButtonCalendar);
        if (!button) return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        auto* window = m_dlg->findChild<CLeaveCalendarWnd*>();
        if (!window || !QTest::qWaitForWindowExposed(window)) return nullptr;
        return window;
    }

    // Exports through the window's button, answering the file dialog with `path`; gives
    // the name the dialog offered.
    QString ExportTo(CLeaveCalendarWnd* window, const QString& path) {
        QString offered;
        const int dialogs = ForEachModalDuring(
            [&] {
                // The button is found by its text. If it is missing nothing is clicked, no dialog
                // opens, and the function returns an empty string.
                for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                    if (button->text() == QStringLiteral("Экспорт в календарь..."))
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            },
            [&](QWidget* modal) {
                auto* files = qobject_cast<QFileDialog*>(modal);
                // Other modal windows are left unanswered here, though they are still counted.
                // With more than one dialog the function gives an empty name, which shows the test
                // that something unexpected came up.
                if (!files) return;
                // Read before `selectFile` replaces the selection, since afterwards the offered
                // name is gone. `value(0)` gives an empty string for an empty list.
                offered = files->selectedFiles().value(0);
                files->selectFile(path);
                // `accept` is protected in QFileDialog but public in QDialog, so the call goes
                // through the base class. It is virtual, so the file dialog's own version still
                // runs.
                static_cast<QDialog*>(files)->accept();
            });
        return dialogs == 1 ? offered : QString();
    }

private slots:
    void init() {
        // The order matters: the folder and its pinned clock come first, then the settings file,
        // and only then the main window, so that it opens with these settings and this date.
        m_folder = std::make_unique<ScratchFolder>(Moment(2024, 6, 3, 10, 15));
        QVERIFY(m_folder->IsValid());
        SettingsData data = WeekendsOff();
        data.holidays.push_back({Moment(2024, 6, 12), 1});
        QVERIFY(WriteSettingsFile(
            std::filesystem::path(m_folder->Path().toStdString()) / kSettingsFileName, data));
        m_dlg = OpenMainWindow();
        QVERIFY(m_dlg);
    }

    void cleanup() {
        // The window goes before the folder, so it never runs without the scratch folder and the
        // pinned clock.
        m_dlg.reset();
        m_folder.reset();
    }

    void opensOnceWithTheMonthsOfTheLeave() {
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Календарь отпуска"));
        LeaveCalendarView* view = window->View();
        // 3 June to 11 July 2024; the last working day before is Friday 31 May.
        QCOMPARE(view->FirstMonth(), QDate(2024, 5, 1));
        QCOMPARE(view->MonthCount(), 3);
        QCOMPARE(ToQDate(view->Leave().Values().dateFrom), QDate(2024, 6, 3));
        QCOMPARE(ToQDate(view->Leave().Values().dateTo), PickerDate(*m_dlg, kPickTo));
        QCOMPARE(QString::fromStdU16String(LeaveNotesText(view->Leave().result)), Notes(*m_dlg));
        // `reads` counts how often the main window reads its controls. It stays at zero because
        // the calendar shows the result already computed and starts no calculation of its own.
        QCOMPARE(m_dlg->reads, 0);

        // A second click must find the window that is already open: there is still one calendar
        // window under the main window, and still no read of the controls.
        QTest::mouseClick(m_dlg->ControlAs<QAbstractButton>(kButtonCalendar), Qt::LeftButton);
        QCOMPARE(m_dlg->findChildren<CLeaveCalendarWnd*>().size(), 1);
        QCOMPARE(m_dlg->reads, 0);
    }

    void followsEveryRecalculation() {
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        LeaveCalendarView* view = window->View();

        auto* days = m_dlg->findChild<QLineEdit*>(QString::number(kEditDays));
        // The typed text replaces the old number because it is selected first; otherwise the digit
        // would be added to the 28 already there.
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("3"));
        // Three working days from Monday 3 June end on Wednesday 5 June. The first working day is
        // then 6 June, so the view needs May and June only.
        QCOMPARE(ToQDate(view->Leave().Values().dateTo), QDate(2024, 6, 5));
        QCOMPARE(view->MonthCount(), 2);
        QCOMPARE(QString::fromStdU16String(LeaveNotesText(view->Leave().result)), Notes(*m_dlg));

        // Long enough to pass twelve months: the view scrolls.
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("300"));
        // 300 working days at five a week are 60 weeks even before holidays, which takes the leave
        // from June 2024 well into the summer of 2025.
        QVERIFY(view->MonthCount() > 12);
        // The scroll range may be settled only when pending layout events have run, so the check
        // is repeated until it holds or times out.
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);

        m_dlg->ControlAs<platform::DateTimePicker>(kPickFrom)->SetSystemTime(Moment(2024, 6, 10));
        QCOMPARE(ToQDate(view->Leave().Values().dateFrom), QDate(2024, 6, 10));
        // The working day before Monday 10 June is Friday the 7th, so the day before the leave
        // moved along with its start.
        QCOMPARE(ToQDate(view->Leave().Values().lastWorkDay), QDate(2024, 6, 7));
    }

    // The view sets the pickers, whose change events recalculate as the user's own picks
    // do: one read of the controls each, the pin keeping the duration.
    void aChosenDayGoesThroughThePickers_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Counting 28 working days from Monday 17 June gives five full weeks less two days: 25 by
        // Friday 19 July, then 22, 23 and 24 July.
        QTest::newRow("click: first day") << QDate(2024, 6, 17) << false << QDate(2024, 6, 17)
                                          << QDate(2024, 7, 24);
        // Counted backwards from Friday 5 July: 15 days to 17 June, 4 in the week of the holiday
        // on the 12th, 5 from 3 to 7 June, and the last 4 are 31, 30, 29 and 28 May. The duration
        // stays 28 and the start moves.
        QTest::newRow("Shift+click: last day")
            << QDate(2024, 7, 5) << true << QDate(2024, 5, 28) << QDate(2024, 7, 5);
    }

    void aChosenDayGoesThroughThePickers() {
        QFETCH(QDate, day);
        QFETCH(bool, shift);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        LeaveCalendarView* view = window->View();
        view->SetCurrentDay(day);  // in sight, however small the screen
        Click(view->viewport(), view->DayRect(day).center(), Qt::LeftButton,
              shift ? Qt::ShiftModifier : Qt::NoModifier);
        // Exactly one read: setting the picker must lead to one recalculation, although that
        // recalculation then changes the other picker as well.
        QCOMPARE(m_dlg->reads, 1);
        QCOMPARE(PickerDate(*m_dlg, kPickFrom), from);
        QCOMPARE(PickerDate(*m_dlg, kPickTo), to);
        QVERIFY(Notes(*m_dlg).startsWith(Summary(from.toString(QStringLiteral("dd.MM.yyyy")),
                                                 to.toString(QStringLiteral("dd.MM.yyyy")), 28)));
        QCOMPARE(ToQDate(view->Leave().Values().dateFrom), from);
        QCOMPARE(ToQDate(view->Leave().Values().dateTo), to);

        // The day the leave already has changes nothing.
        Click(view->viewport(), view->DayRect(day).center(), Qt::LeftButton,
              shift ? Qt::ShiftModifier : Qt::NoModifier);
        // The count is still the one from the first click, so choosing a day that is already set
        // causes no recalculation.
        QCOMPARE(m_dlg->reads, 1);
    }

    void ctrlCCopiesTheLeaveOutsideEditBoxes_data() {
        QTest::addColumn<int>("control");
        // The expected copy of the leave cannot be written in the table, because the data function
        // runs outside `init` and `cleanup`, when there is no main window to read. An empty string
        // therefore tells the test to build the text itself.
        QTest::addColumn<QString>("copied");  // empty: the leave
        QTest::newRow("the pin") << kButtonFixDays << QString();
        QTest::newRow("Закрыть") << kButtonClose << QString();
        QTest::newRow("Календарь...") << kButtonCalendar << QString();
        QTest::newRow("the first day's picker") << kPickFrom << QString();
        QTest::newRow("the duration box, its own selection") << kEditDays << QStringLiteral("28");
    }

    void ctrlCCopiesTheLeaveOutsideEditBoxes() {
        QFETCH(int, control);
        QFETCH(QString, copied);
        // A known text is put on the clipboard first, so that a key press that copies nothing
        // fails the comparison instead of passing on what an earlier test left there.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QWidget* target = m_dlg->Control(control);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget()->window(), m_dlg.get());
        // Only the duration box is a line edit. Its whole text is selected so that Ctrl+C has a
        // selection to copy, which must win over the copy of the leave.
        if (auto* box = qobject_cast<QLineEdit*>(target)) box->selectAll();
        // The key goes to the widget that has the focus at this moment, as real typing does, and
        // that need not be `target` itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), copied.isEmpty() ? CopiedLeave(*m_dlg) : copied);
    }

    // The notes box copies its own selection, not the leave.
    void ctrlCInTheNotesCopiesTheirSelection() {
        auto* notes = m_dlg->findChild<QPlainTextEdit*>(QString::number(kEditNotes));
        QVERIFY(notes);
        notes->setFocus();
        QTextCursor cursor = notes->textCursor();
        cursor.setPosition(0);
        // Keeping the anchor at 0 while the position moves to 6 selects the first six characters,
        // the word that begins the notes.
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        notes->setTextCursor(cursor);
        QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Отпуск"));
    }

    void theViewCopiesFromItsMenuAndWithCtrlC() {
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        LeaveCalendarView* view = window->View();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList items;
        const int menus = ForEachMenuDuring(
            [&] { Click(view->viewport(), view->DayRect(QDate(2024, 6, 5)).center(), Qt::RightButton); },
            [&](QMenu* menu) {
                // The items are noted before one is chosen, while the menu is certainly still
                // open. The list is compared in order, so an added, missing or moved item fails
                // the test.
                for (const QAction* action : menu->actions()) items << action->text();
                Choose(menu, QStringLiteral("Копировать"));
            });
        QCOMPARE(menus, 1);
        QCOMPARE(items, (QStringList{QStringLiteral("Копировать"),
                                     QStringLiteral("Экспорт в календарь...")}));
        QCOMPARE(QApplication::clipboard()->text(), CopiedLeave(*m_dlg));
        QCOMPARE(m_dlg->reads, 0);

        // Without this reset the text from the menu copy would still be there and the Ctrl+C check
        // would pass even if the key did nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Keyboard focus follows the active window, so the calendar is activated before the view
        // is given the focus.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), CopiedLeave(*m_dlg));
    }

    // Enter and keypad Enter press the button with the focus, as Space does.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Закрыть, Enter") << "Закрыть" << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Закрыть, keypad Enter")
            << "Закрыть" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Экспорт в календарь..., Enter")
            << "Экспорт в календарь..." << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Экспорт в календарь..., keypad Enter")
            << "Экспорт в календарь..." << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPushButton* target = ButtonOf(window, button);
        QVERIFY(target);
        // Reached from the view with Tab, as from the keyboard.
        window->View()->setFocus();
        // Tab goes to whatever has the focus after the previous step. The limit of five keeps a
        // broken tab order from looping for ever, and the comparison below then reports it.
        for (int i = 0; i < 5 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        int fileDialogs = 0;
        ForEachModalDuring(
            [&] {
                QTest::keyClick(target, static_cast<Qt::Key>(key),
                                static_cast<Qt::KeyboardModifiers>(modifiers));
            },
            [&](QWidget* modal) { fileDialogs += qobject_cast<QFileDialog*>(modal) != nullptr; });
        // Both counts matter: closing must hide the window and ask for no file, while exporting
        // must open one file dialog and leave the window open.
        if (button == QStringLiteral("Закрыть")) {
            QVERIFY(!window->isVisible());
            QCOMPARE(fileDialogs, 0);
        } else {
            QVERIFY(window->isVisible());
            QCOMPARE(fileDialogs, 1);
        }
    }

    // Closed from one of its buttons and opened again, the view starts on its days.
    void aReopenedViewStartsOnItsDays() {
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QPushButton* close = ButtonOf(window, QStringLiteral("Закрыть"));
        // The focus is put on the button deliberately, since a hidden window can remember its
        // focus widget. The reopened window must move it to the view instead of keeping it here.
        close->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), close);
        QTest::keyClick(close, Qt::Key_Return);
        QVERIFY(!window->isVisible());
        // The same object is used again: closing only hides the window, so the pointer stays
        // valid.
        window->Open();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_COMPARE(QApplication::focusWidget(), window->View());
    }

    // Shift+F10 opens the view's menu, as the context-menu key does (which the desktop's
    // platform turns into a menu request itself), at the cursor's day.
    void shiftF10OpensTheViewsMenu() {
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        LeaveCalendarView* view = window->View();
        view->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QStringList items;
        QPoint at;
        const int menus = ForEachMenuDuring(
            [&] {
                // Through the window, as the desktop's keys come.
                QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
            },
            [&](QMenu* menu) {
                for (const QAction* action : menu->actions()) items << action->text();
                // The position has to be read while the menu is up. It is in screen coordinates,
                // which is why the centre of the day's rectangle is mapped from the viewport to
                // the screen for the comparison below.
                at = menu->pos();
                Choose(menu, QStringLiteral("Копировать"));
            });
        QCOMPARE(menus, 1);
        QCOMPARE(items, (QStringList{QStringLiteral("Копировать"),
                                     QStringLiteral("Экспорт в календарь...")}));
        QCOMPARE(at, view->viewport()->mapToGlobal(view->DayRect(view->CurrentDay()).center()));
        QCOMPARE(QApplication::clipboard()->text(), CopiedLeave(*m_dlg));
    }

    // The copy is the program's own text: a date beyond the calendar is said in Russian,
    // while the notes box keeps the platform's words. The summary line used to put the
    // words where the date stood ("по за пределами календаря"); it names such a date
    // ("по дату за пределами календаря").
    void theCopyNamesDatesBeyondTheCalendarInRussian_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QStringList>("lines");
        // The leave itself lies inside the calendar here; only the day before it does not, so one
        // line is enough to check.
        QTest::newRow("the last working day before 1 January 100")
            << QDate(100, 1, 1) << "28"
            << QStringList{QStringLiteral("Последний рабочий день: за пределами календаря")};
        // The opposite end: 100 days from 1 December 9999 run past the last date. The day before,
        // Tuesday 30 November, is an ordinary working day and must still be printed as a date.
        QTest::newRow("the leave past 31 December 9999")
            << QDate(9999, 12, 1) << "100"
            << QStringList{QStringLiteral("Отпуск с 01.12.9999 по дату за пределами календаря, "
                                          "количество дней: 100"),
                           QStringLiteral("Последний рабочий день: 30.11.9999"),
                           QStringLiteral("Первый рабочий день: за пределами календаря")};
    }

    void theCopyNamesDatesBeyondTheCalendarInRussian() {
        QFETCH(QDate, first);
        QFETCH(QString, days);
        QFETCH(QStringList, lines);
        auto* box = m_dlg->findChild<QLineEdit*>(QString::number(kEditDays));
        box->selectAll();
        // The duration is entered before the first day, so setting the picker below computes the
        // leave with both values in place.
        QTest::keyClicks(box, days);
        m_dlg->ControlAs<platform::DateTimePicker>(kPickFrom)->setDate(first);
        QVERIFY(Notes(*m_dlg).startsWith(QStringLiteral("Отпуск с ") +
                                         first.toString(QStringLiteral("dd.MM.yyyy"))));

        QApplication::clipboard()->setText(QStringLiteral("before"));
        m_dlg->Control(kButtonFixDays)->setFocus();
        QTest::keyClick(m_dlg->Control(kButtonFixDays), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(!copied.contains(QStringLiteral("Invalid DateTime")), qPrintable(copied));
        // Whole lines are looked for, so extra words around an expected line count as a failure,
        // while further lines in the copy are allowed.
        const QStringList copiedLines = copied.split(QLatin1Char('\n'));
        for (const QString& line : lines) QVERIFY2(copiedLines.contains(line), qPrintable(copied));

        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // The calendar window must copy exactly what the main window copied. Comparing with the
        // earlier text avoids `CopiedLeave`, which formats picker dates and has no words for a
        // date beyond the calendar.
        window->CopyLeave();
        QCOMPARE(QApplication::clipboard()->text(), copied);
    }

    // The marks only the production calendar sets are in the legend only while it is in
    // use; turning it on in the options dialog brings them back.
    void theLegendFollowsTheProductionCalendar() {
        const QStringList productionMarks{QStringLiteral("Перенесённый выходной"),
                                          QStringLiteral("Рабочая суббота или воскресенье")};
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QStringList texts = LegendTexts(window);
        // Six entries that always show here plus the two that belong to the production calendar;
        // with it off, six remain.
        QCOMPARE(texts.size(), 8);
        for (const QString& mark : productionMarks) QVERIFY(texts.contains(mark));

        // The main window is closed before the switch is changed on disk, so the new window opens
        // with the changed setting. This destroys the calendar window too, hence the second
        // `OpenCalendar`. The save returns a value that tests false on success.
        m_dlg.reset();
        QVERIFY(!SaveProductionCalendarSwitch(m_folder->Path().toStdString(), false));
        m_dlg = OpenMainWindow();
        QVERIFY(m_dlg);
        window = OpenCalendar();
        QVERIFY(window);
        texts = LegendTexts(window);
        QCOMPARE(texts.size(), 6);
        for (const QString& mark : productionMarks) QVERIFY(!texts.contains(mark));
        QVERIFY(InsideTheScreen(window));

        // "ОК" in the options dialog with the box ticked.
        const int dialogs = ForEachModalDuring(
            [&] {
                QTest::mouseClick(m_dlg->ControlAs<QAbstractButton>(kButtonSettings),
                                  Qt::LeftButton);
            },
            [&](QWidget* modal) {
                auto* options = qobject_cast<platform::Dialog*>(modal);
                QVERIFY(options);
                // The setting was saved as off, so this one click ticks the box. Confirming must
                // then update the calendar window that is already open: `window` is not fetched
                // again.
                options->ControlAs<QAbstractButton>(ids::options::kCheckProductionCalendar)
                    ->click();
                options->ControlAs<QAbstractButton>(ids::kOk)->click();
            });
        QCOMPARE(dialogs, 1);
        texts = LegendTexts(window);
        QCOMPARE(texts.size(), 8);
        for (const QString& mark : productionMarks) QVERIFY(texts.contains(mark));
        QVERIFY(InsideTheScreen(window));
    }

    // The window is sized for the leave each time it opens, and stays inside the screen
    // whatever the leave grows to.
    void theWindowIsSizedForTheLeaveInsideTheScreen() {
        auto* days = m_dlg->findChild<QLineEdit*>(QString::number(kEditDays));
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("10"));
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        QVERIFY(InsideTheScreen(window));
        // Kept to show later that the window really took a new size on reopening, and not merely
        // that it stayed on the screen.
        const QSize small = window->size();

        // It grows with the leave, never beyond the screen.
        for (const char* length : {"100", "265", "2800", "5"}) {
            days->selectAll();
            QTest::keyClicks(days, QString::fromLatin1(length));
            QVERIFY2(InsideTheScreen(window), length);
        }

        // Closed, then reopened after the leave grew: sized for the new leave, as a window
        // opened for it the first time is.
        days->selectAll();
        // The leave is made short again before closing, so the closed window last showed a small
        // leave and grew only while it was hidden.
        QTest::keyClicks(days, QStringLiteral("10"));
        window->close();
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("265"));
        window->Open();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSize reopened = window->size();
        QVERIFY(reopened != small);
        QVERIFY(InsideTheScreen(window));
        // Deleting the window also removes it from the main window's children, so the next click
        // on the button has to create a new one, whose size serves as the reference.
        delete window;
        CLeaveCalendarWnd* fresh = OpenCalendar();
        QVERIFY(fresh);
        QCOMPARE(reopened, fresh->size());
    }

    // The main window's controls and their labels, around a frame of its size put there.
    std::vector<QRect> MainWindowControls(const QRect& frame) const {
        std::vector<QRect> controls;
        for (QWidget* child : m_dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The calendar window can be a child of the main window as well, and `isWindow` keeps
            // it out. Group boxes are left out because their rectangles also span blank space:
            // covering that hides nothing of use.
            if (!child->isWindow() && !qobject_cast<QGroupBox*>(child))
                controls.emplace_back(child->geometry().translated(frame.topLeft()));
        }
        return controls;
    }

    // Where the calendar window goes, for the main window's real controls, on the screens of
    // the desktop: beside the main window where there is room, moving it if that makes room,
    // over none of its controls.
    void theWindowGoesWhereItHidesNoControl_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("ownerStays");
        QTest::newRow("1280 x 1024, a narrow window")
            << QSize(1280, 1024) << QSize(420, 640) << true;
        // Three widths on two screens make six rows. With `ownerStays` false the main window is
        // allowed to move, and the test does not demand that it does.
        for (const int width : {700, 900, 1100}) {
            QTest::addRow("1280 x 1024, %d wide", width)
                << QSize(1280, 1024) << QSize(width, 420) << false;
            QTest::addRow("1024 x 768, %d wide", width)
                << QSize(1024, 768) << QSize(width, 400) << false;
        }
        QTest::newRow("1280 x 1024, a year") << QSize(1280, 1024) << QSize(1270, 800) << false;
    }

    void theWindowGoesWhereItHidesNoControl() {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QFETCH(bool, ownerStays);
        const QRect area(QPoint(0, 0), screen);
        QRect owner(QPoint(0, 0), m_dlg->frameGeometry().size());
        // The main window starts in the middle of the screen, and the rectangles of its controls
        // are computed for that same position, so both describe one layout.
        owner.moveCenter(area.center());
        const QSize minimum(360, 240);

        const BesidePlacement place =
            PlaceBeside(area, owner, MainWindowControls(owner), window, minimum);
        QVERIFY(area.contains(place.owner));
        QVERIFY(area.contains(place.window));
        QCOMPARE(place.owner.size(), owner.size());
        // The window may be made smaller than asked to fit, but not below the minimum and never
        // larger than asked.
        QVERIFY(place.window.width() >= minimum.width() &&
                place.window.height() >= minimum.height());
        QVERIFY(place.window.width() <= window.width() && place.window.height() <= window.height());
        QCOMPARE(place.hiddenControls, 0);
        QVERIFY(!place.window.intersects(place.owner));
        if (ownerStays) {
            QCOMPARE(place.owner, owner);
            QCOMPARE(place.window.size(), window);
            // `right()` of a QRect is the last column inside it, so 1 is added to reach the first
            // column outside, and 8 more pixels are the gap. A main window whose `right()` is 799
            // puts the calendar at 808.
            QCOMPARE(place.window.left(), owner.right() + 1 + 8);
        }
    }

    // On a screen with no room beside the main window, the window goes where it covers the
    // fewest of its controls: no place on a grid, the main window moved to any edge or not,
    // covers fewer.
    void whereNoPlaceIsFreeTheFewestControlsAreHidden_data() {
        QTest::addColumn<QSize>("screen");
        // The sizes are the screen divided by its scale: 1024 / 2 = 512 and 768 / 2 = 384; in the
        // next row 1024 / 1.5 is rounded to 683.
        QTest::newRow("1024 x 768 at scale 2") << QSize(512, 384);
        QTest::newRow("1024 x 768 at scale 1.5") << QSize(683, 512);
        QTest::newRow("800 x 600") << QSize(800, 600);
    }

    void whereNoPlaceIsFreeTheFewestControlsAreHidden() {
        QFETCH(QSize, screen);
        const QRect area(QPoint(0, 0), screen);
        // The main window is cut to the screen size, as otherwise no position could pass the check
        // that it lies inside the area.
        QRect owner(QPoint(0, 0), m_dlg->frameGeometry().size().boundedTo(screen));
        owner.moveCenter(area.center());
        const std::vector<QRect> controls = MainWindowControls(owner);
        const QSize window(700, 420), minimum(360, 240);
        const BesidePlacement place = PlaceBeside(area, owner, controls, window, minimum);
        QVERIFY(area.contains(place.owner));
        QVERIFY(area.contains(place.window));

        // The search starts at the worst case, all controls hidden, and can only go down from
        // there.
        int fewest = static_cast<int>(controls.size());
        // Three positions across and three down: against either edge or where it stands. With nine
        // positions of the main window, a 512 x 384 screen gives 10 x 10 grid places each, 900 in
        // all.
        for (const int ox : {area.left(), owner.left(), area.right() + 1 - owner.width()}) {
            for (const int oy : {area.top(), owner.top(), area.bottom() + 1 - owner.height()}) {
                const QPoint shift = QPoint(ox, oy) - owner.topLeft();
                for (int y = 0; y + minimum.height() <= area.height(); y += 16) {
                    for (int x = 0; x + minimum.width() <= area.width(); x += 16) {
                        // The grid tries the window at its minimum size, since at the same corner
                        // a larger one could not hide fewer controls.
                        const QRect at(QPoint(x, y), minimum);
                        int hidden = 0;
                        // The controls move together with the main window, so each is shifted by
                        // the same distance before the overlap is tested.
                        for (const QRect& control : controls)
                            hidden += control.translated(shift).intersects(at);
                        fewest = std::min(fewest, hidden);
                    }
                }
            }
        }
        // The placement may beat the grid, because its position need not be a multiple of 16, so
        // the test asks for no more hidden controls and not for the same number.
        QVERIFY2(
            place.hiddenControls <= fewest,
            qPrintable(
                QStringLiteral("%1 hidden, %2 at best").arg(place.hiddenControls).arg(fewest)));
    }

    // The file the export writes, read back by two different readers.
    void exportsOneAllDayEventReadBackByTwoReaders() {
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        const QString path = QDir(m_folder->Path()).filePath(QStringLiteral("leave.ics"));
        const QString offered = ExportTo(window, path);
        QCOMPARE(QFileInfo(offered).fileName(), QStringLiteral("отпуск-2024-06-03.ics"));
        QVERIFY(QFileInfo::exists(path));

        QString description = Notes(*m_dlg);
        description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Drops the line break that ends the notes, since the description in the file is expected
        // without it.
        description.chop(1);
        QVERIFY(description.contains(QLatin1Char('\n')));  // the holiday note is a second line
        for (const ReadEvent& read : {ReadWithLibical(path), ReadWithPython(path)}) {
            QCOMPARE(read.events, 1);
            QVERIFY(read.allDay);
            QCOMPARE(read.start, QDate(2024, 6, 3));
            // The end of an all-day event is exclusive: a leave whose last day is 11 July is
            // stored with 12 July.
            QCOMPARE(read.end, PickerDate(*m_dlg, kPickTo).addDays(1));
            QCOMPARE(read.summary, QStringLiteral("Отпуск"));
            QCOMPARE(read.description, description);
        }
    }

    // Commas, semicolons, backslashes and long lines of Cyrillic survive the file's escaping
    // and folding: in a leave's own notes, and in any description an event may have.
    void theDescriptionSurvivesEscapingAndFolding() {
        ShownLeave leave;
        // The result is filled in by hand, without a calculation, so the text depends only on
        // these values: Monday 29 December to Friday 9 January, with the working days 26 December
        // and 12 January around it.
        leave.result.values = {DateValue::FromParts(2025, 12, 29, 0, 0, 0),
                               DateValue::FromParts(2026, 1, 9, 0, 0, 0), 12,
                               DateValue::FromParts(2025, 12, 26, 0, 0, 0),
                               DateValue::FromParts(2026, 1, 12, 0, 0, 0)};
        leave.result.notes.Add({LeaveNoteKind::holidayOnWeekendDay});
        leave.result.notes.Add({LeaveNoteKind::yearsNotCovered});
        // One range of several years and one of a single year, to get both a dash and a comma into
        // the text: the single year must appear as 2026 and not as a range.
        leave.result.uncoveredYears = {{2010, 2012}, {2026, 2026}};
        QString notes = QString::fromStdU16String(LeaveNotesText(leave.result));
        notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        notes.chop(1);
        QVERIFY(notes.contains(QStringLiteral("2010–2012, 2026 годы")));

        AllDayEvent event;
        event.first = QDate(2025, 12, 29);
        event.last = QDate(2026, 1, 9);
        event.uid = "leave-test@lomaris";
        event.summary = QStringLiteral("Отпуск");
        // The text has each character that iCalendar escapes: semicolon, comma, backslash (one,
        // written as two in the literal) and a line break. Cyrillic letters take two bytes in
        // UTF-8 while lines are folded by bytes, so a fold made in the middle of a letter would
        // damage the text read back.
        event.description = QStringLiteral(
            "Отпуск с 29.12.2025 по 09.01.2026; праздники, выходные\\и перенесённые дни: "
            "всё это вместе даёт строку длиннее семидесяти пяти байтов\nВторая строка");
        const std::optional<std::string> eventText = AllDayEventCalendar(event);
        QVERIFY(eventText);

        struct Saved {
            QString path, description;
        };
        const Saved saved[] = {
            {QDir(m_folder->Path()).filePath(QStringLiteral("notes.ics")), notes},
            {QDir(m_folder->Path()).filePath(QStringLiteral("long.ics")), event.description},
        };
        // An empty optional means that the file was saved; a value means failure. This file takes
        // the full path from a leave, while the second is written here from the event text alone.
        QCOMPARE(SaveLeaveCalendar(leave, saved[0].path), std::nullopt);
        // Opened without the text flag, so the line endings of the calendar text reach the disk
        // unchanged on any platform.
        QFile file(saved[1].path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(*eventText));
        file.close();
        for (const Saved& one : saved) {
            for (const ReadEvent& read : {ReadWithLibical(one.path), ReadWithPython(one.path)}) {
                QCOMPARE(read.events, 1);
                QCOMPARE(read.start, QDate(2025, 12, 29));
                QCOMPARE(read.end, QDate(2026, 1, 10));
                QCOMPARE(read.description, one.description);
            }
        }
    }

    void aFailedExportIsShownAsAFailure_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("a folder that does not exist") << QStringLiteral("missing/leave.ics");
        // Here the parent in the path exists but is the settings file itself, so nothing can be
        // created under it.
        QTest::newRow("a file in the folder's place") << QStringLiteral("calc.cfg/leave.ics");
    }

    void aFailedExportIsShownAsAFailure() {
        QFETCH(QString, target);
        CLeaveCalendarWnd* window = OpenCalendar();
        QVERIFY(window);
        // The recorder exists before the export starts, so that the message shown on failure is
        // captured with its text, icon and owner.
        MessageBoxRecorder boxes;
        const QString path = QDir(m_folder->Path()).filePath(target);
        ExportTo(window, path);
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        const QString text = QString::fromStdU16String(boxes.Shown()[0].text);
        // The file dialog may make its own absolute path of a folder that does not exist.
        QVERIFY2(text.startsWith(QStringLiteral("Не удалось сохранить отпуск в файл календаря ")) &&
                     text.contains(QDir::toNativeSeparators(target) + QStringLiteral(": ")),
                 qPrintable(text));
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        // Over the calendar window, which has the keyboard again afterwards.
        QCOMPARE(boxes.Shown()[0].owner, window);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QVERIFY(!QFileInfo(path).isFile());
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(m_folder->Path()).entryList(QDir::Files),
                 QStringList{QString::fromStdString(kSettingsFileName)});
    }

    // An existing file is replaced whole.
    void exportReplacesAnOlderFile() {
        const QString path = QDir(m_folder->Path()).filePath(QStringLiteral("old.ics"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is far longer than one event, so if the file were overwritten without
        // being cut, a tail of these letters would remain and be found below.
        old.write(QByteArray(10000, 'x'));
        old.close();
        ShownLeave leave;
        // A leave of one day: both dates are 3 June, and the exclusive end read back is 4 June.
        leave.result.values.dateFrom = leave.result.values.dateTo =
            DateValue::FromParts(2024, 6, 3, 0, 0, 0);
        QCOMPARE(SaveLeaveCalendar(leave, path), std::nullopt);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY(text.startsWith("BEGIN:VCALENDAR\r\n"));
        QVERIFY(!text.contains("xxx"));
        QCOMPARE(ReadWithLibical(path).end, QDate(2024, 6, 4));
    }

    void aLeaveOutsideTheCalendarIsNotExported() {
        ShownLeave leave;
        leave.result.values.dateFrom = DateValue::FromParts(9999, 12, 31, 0, 0, 0);
        // Built from a day count, because a date five days after the last one the calendar holds
        // has no year, month and day to give. Only the end is out of range, which is enough to
        // refuse the export.
        leave.result.values.dateTo = DateValue::FromStoredCount(DateValue::kMaxDay + 5);
        QCOMPARE(LeaveICalendar(leave), std::nullopt);
        const QString path = QDir(m_folder->Path()).filePath(QStringLiteral("none.ics"));
        // The save must report a failure and do so before any file is created, so the folder gains
        // nothing.
        QVERIFY(SaveLeaveCalendar(leave, path).has_value());
        QVERIFY(!QFileInfo::exists(path));
    }
};

LOMARIS_WIDGET_TEST_MAIN(LeaveCalendarWindowTest)
#include "leave_calendar_window_test.moc"
