// The date picker run modally as the options dialog runs it, with the clock pinned to
// Monday 3 June 2024, 10:15.
#include <QAbstractButton>
#include <QAccessible>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextCharFormat>
#include <QToolButton>

#include "app/calendar_dlg.h"
#include "platform/month_calendar.h"
#include "res/control_ids.h"
#include "settings_ui_test_support.h"
#include "widget_test_support.h"

namespace {

using ids::date_picker::kCalendar;
constexpr int kButtonCancel = ids::kCancel;

// Looks the calendar up by object name, which is the control id written in decimal. The result is
// null until the dialog has built its controls, so call it after Create() or from inside
// WhileModal.
platform::MonthCalendar* Calendar(QWidget* dlg) {
    return dlg->findChild<platform::MonthCalendar*>(QString::number(kCalendar));
}

// The day grid, where the keys act.
QWidget* Grid(platform::MonthCalendar* calendar) {
    // The name is the one Qt gives the inner table view of its calendar widget. Keys are sent to
    // this view rather than to the calendar around it.
    return calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

// How a data row ends the dialog. clickDay takes the row's day as input; for the other three the
// day is only the expected result.
enum class Pick { clickDay, todayLine, arrowThenEnter, pageThenEnter };

}  // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, and init() and cleanup() run around each row, so rows share no folder and no
// dialog.
class CalendarDlgTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_folder;

private slots:
    void init() {
        // Has to come before a test constructs its dialog: CCalendarDlg takes the current moment
        // in its constructor, as opensOnToday checks.
        m_folder = std::make_unique<ScratchFolder>(Moment(2024, 6, 3, 10, 15));
        // A failure here makes QtTest skip the test body, so no dialog is run without its folder.
        QVERIFY(m_folder->IsValid());
    }
    void cleanup() { m_folder.reset(); }

    void opensOnToday() {
        CCalendarDlg dlg;
        // Before a pick, m_date carries the time of day too. A pick sets it to midnight, which
        // lets the other tests tell a picked date from the initial one.
        QVERIFY(dlg.m_date == DateValue::FromParts(2024, 6, 3, 10, 15, 0));
        dlg.Create();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));

        QCOMPARE(Calendar(&dlg)->selectedDate(), QDate(2024, 6, 3));
        QCOMPARE(Calendar(&dlg)->monthShown(), 6);
        QCOMPARE(Calendar(&dlg)->yearShown(), 2024);
        QCOMPARE(Calendar(&dlg)->TodayLine()->text(), QStringLiteral("Сегодня: 03.06.2024"));
        QVERIFY(!(dlg.windowFlags() & Qt::WindowTitleHint));
        // The focus sits on a widget inside the calendar, hence ancestry and not equality. With no
        // focus widget at all, isAncestorOf(nullptr) is false and the check fails.
        QVERIFY(Calendar(&dlg)->isAncestorOf(QApplication::focusWidget()));
    }

    void aPickEndsTheDialogWithTheDayAtMidnight_data() {
        QTest::addColumn<Pick>("pick");
        QTest::addColumn<QDate>("day");
        QTest::newRow("today") << Pick::clickDay << QDate(2024, 6, 3);
        QTest::newRow("another day of the month") << Pick::clickDay << QDate(2024, 6, 20);
        QTest::newRow("a day years ahead") << Pick::clickDay << QDate(2031, 3, 8);
        QTest::newRow("the first day a date holds") << Pick::clickDay << QDate(100, 1, 1);
        QTest::newRow("the last day a date holds") << Pick::clickDay << QDate(9999, 12, 31);
        QTest::newRow("the today line, from another month") << Pick::todayLine << QDate(2024, 6, 3);
        // The selection starts on 3 June, so one press of Right gives 4 June.
        QTest::newRow("keys move, Enter picks") << Pick::arrowThenEnter << QDate(2024, 6, 4);
        QTest::newRow("paged a month on, Enter picks the day marked there")
            << Pick::pageThenEnter << QDate(2024, 7, 3);
    }

    // DoModal() blocks until the dialog closes, so the pick is made in the second callable, which
    // runs while the dialog is open. Whatever has to be checked afterwards leaves through the
    // captured locals.
    void aPickEndsTheDialogWithTheDayAtMidnight() {
        QFETCH(Pick, pick);
        QFETCH(QDate, day);
        CCalendarDlg dlg;
        int code = 0;
        bool openAfterArrow = false;
        const int opened =
            WhileModal([&] { code = dlg.DoModal(); },
                       [&](QWidget* modal) {
                           // A failing QCOMPARE returns from the lambda only. The failure is
                           // recorded, but the checks after WhileModal still run.
                           QCOMPARE(modal, &dlg);
                           platform::MonthCalendar* calendar = Calendar(modal);
                           switch (pick) {
                               case Pick::clickDay: ClickDay(calendar, day); break;
                               case Pick::todayLine:
                                   // Moves to January 2025 first, so that the today line has to
                                   // bring the date back to June 2024 and not merely accept the
                                   // page on show.
                                   calendar->setCurrentPage(2025, 1);
                                   QTest::mouseClick(calendar->TodayLine(), Qt::LeftButton);
                                   break;
                               case Pick::pageThenEnter:
                                   // Paging keeps the day number: 3 June becomes 3 July, and Enter
                                   // then picks that day.
                                   QTest::mouseClick(modal->findChild<QToolButton*>(
                                                         QStringLiteral("qt_calendar_nextmonth")),
                                                     Qt::LeftButton);
                                   QTest::keyClick(Grid(calendar), Qt::Key_Return);
                                   break;
                               case Pick::arrowThenEnter:
                                   QTest::keyClick(Grid(calendar), Qt::Key_Right);
                                   // Read between the two keys, because Enter closes the dialog.
                                   // It shows that the arrow moved the selection without picking.
                                   openAfterArrow = modal->isVisible();
                                   QTest::keyClick(Grid(calendar), Qt::Key_Return);
                                   break;
                           }
                       });
        QCOMPARE(opened, 1);
        QCOMPARE(code, platform::kIdOK);
        QVERIFY(dlg.m_date == DateValue::FromParts(day.year(), day.month(), day.day(), 0, 0, 0));
        // Only the arrow row sets this flag; in the others it keeps its initial false.
        if (pick == Pick::arrowThenEnter) QVERIFY(openAfterArrow);
    }

    void cancelling_data() {
        QTest::addColumn<bool>("page");  // through months first
        QTest::addColumn<bool>("button");
        QTest::newRow("Отмена") << false << true;
        QTest::newRow("Esc") << false << false;
        QTest::newRow("paging with the arrows and keys, then Отмена") << true << true;
    }

    void cancelling() {
        QFETCH(bool, page);
        QFETCH(bool, button);
        CCalendarDlg dlg;
        int code = 0;
        // Starts true so that rows without paging pass the check below. openAfterCancel starts
        // true for the opposite reason: if the lambda returns early, the check for a closed dialog
        // fails.
        bool openAfterPaging = true;
        // Checked at once: a dialog left open would be closed with Esc by WhileModal.
        bool openAfterCancel = true;
        WhileModal([&] { code = dlg.DoModal(); },
                   [&](QWidget* modal) {
                       if (page) {
                           auto* next = modal->findChild<QToolButton*>(
                               QStringLiteral("qt_calendar_nextmonth"));
                           QVERIFY(next);
                           // Two clicks take the page from June to August, month 8, and PageDown
                           // on the grid then takes it to September, month 9. Both ways of paging
                           // must leave the dialog open.
                           QTest::mouseClick(next, Qt::LeftButton);
                           QTest::mouseClick(next, Qt::LeftButton);
                           QCOMPARE(Calendar(modal)->monthShown(), 8);
                           QTest::keyClick(Grid(Calendar(modal)), Qt::Key_PageDown);
                           QCOMPARE(Calendar(modal)->monthShown(), 9);
                           openAfterPaging = modal->isVisible();
                       }
                       if (button) {
                           // Reached through dlg because modal is a plain QWidget, which has no
                           // ControlAs.
                           QTest::mouseClick(dlg.ControlAs<QAbstractButton>(kButtonCancel),
                                             Qt::LeftButton);
                       } else {
                           QTest::keyClick(modal, Qt::Key_Escape);
                       }
                       openAfterCancel = modal->isVisible();
                   });
        QVERIFY(openAfterPaging);
        QVERIFY(!openAfterCancel);
        QCOMPARE(code, platform::kIdCancel);
    }

    // Enter in the year field shows that year and leaves the dialog open; Enter on the grid
    // then picks the day in that year.
    void enterInTheYearFieldShowsThatYear() {
        CCalendarDlg dlg;
        int code = 0;
        bool openAfterYear = false;
        int yearShown = 0;
        WhileModal([&] { code = dlg.DoModal(); },
                   [&](QWidget* modal) {
                       platform::MonthCalendar* calendar = Calendar(modal);
                       // Qt keeps the year's spin box hidden until its button is clicked, so the
                       // click comes before the visibility check.
                       QTest::mouseClick(
                           calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")),
                           Qt::LeftButton);
                       auto* year = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
                       QVERIFY(year && year->isVisible());
                       // With the old year selected, the typed digits replace it instead of being
                       // inserted beside it.
                       year->selectAll();
                       QTest::keyClicks(year, "2030");
                       QTest::keyClick(year, Qt::Key_Return);
                       openAfterYear = modal->isVisible();
                       yearShown = calendar->yearShown();
                       // keyClick delivers to the widget it is given, focused or not. This check
                       // is what shows that a user's second Enter would reach the grid.
                       QCOMPARE(modal->focusWidget(), Grid(calendar));
                       QTest::keyClick(Grid(calendar), Qt::Key_Return);
                   });
        QVERIFY(openAfterYear);
        QCOMPARE(yearShown, 2030);
        QCOMPARE(code, platform::kIdOK);
        // Only the year changes: the selection was 3 June 2024, so the pick is 3 June 2030.
        QVERIFY(dlg.m_date == DateValue::FromParts(2030, 6, 3, 0, 0, 0));
    }

    // A date typed into the grid is browsed to as it is typed and picked with Enter, not
    // today's date.
    void aDateTypedIsPickedWithEnter_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("picked");
        // Day, month and year in that order, without separators: 19, 12, 2026.
        QTest::newRow("eight digits") << "19122026" << QDate(2026, 12, 19);
        QTest::newRow("with dots") << "5.1.2025" << QDate(2025, 1, 5);
        // With only a day typed, the month and year come from the page on show, June 2024.
        QTest::newRow("a day of the month shown") << "19" << QDate(2024, 6, 19);
        // Typing 28, erasing the 8 and typing 7 leaves 27; ".07" then makes it July. No year is
        // typed, so it stays 2024.
        QTest::newRow("a digit taken back") << "28\b7.07" << QDate(2024, 7, 27);
    }

    void aDateTypedIsPickedWithEnter() {
        QFETCH(QString, keys);
        CCalendarDlg dlg;
        int code = 0;
        WhileModal([&] { code = dlg.DoModal(); },
                   [&](QWidget* modal) {
                       QWidget* grid = Grid(Calendar(modal));
                       QCOMPARE(modal->focusWidget(), grid);
                       for (const QChar key : keys) {
                           // A \b in the row stands for the Backspace key. The rest are digits and
                           // dots, so toLatin1() loses nothing.
                           if (key == u'\b') {
                               QTest::keyClick(grid, Qt::Key_Backspace);
                           } else {
                               QTest::keyClick(grid, key.toLatin1());
                           }
                       }
                       // Typing alone must not pick; only the Enter that follows may close the
                       // dialog.
                       QVERIFY(modal->isVisible());
                       QTest::keyClick(grid, Qt::Key_Return);
                   });
        QCOMPARE(code, platform::kIdOK);
        QFETCH(QDate, picked);
        QVERIFY(dlg.m_date ==
                DateValue::FromParts(picked.year(), picked.month(), picked.day(), 0, 0, 0));
    }

    // The dialog has no default button: "Отмена" is pressed by Enter only while it has the
    // focus, and stays an ordinary button after the focus has passed over it.
    void cancelIsNeverTheDefaultButton() {
        CCalendarDlg dlg;
        dlg.Create();
        dlg.show();
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // Tab presses below need an active window.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto* cancel = dlg.ControlAs<QPushButton>(kButtonCancel);
        QVERIFY(!cancel->isDefault());
        // The Tab order is a loop of two stops: from the calendar to the button, then from the
        // button back into the calendar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Tab);
        QVERIFY(Calendar(&dlg)->isAncestorOf(QApplication::focusWidget()));
        // Qt makes an auto-default button the default one when it gains focus. Checking after the
        // focus has come and gone catches a button that was left auto-default.
        QVERIFY(!cancel->isDefault());
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        // The dialog was opened with show(), so there is no return value from DoModal() and the
        // code is read from result().
        QCOMPARE(dlg.result(), platform::kIdCancel);
    }

    // Today is framed in the mark colour; no day is bold or underlined, the line naming
    // today included.
    void todayIsFramedAndNothingIsBold() {
        CCalendarDlg dlg;
        dlg.Create();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        platform::MonthCalendar* calendar = Calendar(&dlg);
        const QDate today(2024, 6, 3);
        QCOMPARE(calendar->Today(), today);
        for (const QTextCharFormat& format : calendar->dateTextFormat()) {
            QVERIFY(format.fontWeight() <= QFont::Normal);
            QVERIFY(!format.fontUnderline());
        }
        QVERIFY(!calendar->TodayLine()->font().bold());

        // Cell coordinates index the grabbed image directly, which holds while one widget pixel is
        // one image pixel.
        const QImage grid = DayGrid(calendar)->grab().toImage();
        const auto markedPixels = [&](QDate day) {
            const QRect cell = DayCell(calendar, day);
            int marked = 0;
            // QRect's bottom() and right() are inclusive, hence <= in both loops.
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    // The comparison adds 0 or 1. Only an exact colour match counts, so blended
                    // edge pixels are left out.
                    marked += QColor(grid.pixel(x, y)) == platform::MonthCalendar::TodayMarkColour();
                }
            }
            return marked;
        };
        // A one-pixel line across the cell gives at most its width in marked pixels. More than
        // that means the mark is not just an underline of that kind.
        QVERIFY(markedPixels(today) > DayCell(calendar, today).width());
        QCOMPARE(markedPixels(QDate(2024, 6, 20)), 0);
    }

    // With no caption, the window manager draws no frame: the picker draws its own, around
    // a client area of the template's size.
    void thePickerDrawsAFrameOfItsOwn() {
        CCalendarDlg dlg;
        dlg.Create();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        const int frame = dlg.OwnFrameWidth();
        QVERIFY(frame >= 2);
        // The frame is added outside the template's 136 by 122 dialog units, so it takes no room
        // from the calendar, which starts at the client area's corner and not at (0, 0).
        QCOMPARE(dlg.ClientRect().size(), dlg.BaseUnits().ToPixels(0, 0, 136, 122).size());
        QCOMPARE(Calendar(&dlg)->pos(), dlg.ClientRect().topLeft());
        const QImage drawn = dlg.grab().toImage();
        // A sample just inside the frame at the lower left. With a frame of 2 and a height of 200
        // it is (3, 196), three pixels in from both the left and bottom edges.
        const QColor inside(drawn.pixel(frame + 1, dlg.height() - frame - 2));
        // The middle of each outer edge must differ from the inside colour, so a frame missing on
        // one side fails.
        for (const QPoint edge : {QPoint(0, dlg.height() / 2), QPoint(dlg.width() / 2, 0),
                                  QPoint(dlg.width() - 1, dlg.height() / 2),
                                  QPoint(dlg.width() / 2, dlg.height() - 1)}) {
            QVERIFY(QColor(drawn.pixel(edge)) != inside);
        }
    }

    // A screen reader meets "Выбор даты": a table of the page's days under the weekdays as
    // column headers, each day named in full, neighbouring months' days too; pressing a
    // day picks it, as a click does.
    void screenReadersMeetATableOfNamedDays() {
        CCalendarDlg dlg;
        dlg.Create();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(QAccessible::queryAccessibleInterface(&dlg)->text(QAccessible::Name),
                 QStringLiteral("Выбор даты"));
        platform::MonthCalendar* calendar = Calendar(&dlg);
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid(calendar));
        QVERIFY(grid);
        QCOMPARE(grid->role(), QAccessible::Table);
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("июнь 2024"));
        // Children are numbered with the 7 weekday headers first, then 6 weeks of 7 days. The day
        // in row r, column c is child 7 + 7 * r + c.
        QCOMPARE(grid->childCount(), 7 + 42);
        QStringList headers;
        for (int column = 0; column < 7; ++column) {
            QCOMPARE(grid->child(column)->role(), QAccessible::ColumnHeader);
            headers << grid->child(column)->text(QAccessible::Name);
        }
        QCOMPARE(headers, (QStringList{"понедельник", "вторник", "среда", "четверг", "пятница",
                                       "суббота", "воскресенье"}));
        // June 2024 begins on a Saturday: the page begins with Monday 27 May.
        QCOMPARE(grid->child(7)->text(QAccessible::Name), QStringLiteral("27 мая 2024"));
        // The last cell is 41 days after 27 May: 5 days reach 1 June, 30 more reach 1 July, and
        // the remaining 6 reach 7 July.
        QCOMPARE(grid->child(7 + 41)->text(QAccessible::Name), QStringLiteral("7 июля 2024"));
        // 3 June is 7 days after 27 May, so it is row 1, column 0.
        QAccessibleInterface* today = grid->child(7 + 7);
        QCOMPARE(today->text(QAccessible::Name), QStringLiteral("3 июня 2024"));
        QCOMPARE(today->role(), QAccessible::Cell);
        QVERIFY(today->state().selected);
        QVERIFY(today->state().focused);
        // Compared by pointer here and in cellAt() below: the grid must hand out the same
        // interface object for a cell however it is asked for.
        QCOMPARE(grid->focusChild(), today);
        QCOMPARE(grid->indexOfChild(today), 7 + 7);

        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 6);
        QCOMPARE(table->columnCount(), 7);
        QCOMPARE(table->cellAt(1, 0), today);
        QCOMPARE(table->columnDescription(2), QStringLiteral("среда"));
        QAccessibleTableCellInterface* cell = today->tableCellInterface();
        QVERIFY(cell);
        QCOMPARE((QList<QAccessibleInterface*>{cell->columnHeaderCells()}),
                 QList<QAccessibleInterface*>{grid->child(0)});

        // The next page names its own days; the day kept its name for the page it was on.
        QTest::keyClick(Grid(calendar), Qt::Key_PageDown);
        QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("июль 2024"));
        QCOMPARE(grid->focusChild()->text(QAccessible::Name), QStringLiteral("3 июля 2024"));
        QCOMPARE(today->text(QAccessible::Name), QStringLiteral("3 июня 2024"));

        // 1 July 2024 is a Monday: the page begins with the week before it.
        QAccessibleInterface* picked = grid->child(7 + 10);
        // The page starts on Monday 24 June, and 10 days later is 4 July.
        QCOMPARE(picked->text(QAccessible::Name), QStringLiteral("4 июля 2024"));
        // Goes through the accessibility interface alone, with no mouse or key event, and must end
        // the dialog with the same code and midnight date as a click.
        picked->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), platform::kIdOK);
        QVERIFY(dlg.m_date == DateValue::FromParts(2024, 7, 4, 0, 0, 0));
    }

    // The first dialog picks a day in September and is destroyed before the second is built. The
    // second must still select today, so a pick is not carried over between dialogs.
    void eachOpeningStartsFromToday() {
        {
            CCalendarDlg first;
            WhileModal([&] { first.DoModal(); },
                       [&](QWidget* modal) { ClickDay(Calendar(modal), QDate(2024, 9, 20)); });
            QCOMPARE(first.m_date.Month(), 9);
        }
        CCalendarDlg second;
        QDate shown;
        // Only reads the selection and leaves the dialog open, relying on WhileModal to close it
        // with Esc.
        WhileModal([&] { second.DoModal(); },
                   [&](QWidget* modal) { shown = Calendar(modal)->selectedDate(); });
        QCOMPARE(shown, QDate(2024, 6, 3));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, as the next line does.
LOMARIS_WIDGET_TEST_MAIN(CalendarDlgTest)
#include "calendar_dlg_test.moc"
