// The main window driven through its controls, found by their numbers, in a scratch folder
// with a real settings file and the clock pinned to Monday 3 June 2024, 10:15.
// Calendar of the settings file: Saturday and Sunday off, 12 June a holiday.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/leave_dlg.h"
#include "formats/production_calendar_store.h"
#include "formats/settings_file.h"
#include "platform/application.h"
#include "platform/data_exchange.h"
#include "platform/date_time_picker.h"
#include "platform/group_box.h"
#include "res/control_ids.h"
#include "tests/moment.h"
#include "widget_test_support.h"

namespace {

using namespace ids::main_window;

// Complete with its line end, because the notes are compared as one whole string. In the expected
// texts it stands after the summary and before the holiday note.
const QString kStartNote =
    QStringLiteral("Начало отпуска установлено на выходной или праздничный день.\r\n");

// 12 June 2024 is a Wednesday, so the holiday takes a day out of a working week: 10 to 14 June
// counts 4 days instead of 5. Most of the expected dates in June and July below depend on that.
SettingsData StandardSettings() {
    SettingsData data = WeekendsOff();
    data.holidays.push_back({Moment(2024, 6, 12), 1});
    return data;
}

// A control's object name is its number written in decimal, which is how the helpers here find it.
// A number without a control gives null, and the callers use the result unchecked.
platform::DateTimePicker* Picker(QWidget& dlg, int id) {
    return dlg.findChild<platform::DateTimePicker*>(QString::number(id));
}
QDate PickerDate(QWidget& dlg, int id) {
    return Picker(dlg, id)->date();
}
QLineEdit* DaysBox(QWidget& dlg) {
    return dlg.findChild<QLineEdit*>(QString::number(kEditDays));
}
QAbstractButton* Pin(QWidget& dlg) {
    return dlg.findChild<QAbstractButton*>(QString::number(kButtonFixDays));
}

// What a paste does: the whole text replaced at once.
void Paste(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

// What the window shows: the five values and the notes.
struct Shown {
    QDate from, to;
    QString days;
    QDate lastWorkDay, firstWorkDay;
    QString notes;
    // The defaulted comparison covers all six values, so two windows count as equal only when both
    // the dates and the whole text of the notes agree.
    bool operator==(const Shown&) const = default;
};
Shown ShownIn(ObservedLeaveDlg& dlg) {
    return {PickerDate(dlg, kPickFrom),        PickerDate(dlg, kPickTo),
            DaysBox(dlg)->text(),              PickerDate(dlg, kPickLastWorkDay),
            PickerDate(dlg, kPickFirstWorkDay), Notes(dlg)};
}
// What the window shows after the dates are set one after another, as picked.
constexpr bool kPinReleased = true;
// Opens a new window and applies the picks in the order given, each one starting from what the one
// before left. The tests compare a typed date with this result. If the window does not open, the
// values returned are empty, with invalid dates that match no window showing real ones.
Shown AfterPicking(const std::vector<std::pair<int, QDate>>& picks, bool pinReleased = false) {
    auto dlg = OpenMainWindow();
    if (!dlg) return {};
    if (pinReleased) QTest::mouseClick(Pin(*dlg), Qt::LeftButton);
    for (const auto& [id, day] : picks) Picker(*dlg, id)->setDate(day);
    return ShownIn(*dlg);
}
// Digits and dots typed with real key events into whatever has the keyboard focus.
void Type(const QString& keys) {
    for (const QChar key : keys) QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

}  // namespace

// Each test opens a window on the scratch folder that init() prepared, changes a control and
// checks the other controls, the fields and the notes. The window's "reads" counter tells how many
// times the controls were read into the fields, so a test can prove that an edit was worked out
// exactly once or not at all. Slots ending in "_data" supply the rows for the test of the same
// name, and their column names must match the strings in QFETCH and QTEST.
class LeaveDlgTest : public QObject {
    Q_OBJECT

private:
    // Exists from init() to cleanup(), and SettingsFile() and WithoutProductionCalendar() use it
    // unchecked, so they may be called only in between.
    std::unique_ptr<ScratchFolder> m_folder;

    std::filesystem::path SettingsFile() const {
        return std::filesystem::path(m_folder->Path().toStdString()) / kSettingsFileName;
    }

    // For the cases whose premise is the calendar of the settings file alone: the
    // production calendar, on by default, would add its moved days.
    void WithoutProductionCalendar() const {
        QVERIFY(!SaveProductionCalendarSwitch(m_folder->Path().toStdString(), false));
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so a row that
    // damages or removes the settings file does not affect the next one.
    void init() {
        // The time of day matters as well as the date: a picker still showing 10:15 holds its
        // value from construction, while a first day written by the recalculation shows midnight.
        m_folder = std::make_unique<ScratchFolder>(Moment(2024, 6, 3, 10, 15));
        QVERIFY(m_folder->IsValid());
        QVERIFY(WriteSettingsFile(SettingsFile(), StandardSettings()));
    }

    // Destroys the folder before the next init() makes another. The assignment there would by
    // itself build the new folder while the old one still existed.
    void cleanup() { m_folder.reset(); }

    void opensWithTheFirstRecalculation() {
        // Has to exist before the window is opened, because a box shown during opening would
        // otherwise not be recorded.
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Ломарис"));
        QCOMPARE(PickerDate(*dlg, kPickFrom), QDate(2024, 6, 3));
        // 28 working days from 3 June: 5 in the first week, 4 in the week of the holiday, 5 in
        // each of the next three weeks make 24 by 5 July, and 8 to 11 July bring the rest. The
        // first working day after that is Friday 12 July.
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 7, 11));
        QCOMPARE(DaysBox(*dlg)->text(), QStringLiteral("28"));
        // The day before the leave is Sunday 2 June, so the last working day goes back over the
        // weekend to Friday 31 May.
        QCOMPARE(PickerDate(*dlg, kPickLastWorkDay), QDate(2024, 5, 31));
        QCOMPARE(PickerDate(*dlg, kPickFirstWorkDay), QDate(2024, 7, 12));
        QVERIFY(Pin(*dlg)->isChecked());
        QVERIFY(!Pin(*dlg)->icon().isNull());
        QVERIFY(!dlg->windowIcon().isNull());
        QCOMPARE(Notes(*dlg), Summary("03.06.2024", "11.07.2024", 28) + kHolidayNote);
        QCOMPARE(QApplication::focusWidget(), Picker(*dlg, kPickFrom));
        QVERIFY(boxes.Shown().empty());
        // The notes have no label; a screen reader calls them by their name.
        QCOMPARE(QAccessible::queryAccessibleInterface(dlg->Control(kEditNotes))
                     ->text(QAccessible::Name),
                 QStringLiteral("Примечания"));
    }

    void pickingTheFirstDay_data() {
        QTest::addColumn<bool>("pinPressed");
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QDate>("lastWorkDay");
        QTest::addColumn<QDate>("firstWorkDay");
        QTest::addColumn<QString>("notes");

        // 14 working days from 10 June: 4 in the holiday week, 5 by 21 June and 5 more by 28 June.
        // The next day is a Saturday, so work starts again on Monday 1 July.
        QTest::newRow("pressed pin keeps the duration")
            << true << QDate(2024, 6, 10) << QDate(2024, 6, 28) << "14" << QDate(2024, 6, 7)
            << QDate(2024, 7, 1) << Summary("10.06.2024", "28.06.2024", 14) + kHolidayNote;
        // The last day stays on 21 June, where the pasted 14 days had put it, and the duration is
        // counted anew: 4 days in the holiday week and 5 in the next make 9.
        QTest::newRow("released pin counts the days")
            << false << QDate(2024, 6, 10) << QDate(2024, 6, 21) << "9" << QDate(2024, 6, 7)
            << QDate(2024, 6, 24) << Summary("10.06.2024", "21.06.2024", 9) + kHolidayNote;
        // 25 June lies after the last day, 21 June, so both ends meet on 25 June and one day is
        // left. The holiday is outside this leave, so its note is gone too.
        QTest::newRow("released pin, past the last day pulls it along")
            << false << QDate(2024, 6, 25) << QDate(2024, 6, 25) << "1" << QDate(2024, 6, 24)
            << QDate(2024, 6, 26) << Summary("25.06.2024", "25.06.2024", 1);
        // 8 June stays the first day as picked, but counting starts on Monday 10 June, so the end
        // is the same 28 June as in the first row.
        QTest::newRow("a Saturday is noted and not counted")
            << true << QDate(2024, 6, 8) << QDate(2024, 6, 28) << "14" << QDate(2024, 6, 7)
            << QDate(2024, 7, 1)
            << Summary("08.06.2024", "28.06.2024", 14) + kStartNote + kHolidayNote;
    }

    void pickingTheFirstDay() {
        QFETCH(bool, pinPressed);
        QFETCH(QDate, firstDay);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        Paste(DaysBox(*dlg), "14");  // from 3 to 21 June
        // Clicked after the paste, so that each row starts with the same leave of 14 days. The
        // click itself causes no read.
        if (!pinPressed) QTest::mouseClick(Pin(*dlg), Qt::LeftButton);
        // The paste has already caused a read, and the count below is meant for the date change
        // alone.
        dlg->reads = 0;

        Picker(*dlg, kPickFrom)->setDate(firstDay);  // as the drop-down calendar does

        // One change, one read: the pickers, the box and the notes that the window then rewrites
        // must not start a second calculation.
        QCOMPARE(dlg->reads, 1);
        QCOMPARE(PickerDate(*dlg, kPickFrom), firstDay);
        QTEST(PickerDate(*dlg, kPickTo), "lastDay");
        QTEST(DaysBox(*dlg)->text(), "days");
        QTEST(PickerDate(*dlg, kPickLastWorkDay), "lastWorkDay");
        QTEST(PickerDate(*dlg, kPickFirstWorkDay), "firstWorkDay");
        QTEST(Notes(*dlg), "notes");
    }

    // A click on "С (включительно)", F4, a date typed and Enter: the leave starts on that
    // date, worked out once, as if it had been picked; the editor never shows anything but
    // a date on the way.
    void aDateTypedIntoTheDropDownOfTheFirstDay_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("eight digits") << "27042024";
        QTest::newRow("with dots") << "27.04.2024";
    }

    void aDateTypedIntoTheDropDownOfTheFirstDay() {
        QFETCH(QString, keys);
        Shown typed;
        {
            auto dlg = OpenMainWindow();
            QVERIFY(dlg);
            auto* picker = Picker(*dlg, kPickFrom);
            auto* editor = picker->findChild<QLineEdit*>();
            // The click lands near the left edge of the text, at half its height, where the day of
            // the date stands. Typing then begins with the day.
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(4, editor->height() / 2));
            // The inner editor was clicked, yet the picker itself has the focus, so F4 is sent to
            // the picker.
            QCOMPARE(QApplication::focusWidget(), picker);
            QTest::keyClick(picker, Qt::Key_F4);
            QVERIFY(picker->DropDown() && picker->DropDown()->isVisible());
            // The keys go to whatever has the focus once the drop-down is open, as they would for
            // a person. The text is checked after each key, since a wrong intermediate text could
            // be gone again by the end.
            for (const QChar key : keys) {
                QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
                QVERIFY2(!picker->text().contains(u'-'), qPrintable(picker->text()));
            }
            // The complete date alone starts nothing while the drop-down is open. Enter takes it,
            // and the count goes from 0 to 1.
            QCOMPARE(dlg->reads, 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Waits with the event loop running, because the drop-down need not be hidden yet when
            // the key press returns.
            QTRY_VERIFY(!picker->DropDown()->isVisible());
            QCOMPARE(dlg->reads, 1);
            typed = ShownIn(*dlg);
        }
        QCOMPARE(typed.from, QDate(2024, 4, 27));
        // The first window went away at the end of the block above, so the comparison window is
        // alone on the screen and nothing competes for the focus.
        QVERIFY(typed == AfterPicking({{kPickFrom, QDate(2024, 4, 27)}}));
    }

    // Browsing the drop-down with the keys works nothing out; Esc gives back the date it
    // opened with.
    void browsingTheDropDownWorksNothingOut() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const Shown before = ShownIn(*dlg);
        auto* picker = Picker(*dlg, kPickTo);
        picker->setFocus();
        QTest::keyClick(picker, Qt::Key_F4);
        QVERIFY(picker->DropDown() && picker->DropDown()->isVisible());
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left})
            QTest::keyClick(QApplication::focusWidget(), key);
        // From 11 July, Right gives 12 July, Down a week later 19 July, Page Down a month later 19
        // August, and Left 18 August.
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 8, 18));  // browsed to, not taken
        QCOMPARE(dlg->reads, 0);
        QCOMPARE(Notes(*dlg), before.notes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!picker->DropDown()->isVisible());
        QCOMPARE(dlg->reads, 0);
        // Compares all the values, not just the date in this picker: the window must look as if
        // the drop-down had not been opened.
        QVERIFY(ShownIn(*dlg) == before);
    }

    // With the pin released, a date typed whole into any of the four pickers gives what
    // picking it gives: nothing is worked out from its parts on the way (a day typed with
    // the old month would pull the other end along). From 12 April 2027, 14 days.
    void aDateTypedWithThePinReleasedGivesWhatPickingGives_data() {
        QTest::addColumn<int>("picker");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::newRow("the last day, eight digits") << kPickTo << "05052027" << QDate(2027, 5, 5);
        QTest::newRow("the last day, with dots") << kPickTo << "5.5.2027" << QDate(2027, 5, 5);
        // Only the day is typed and Enter ends it. Month and year stay those of the date shown,
        // April 2027, which gives 30 April 2027.
        QTest::newRow("the last day, thirty") << kPickTo << "30\n" << QDate(2027, 4, 30);
        QTest::newRow("the first day") << kPickFrom << "28032027" << QDate(2027, 3, 28);
        QTest::newRow("the last working day")
            << kPickLastWorkDay << "28032027" << QDate(2027, 3, 28);
        QTest::newRow("the first working day")
            << kPickFirstWorkDay << "05052027" << QDate(2027, 5, 5);
    }

    void aDateTypedWithThePinReleasedGivesWhatPickingGives() {
        QFETCH(int, picker);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        // Builds the same starting state twice, once for typing and once for picking. The pin is
        // released last: with it released earlier, moving the first day to 2027 would go past the
        // last day in June 2024, pull it along and leave 1 day instead of 14.
        const auto prepared = [] {
            auto dlg = OpenMainWindow();
            if (!dlg) return dlg;
            Paste(DaysBox(*dlg), "14");
            Picker(*dlg, kPickFrom)->setDate(QDate(2027, 4, 12));
            QTest::mouseClick(Pin(*dlg), Qt::LeftButton);
            return dlg;
        };
        Shown typed;
        {
            auto dlg = prepared();
            QVERIFY(dlg);
            const Shown before = ShownIn(*dlg);
            // The preparation has already caused reads, so the checks below compare with this
            // number and not with zero.
            const int reads = dlg->reads;
            auto* typedInto = Picker(*dlg, picker);
            typedInto->setFocus();
            // Typing fills the selected section and moves on from there, so the day has to be
            // selected for "05052027" to be taken as 5, 5 and 2027.
            typedInto->setSelectedSection(QDateTimeEdit::DaySection);
            // The last key is held back, because it is the one that completes the date: the final
            // digit of the year, or Enter in the row with "30". All keys before it must cause no
            // read.
            const QString last = keys.right(1);
            for (const QChar key : keys.chopped(1)) {
                QTest::keyClick(typedInto, key.toLatin1());
                QCOMPARE(dlg->reads, reads);  // not whole yet: nothing worked out
            }
            // The picker already shows part of the new date here, so only the notes are compared.
            // They would differ if anything had been recalculated.
            QVERIFY(ShownIn(*dlg).notes == before.notes);
            if (last == "\n") {
                QTest::keyClick(typedInto, Qt::Key_Return);
            } else {
                QTest::keyClick(typedInto, last.front().toLatin1());
            }
            // Enter in a picker otherwise closes the window, as keysThatClose() checks. While a
            // typed date is unfinished, it must only finish the date.
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->reads, reads + 1);
            typed = ShownIn(*dlg);
        }
        auto picked = prepared();
        QVERIFY(picked);
        Picker(*picked, picker)->setDate(date);
        QVERIFY(typed == ShownIn(*picked));
    }

    // A whole date typed into "Последний рабочий день" ends there: its day alone (27
    // December 2026, a Sunday) is never worked out on the way.
    void aDateTypedIntoTheLastWorkingDay() {
        Shown typed;
        {
            auto dlg = OpenMainWindow();
            QVERIFY(dlg);
            // Gives the picker a last working day in December 2026. If the first two keys were
            // taken alone, they would mean the 27th of that month, and the leave would be moved
            // there before the rest of the date arrived.
            Picker(*dlg, kPickFrom)->setDate(QDate(2026, 12, 16));
            auto* picker = Picker(*dlg, kPickLastWorkDay);
            picker->setFocus();
            picker->setSelectedSection(QDateTimeEdit::DaySection);
            Type("27042024");
            typed = ShownIn(*dlg);
        }
        // 27 April 2024, a Saturday, was a working day by the production calendar.
        QCOMPARE(typed.lastWorkDay, QDate(2024, 4, 27));
        // The comparison window gets both picks in the same order, since the result of the second
        // depends on the leave that the first one left.
        QVERIFY(typed == AfterPicking({{kPickFrom, QDate(2026, 12, 16)},
                                       {kPickLastWorkDay, QDate(2024, 4, 27)}}));
    }

    void typingTheDayOfTheFirstDay() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        Paste(DaysBox(*dlg), "14");
        auto* picker = Picker(*dlg, kPickFrom);
        picker->setFocus();
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        // Only the day changes, so the date becomes 10 June 2024. The pin is still pressed, the 14
        // days are kept, and the leave ends on 28 June.
        QTest::keyClicks(picker, "10");
        QTest::keyClick(picker, Qt::Key_Return);  // ends the date typed, closes nothing
        QVERIFY(dlg->isVisible());
        QCOMPARE(PickerDate(*dlg, kPickFrom), QDate(2024, 6, 10));
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 6, 28));
        QCOMPARE(Notes(*dlg), Summary("10.06.2024", "28.06.2024", 14) + kHolidayNote);
    }

    void pastingADuration_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<bool>("rejected");

        const QDate from(2024, 6, 3);
        // 14 working days from 3 June: 5 in the first week, 4 in the week with the holiday and 5
        // in the week ending on Friday 21 June.
        const QDate day14(2024, 6, 21);
        const QDate day2800(2035, 3, 7);
        QTest::newRow("blanks around") << " 14 "
                                       << "14" << day14 << false;
        QTest::newRow("leading zero") << "014"
                                      << "14" << day14 << false;
        QTest::newRow("plus sign") << "+14"
                                   << "14" << day14 << false;
        QTest::newRow("letter after") << "14a"
                                      << "14" << day14 << false;
        // The number ends at the first character that does not belong to it, so "1 4" is 1, not
        // 14. A leave of one day ends on the day it starts.
        QTest::newRow("blank between digits") << "1 4"
                                              << "1" << from << false;
        // Reading stops at the "x" and leaves 0, which is raised to the smallest duration, 1. The
        // value is not taken as hexadecimal.
        QTest::newRow("hex prefix") << "0x10"
                                    << "1" << from << false;
        QTest::newRow("minus zero") << "-0"
                                    << "1" << from << false;
        QTest::newRow("negative") << "-3"
                                  << "1" << from << false;
        QTest::newRow("largest duration") << "2800"
                                          << "2800" << day2800 << false;
        QTest::newRow("beyond the largest") << "2801"
                                            << "2800" << day2800 << false;
        // Numbers beyond 32 bits hold at the limit instead of wrapping to a small leave.
        QTest::newRow("11 digits") << "99999999999"
                                   << "2800" << day2800 << false;
        // Cut down to 32 bits this would be 1, an ordinary short leave. The expected 2800 proves
        // that the limit is applied to the full number.
        QTest::newRow("2^32 + 1") << "4294967297"
                                  << "2800" << day2800 << false;
        // In a signed 32-bit number this would turn negative and end up as 1, the opposite end of
        // the range.
        QTest::newRow("2^31") << "2147483648"
                              << "2800" << day2800 << false;
        QTest::newRow("huge negative") << "-99999999999"
                                       << "1" << from << false;
        // From here on the texts contain no digit at all, so there is no number to limit. They are
        // refused with a message, and the 28 days and their last day, 11 July, stay.
        QTest::newRow("blanks only") << "   "
                                     << "28" << QDate(2024, 7, 11) << true;
        QTest::newRow("letters") << "abc"
                                 << "28" << QDate(2024, 7, 11) << true;
        QTest::newRow("lone minus") << "-"
                                    << "28" << QDate(2024, 7, 11) << true;
        QTest::newRow("lone plus") << "+"
                                   << "28" << QDate(2024, 7, 11) << true;
    }

    void pastingADuration() {
        QFETCH(QString, text);
        QFETCH(bool, rejected);
        WithoutProductionCalendar();  // 2800 working days reach far into the covered years
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const QString notesBefore = Notes(*dlg);

        Paste(DaysBox(*dlg), text);

        QTEST(DaysBox(*dlg)->text(), "shown");
        QTEST(PickerDate(*dlg, kPickTo), "lastDay");
        QCOMPARE(PickerDate(*dlg, kPickFrom), QDate(2024, 6, 3));
        // A refused text gives exactly one warning, leaves the notes alone and moves the focus to
        // the box. The focus was on the first picker before, as Paste() does not set it.
        if (rejected) {
            QCOMPARE(boxes.Shown().size(), std::size_t{1});
            QCOMPARE(boxes.Shown()[0].text, std::u16string(platform::kEnterIntegerText));
            QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
            QCOMPARE(Notes(*dlg), notesBefore);
            QCOMPARE(QApplication::focusWidget(), DaysBox(*dlg));
        } else {
            QVERIFY(boxes.Shown().empty());
        }
    }

    // An empty box is a normal state between deleting one number and typing the next, so it must
    // give neither a message nor a read. A box holding only blanks is refused instead, as
    // pastingADuration() shows.
    void anEmptiedBoxStartsNothing() {
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const QString notesBefore = Notes(*dlg);
        DaysBox(*dlg)->setFocus();
        DaysBox(*dlg)->selectAll();
        QTest::keyClick(DaysBox(*dlg), Qt::Key_Backspace);
        QCOMPARE(dlg->reads, 0);
        QCOMPARE(DaysBox(*dlg)->text(), QString());
        QCOMPARE(Notes(*dlg), notesBefore);
        QVERIFY(boxes.Shown().empty());
    }

    void typingADurationKeyByKey() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QLineEdit* box = DaysBox(*dlg);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "21");
        // Each key leaves a valid number, so each is worked out at once: first a leave of 2 days,
        // then one of 21.
        QCOMPARE(dlg->reads, 2);  // "2", then "21"
        QCOMPARE(box->text(), QStringLiteral("21"));
        // 19 working days are used up by Friday 28 June, so 1 July is the 20th and 2 July the
        // 21st.
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 7, 2));
        QCOMPARE(PickerDate(*dlg, kPickFirstWorkDay), QDate(2024, 7, 3));
        QCOMPARE(Notes(*dlg), Summary("03.06.2024", "02.07.2024", 21) + kHolidayNote);
    }

    // Unchanged texts are not written back, so a person typing inside the number keeps the
    // cursor where they type.
    void typingInsideTheNumberKeepsTheCursor() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QLineEdit* box = DaysBox(*dlg);
        Paste(box, "14");
        box->setFocus();
        box->setCursorPosition(1);
        QTest::keyClick(box, Qt::Key_0);
        // The 0 goes between the two digits, and the recalculation for 104 days has already run
        // when the cursor is checked. Writing the text back would have moved the cursor to the
        // end, and Backspace would then delete the 4.
        QCOMPARE(box->text(), QStringLiteral("104"));
        QCOMPARE(box->cursorPosition(), 2);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("14"));
        QCOMPARE(box->cursorPosition(), 1);
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 6, 21));
    }

    void tabFollowsTheTemplateOrder() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QList<int> order;
        // Eleven stops and one more step: the twelfth entry must be the first picker again, which
        // proves that the order closes into a ring.
        for (int i = 0; i < 12; ++i) {
            order << platform::ControlNumber(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // "Календарь..." comes after the controls of the original window.
        QCOMPARE(order, (QList<int>{kPickFrom, kPickTo, kEditDays, kButtonFixDays, kPickLastWorkDay,
                                    kPickFirstWorkDay, kButtonSettings, kEditNotes, kButtonClose,
                                    kButtonAbout, kButtonCalendar, kPickFrom}));
    }

    // The read itself, with every control holding something else than its field.
    void aRejectedDurationStopsTheRead() {
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const DateValue lastWorkDay = dlg->m_lastWorkDay;
        const DateValue firstWorkDay = dlg->m_firstWorkDay;
        const std::u16string notes = dlg->m_strNotes;
        {
            // Without the blockers the first setDate() would start a recalculation and overwrite
            // the controls. They end with this block, before the read under test.
            const QSignalBlocker blockers[] = {QSignalBlocker(Picker(*dlg, kPickFrom)),
                                               QSignalBlocker(Picker(*dlg, kPickTo)),
                                               QSignalBlocker(Picker(*dlg, kPickLastWorkDay)),
                                               QSignalBlocker(Picker(*dlg, kPickFirstWorkDay)),
                                               QSignalBlocker(DaysBox(*dlg)),
                                               QSignalBlocker(Pin(*dlg))};
            Picker(*dlg, kPickFrom)->setDate(QDate(2024, 9, 2));
            Picker(*dlg, kPickTo)->setDate(QDate(2024, 9, 13));
            Picker(*dlg, kPickLastWorkDay)->setDate(QDate(2024, 8, 30));
            Picker(*dlg, kPickFirstWorkDay)->setDate(QDate(2024, 9, 16));
            DaysBox(*dlg)->setText("x14");
            Pin(*dlg)->setChecked(false);
        }
        Picker(*dlg, kPickFrom)->setFocus();

        // Called directly, without a recalculation around it, so the fields show exactly how far
        // the read got.
        QVERIFY(!dlg->ExchangeData(ExchangeDirection::read));

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text, std::u16string(platform::kEnterIntegerText));
        QCOMPARE(QApplication::focusWidget(), DaysBox(*dlg));
        QCOMPARE(DaysBox(*dlg)->selectedText(), QStringLiteral("x14"));
        // The controls are read in order: both ends of the leave were taken over before the
        // duration was refused.
        QCOMPARE(dlg->m_dateFrom.Day(), 2);
        QCOMPARE(dlg->m_dateTo.Day(), 13);
        // The duration and everything read after it keep their old values. The pin field is still
        // 1 although the button was released above.
        QCOMPARE(dlg->m_nDays, 28);
        QVERIFY(dlg->m_lastWorkDay == lastWorkDay);
        QVERIFY(dlg->m_firstWorkDay == firstWorkDay);
        QCOMPARE(dlg->m_bFixDays, 1);
        QVERIFY(dlg->m_strNotes == notes);
    }

    // After "Please enter an integer." the number put back is selected as a whole, so that
    // the next key replaces it rather than adding to it.
    void theNumberPutBackAfterARejectionIsReplacedByTheNextKey() {
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QLineEdit* box = DaysBox(*dlg);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_A);
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(box->text(), QStringLiteral("28"));
        // The selection covers the whole number, so the key 5 below gives "5" and not "285".
        QCOMPARE(box->selectedText(), QStringLiteral("28"));
        QCOMPARE(QApplication::focusWidget(), box);

        QTest::keyClick(box, Qt::Key_5);
        QCOMPARE(box->text(), QStringLiteral("5"));
        // Five working days from Monday 3 June end on Friday 7 June. The message count stays at
        // one, so the second key was accepted.
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 6, 7));
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
    }

    // The group box's top line, as drawn, stays clear of the labels and pickers placed a
    // little below the box's top edge, and its title touches none of them.
    void theGroupBoxFrameTouchesNoControl() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        auto* box = dlg->findChild<platform::GroupBox*>();
        QVERIFY(box);
        // The controls are siblings of the box and not its children, so the picture holds just the
        // frame and the title. That makes the middle pixel a fair sample of the background.
        const QImage drawn = box->grab().toImage();
        const QRgb background = drawn.pixel(drawn.width() / 2, drawn.height() / 2);
        // A column near the right edge meets the top line first.
        const int column = drawn.width() - 4;
        int line = 0;
        while (line < drawn.height() && drawn.pixel(column, line) == background) ++line;
        // The loop also ends at the bottom of the picture. A line found in the upper half shows
        // that it met the top line and did not run past it.
        QVERIFY(line < drawn.height() / 2);
        const int lineBottom = box->y() + line + 1;  // an etched line is two pixels high
        // TitleRect() is relative to the box, while the controls are placed relative to the
        // window, so the rectangle is moved by the position of the box before the two are
        // compared.
        const QRect title = box->TitleRect().translated(box->pos());
        int inside = 0;
        for (QWidget* control : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Controls outside the frame, such as those below the box, are left out, because their
            // distance from the top line says nothing.
            if (control == box || !box->geometry().contains(control->geometry())) continue;
            ++inside;
            // At least one free row of pixels has to remain between the lower edge of the line and
            // the control.
            QVERIFY2(control->y() > lineBottom + 1,
                     qPrintable(QStringLiteral("%1 at %2, line down to %3")
                                    .arg(control->objectName())
                                    .arg(control->y())
                                    .arg(lineBottom)));
            QVERIFY(!control->geometry().intersects(title));
        }
        // Guards the loop itself: if the controls were no longer found inside the box, the checks
        // above would pass without testing anything. Update the number when a control is added to
        // the box or taken out.
        QCOMPARE(inside, 12);
    }

    void thePinChangesNothingUntilTheNextEdit() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        Paste(DaysBox(*dlg), "14");
        const QString notesBefore = Notes(*dlg);
        dlg->reads = 0;

        QTest::mouseClick(Pin(*dlg), Qt::LeftButton);
        QVERIFY(!Pin(*dlg)->isChecked());
        QCOMPARE(dlg->reads, 0);
        // The field still has the old state, because the button is copied into it by the next read
        // and not by the click.
        QCOMPARE(dlg->m_bFixDays, 1);
        QCOMPARE(Notes(*dlg), notesBefore);

        Picker(*dlg, kPickFrom)->setDate(QDate(2024, 6, 10));
        QCOMPARE(dlg->m_bFixDays, 0);
        // From 10 June to the unchanged last day, 21 June, there are 9 working days. With the pin
        // still in force the box would show 14.
        QCOMPARE(DaysBox(*dlg)->text(), QStringLiteral("9"));  // counted, not kept
    }

    // Writing its own controls raises change notifications; none of them recalculates.
    void theWindowsOwnShowStartsNothing() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        Picker(*dlg, kPickTo)->setDate(QDate(2024, 6, 21));
        QCOMPARE(dlg->reads, 1);  // the show changed three pickers, the box and the notes

        const QString notesBefore = Notes(*dlg);
        dlg->reads = 0;
        // Each of these differs from what the controls show, so writing them changes the controls
        // and raises their notifications.
        dlg->m_dateFrom = DateValue::FromParts(2024, 8, 5, 0, 0, 0);
        dlg->m_nDays = 3;
        dlg->m_strNotes = u"changed";
        // The guard is not set by the test. The show has to hold back the recalculation by itself,
        // even when it is called from outside one.
        QVERIFY(!dlg->m_bUpdating);
        QVERIFY(dlg->ExchangeData(ExchangeDirection::show));
        QCOMPARE(PickerDate(*dlg, kPickFrom), QDate(2024, 8, 5));
        QCOMPARE(DaysBox(*dlg)->text(), QStringLiteral("3"));
        QCOMPARE(Notes(*dlg), QStringLiteral("changed"));
        QCOMPARE(dlg->reads, 0);
        QVERIFY(Notes(*dlg) != notesBefore);
    }

    void aDamagedSettingsFileIsShownAndSkipsTheFirstRecalculation_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray()
                               << QString::fromStdU16String(SettingsFileError::EndOfData().Text());
        QTest::newRow("not a settings file")
            << QByteArray("0123456789abcdef0123")
            << QString::fromStdU16String(SettingsFileError::Unsupported().Text());
    }

    void aDamagedSettingsFileIsShownAndSkipsTheFirstRecalculation() {
        QFETCH(QByteArray, content);
        {
            // Opened with truncation, so the valid file from init() is replaced entirely. In the
            // "empty" row nothing is written and a file of zero length remains.
            std::ofstream file(SettingsFile(), std::ios::binary | std::ios::trunc);
            file.write(content.constData(), content.size());
        }
        MessageBoxRecorder boxes;
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QTEST(QString::fromStdU16String(boxes.Shown()[0].text), "text");
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::stop);
        // The values of construction: today at the time of construction, 28, pin pressed.
        for (const int id : {kPickFrom, kPickTo, kPickLastWorkDay, kPickFirstWorkDay}) {
            // The time of 10:15 is the proof: no calculation has written to these pickers since
            // the window was constructed.
            QCOMPARE(Picker(*dlg, id)->dateTime(), QDateTime(QDate(2024, 6, 3), QTime(10, 15)));
        }
        QCOMPARE(DaysBox(*dlg)->text(), QStringLiteral("28"));
        QVERIFY(Pin(*dlg)->isChecked());
        QCOMPARE(Notes(*dlg), QString());
        QVERIFY(!Pin(*dlg)->icon().isNull());

        // The window carries on: the first change recalculates as usual.
        Paste(DaysBox(*dlg), "5");
        // 3 to 7 June are five days in a row without a weekend or holiday, so the result is the
        // same whether or not any days off are known.
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 6, 7));
    }

    // With every weekday off no working day exists: the dates the calculation reaches lie
    // outside what a picker can show, and those pickers keep what they showed.
    void pickersKeepTheirDatesWhenTheResultIsOutOfRange() {
        SettingsData allOff = StandardSettings();
        for (WeekdayEntry& weekday : allOff.weekdays) weekday.bChecked = 1;
        QVERIFY(WriteSettingsFile(SettingsFile(), allOff));
        WithoutProductionCalendar();  // its working Saturdays would be working days
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const QDateTime construction(QDate(2024, 6, 3), QTime(10, 15));
        // The first day is an input and remains valid, so it is written back, now with the time at
        // midnight. The other three keep 10:15 because nothing was written to them.
        QCOMPARE(Picker(*dlg, kPickFrom)->dateTime(), QDateTime(QDate(2024, 6, 3), QTime(0, 0)));
        QCOMPARE(Picker(*dlg, kPickTo)->dateTime(), construction);
        QCOMPARE(Picker(*dlg, kPickLastWorkDay)->dateTime(), construction);
        QCOMPARE(Picker(*dlg, kPickFirstWorkDay)->dateTime(), construction);
        // The fields hold the unusable result, marked by a year of -1, even though the pickers go
        // on showing real dates. Code that needs the result must not take it from the pickers in
        // this case.
        QVERIFY(dlg->m_dateTo.Year() == -1 && dlg->m_lastWorkDay.Year() == -1);
        QVERIFY2(Notes(*dlg).startsWith(Summary("03.06.2024", "Invalid DateTime", 28)),
                 qPrintable(Notes(*dlg)));
    }

    void withoutSettingsTheWarningComesOnceBeforeTheWindow() {
        std::filesystem::remove(SettingsFile());
        WithoutProductionCalendar();  // its 12 June would be a day off
        std::vector<bool> visibleAtMessage;
        ObservedLeaveDlg* window = nullptr;
        // The callback notes for each box whether the window was already on the screen. It tests
        // the pointer first, since that is still null while the window is being constructed.
        MessageBoxRecorder boxes(
            [&] { visibleAtMessage.push_back(window && window->isVisible()); });
        // Built step by step instead of through OpenMainWindow(), because the callback needs the
        // pointer before Create() and show() run.
        auto dlg = std::make_unique<ObservedLeaveDlg>();
        window = dlg.get();
        dlg->Create();
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(boxes.Shown()[0].text,
                 std::u16string(
                     u"Не удалось прочитать настройки! Пожалуйста, переустановите программу."));
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QCOMPARE(
            boxes.Shown()[0].caption,
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdU16String());
        // One entry, and it is false: a single box, shown while the window was not yet visible.
        QCOMPARE(visibleAtMessage, std::vector<bool>{false});
        // No days off at all: 28 calendar days.
        QCOMPARE(PickerDate(*dlg, kPickTo), QDate(2024, 6, 30));
        QCOMPARE(PickerDate(*dlg, kPickLastWorkDay), QDate(2024, 6, 2));
        QCOMPARE(Notes(*dlg), Summary("03.06.2024", "30.06.2024", 28));
    }

    void keysThatClose_data() {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        // The casts turn the enumeration into the plain int that the column was declared with. A
        // value of another type would not fit the column.
        QTest::newRow("Enter in the duration box") << kEditDays << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter in a picker") << kPickTo << int(Qt::Key_Enter) << true;
        QTest::newRow("Enter on the pin") << kButtonFixDays << int(Qt::Key_Return) << true;
        QTest::newRow("Enter in the notes") << kEditNotes << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Закрыть") << kButtonClose << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Настройки presses it instead")
            << kButtonSettings << int(Qt::Key_Return) << false;
        QTest::newRow("Esc in the duration box") << kEditDays << int(Qt::Key_Escape) << true;
        QTest::newRow("Esc in a picker") << kPickFrom << int(Qt::Key_Escape) << true;
    }

    void keysThatClose() {
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(bool, closes);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const bool pinBefore = Pin(*dlg)->isChecked();
        QWidget* control = dlg->Control(focused);
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);

        // Pressing "Настройки" opens the options dialog, which is closed again.
        const int opened =
            ForEachModalDuring([&] { QTest::keyClick(control, static_cast<Qt::Key>(key)); });

        QCOMPARE(opened, closes ? 0 : 1);
        QCOMPARE(dlg->isVisible(), !closes);
        if (closes) QCOMPARE(dlg->result(), platform::kIdCancel);
        // Enter with the focus on the pin must close the window without also toggling the button.
        QCOMPARE(Pin(*dlg)->isChecked(), pinBefore);
    }

    void theCloseBoxCancels() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        QVERIFY(dlg->close());
        QCOMPARE(dlg->result(), platform::kIdCancel);
    }

    void systemCommandsOpenTheAboutBox_data() {
        QTest::addColumn<unsigned>("command");
        QTest::addColumn<bool>("opens");
        // The rows test both ends of the range that opens the box: 16 and 31 belong to it, their
        // neighbours 15 and 32 do not, and 23 stands for the middle.
        QTest::newRow("15") << 15u << false;
        QTest::newRow("16") << 16u << true;
        QTest::newRow("23") << 23u << true;
        QTest::newRow("31") << 31u << true;
        QTest::newRow("32") << 32u << false;
        QTest::newRow("0xF060 (close)") << 0xF060u << false;
    }

    void systemCommandsOpenTheAboutBox() {
        QFETCH(unsigned, command);
        QFETCH(bool, opens);
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        const QString notesBefore = Notes(*dlg);
        QString caption;
        const int opened =
            ForEachModalDuring([&] { dlg->OnSysCommand(command); },
                               [&](QWidget* modal) { caption = modal->windowTitle(); });
        QCOMPARE(opened, opens ? 1 : 0);
        if (opens) QCOMPARE(caption, QStringLiteral("О программе"));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->reads, 0);
        QCOMPARE(Notes(*dlg), notesBefore);
    }

    void theAboutButtonOpensTheAboutBox() {
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        auto* button = dlg->findChild<QAbstractButton*>(QString::number(kButtonAbout));
        const int opened = ForEachModalDuring([&] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(opened, 1);
        QCOMPARE(dlg->reads, 0);
    }

    void toolkitTextsSpeakTheUsersLanguage() {
        // Installed before the window and its menu are made, so that their texts are looked up in
        // Russian. The test is skipped where the translations are absent, since that depends on
        // the machine and not on the window.
        if (!platform::InstallToolkitTranslations(QLocale(QLocale::Russian, QLocale::Russia))) {
            QSKIP("the toolkit's Russian translations are not installed");
        }
        auto dlg = OpenMainWindow();
        QVERIFY(dlg);
        // Qt hands this menu over to the caller, so the smart pointer deletes it at the end of the
        // test.
        std::unique_ptr<QMenu> menu(DaysBox(*dlg)->createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        const QString undo = menu->actions().first()->text();
        // One Cyrillic letter is enough. The exact wording belongs to the toolkit's translation
        // and may change with it.
        QVERIFY2(undo.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))), qPrintable(undo));
    }
};

// Supplies the entry point that runs the class. The include after it is needed because a class
// with Q_OBJECT is defined in this source file and not in a header, so its generated code has to
// be compiled here.
LOMARIS_WIDGET_TEST_MAIN(LeaveDlgTest)
#include "leave_dlg_test.moc"
