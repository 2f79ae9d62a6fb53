// "Лучшие даты" opened from the calendar view beside the real main window, in a scratch
// folder with a real settings file: the shipped weekends and holidays, days off counted, the
// shipped production calendar (on while the folder does not switch it off), the clock at
// Tuesday 20 May 2025. Each dialog is worked from the keyboard, as its user would.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <algorithm>
#include <memory>

#include "app/best_dates_dlg.h"
#include "app/leave_calendar_view.h"
#include "app/leave_calendar_window.h"
#include "formats/settings_file.h"
#include "platform/date_time_picker.h"
#include "tests/moment.h"
#include "widget_test_support.h"

namespace {

constexpr int kPickFrom = 1000, kEditDays = 1002, kButtonFixDays = 1021, kButtonCalendar = 1025;

SettingsData ShippedSettings() {
    SettingsData data = WeekendsOff();
    data.bIncludeDaysOff = 1;
    const int holidays[][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},  {7, 1},
                               {8, 1}, {23, 2}, {8, 3}, {1, 5}, {9, 5}, {12, 6}, {4, 11}};
    for (const auto& [day, month] : holidays) data.holidays.push_back({Moment(2025, month, day), 1});
    return data;
}

QDate PickerDate(platform::Dialog& dlg, int id) {
    return dlg.ControlAs<platform::DateTimePicker>(id)->date();
}

QStringList RowTexts(const QTreeWidgetItem* row) {
    QStringList texts;
    for (int column = 0; column < row->columnCount(); ++column) texts << row->text(column);
    return texts;
}

QString DaysText(platform::Dialog& dlg) {
    return dlg.findChild<QLineEdit*>(QString::number(kEditDays))->text();
}

}  // namespace

class BestDatesDialogTest : public QObject {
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

    // Opens the dialog with the keyboard (Tab to the button, Space) and runs `work` in it;
    // false unless exactly one dialog opened.
    bool WithDialog(const std::function<void(BestDatesDialog*)>& work) {
        QPushButton* button = nullptr;
        for (auto* b : m_window->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Лучшие даты...")) button = b;
        if (!button) return false;
        // Back from the main window's fields, as a click on the calendar would come.
        m_window->activateWindow();
        // A window the active one owns counts as active too: wait for this one itself.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == m_window; }))
            return false;
        m_window->View()->setFocus();
        for (int i = 0; i < 5 && QApplication::focusWidget() != button; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() != button) return false;
        const int opened = ForEachModalDuring([&] { QTest::keyClick(button, Qt::Key_Space); },
                                              [&](QWidget* modal) {
                                                  auto* dialog = qobject_cast<BestDatesDialog*>(modal);
                                                  QVERIFY(dialog);
                                                  QTRY_COMPARE(QApplication::activeWindow(), dialog);
                                                  work(dialog);
                                              });
        return opened == 1;
    }

private slots:
    void init() {
        m_folder = std::make_unique<ScratchFolder>(Moment(2025, 5, 20, 9, 0));
        QVERIFY(m_folder->IsValid());
        QVERIFY(WriteSettingsFile(
            std::filesystem::path(m_folder->Path().toStdString()) / kSettingsFileName,
            ShippedSettings()));
        m_dlg = OpenMainWindow();
        QVERIFY(m_dlg);
        QVERIFY(m_dlg->m_calendar.UsesProductionCalendar());
        QTest::mouseClick(m_dlg->ControlAs<QAbstractButton>(kButtonCalendar), Qt::LeftButton);
        m_window = m_dlg->findChild<CLeaveCalendarWnd*>();
        QVERIFY(m_window);
        QVERIFY(QTest::qWaitForWindowActive(m_window));
    }

    void cleanup() {
        m_window = nullptr;
        m_dlg.reset();
        m_folder.reset();
    }

    // The leave's duration, the year of its first day; every start day of the year, the
    // best first: 14 days from 17 December 2025 run to the 30th over the moved day off of the
    // 31st and the New Year holidays, from Tuesday 16 December to Monday 12 January 2026.
    void opensForTheDurationInTheYearOfTheFirstDay() {
        SetLeave(Moment(2025, 6, 9), QStringLiteral("14"));
        m_dlg->reads = 0;
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Лучшие даты"));
            QCOMPARE(dialog->findChild<QSpinBox*>()->value(), 14);
            const auto pickers = dialog->findChildren<platform::DateTimePicker*>();
            QCOMPARE(pickers.size(), 2);
            QCOMPARE(pickers[0]->date(), QDate(2025, 1, 1));
            QCOMPARE(pickers[1]->date(), QDate(2025, 12, 31));
            QTreeWidget* list = dialog->List();
            QCOMPARE(list->topLevelItemCount(), 365);
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->currentItem(), list->topLevelItem(0));
            QCOMPARE(RowTexts(list->topLevelItem(0)),
                     (QStringList{"1", "14", "17.12.2025", "30.12.2025", "16.12.2025",
                                  "12.01.2026", "26", "1,86"}));
            // Most rest first, the earlier start first among equals.
            for (int i = 1; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* a = list->topLevelItem(i - 1);
                const QTreeWidgetItem* b = list->topLevelItem(i);
                QVERIFY(a->text(6).toInt() >= b->text(6).toInt());
                if (a->text(6) == b->text(6))
                    QVERIFY(QDate::fromString(a->text(2), "dd.MM.yyyy") <
                            QDate::fromString(b->text(2), "dd.MM.yyyy"));
            }
            // The 29 December of the help page's example: its row, 24 days of rest.
            const auto found = list->findItems(QStringLiteral("29.12.2025"), Qt::MatchExactly, 2);
            QCOMPARE(found.size(), 1);
            QCOMPARE(RowTexts(found[0]), (QStringList{found[0]->text(0), "14", "29.12.2025",
                                                       "19.01.2026", "26.12.2025", "20.01.2026",
                                                       "24", "1,71"}));
        }));
        // Closed with Esc: nothing changes in the main window.
        QCOMPARE(m_dlg->reads, 0);
        QCOMPARE(PickerDate(*m_dlg, kPickFrom), QDate(2025, 6, 9));
    }

    // A row chosen with Enter: its first day is picked in the main window, the duration
    // kept, whether the pin keeps it or not.
    void aChosenRowBecomesTheLeave_data() {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<int>("reads");
        QTest::newRow("pin pressed: picked alone") << true << 1;
        QTest::newRow("pin released: picked, and the duration typed again") << false << 2;
    }

    void aChosenRowBecomesTheLeave() {
        QFETCH(bool, pinned);
        QFETCH(int, reads);
        SetLeave(Moment(2025, 6, 9), QStringLiteral("14"));
        if (!pinned) QTest::mouseClick(m_dlg->ControlAs<QAbstractButton>(kButtonFixDays), Qt::LeftButton);
        QCOMPARE(m_dlg->ControlAs<QAbstractButton>(kButtonFixDays)->isChecked(), pinned);
        m_dlg->reads = 0;
        QString third;
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            QTreeWidget* list = dialog->List();
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            third = list->currentItem()->text(2);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->Chosen()->days, 14);
        }));
        const QDate from = QDate::fromString(third, QStringLiteral("dd.MM.yyyy"));
        QVERIFY(from.isValid());
        QCOMPARE(PickerDate(*m_dlg, kPickFrom), from);
        QCOMPARE(DaysText(*m_dlg), QStringLiteral("14"));
        QCOMPARE(m_dlg->m_nDays, 14);
        QCOMPARE(m_dlg->reads, reads);
        // The calendar view follows, and has the keyboard back.
        QCOMPARE(ToQDate(m_window->View()->Leave().Values().dateFrom), from);
        QTRY_COMPARE(QApplication::activeWindow(), m_window);
    }

    // Parts: the best placements, each with its parts below it; a part chosen becomes the
    // leave with its own duration. 14 + 7 + 7 in 2025 with days off counted: the New Year
    // holidays, the May holidays and the next New Year's, 56 days of rest (as every placement
    // tried by a plain walk finds in the tests of the search).
    void partsArePlacedAndAPartChosen() {
        SetLeave(Moment(2025, 6, 9), QStringLiteral("28"));
        int secondDays = 0;
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            QTest::keyClick(dialog->List(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            auto* parts = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(parts);
            QTest::keyClicks(parts, QStringLiteral("14, 7, 7"));
            // Enter ends the typing: the list follows, and has the keyboard; nothing chosen.
            QTest::keyClick(parts, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->findChild<QSpinBox*>()->isEnabled());
            QTreeWidget* list = dialog->List();
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(list->topLevelItemCount(), 10);
            const QTreeWidgetItem* best = list->topLevelItem(0);
            QCOMPARE(best->text(0), QStringLiteral("1"));
            // The placement's row says what it is, its parts in their order, and what
            // choosing it takes: its first part.
            QCOMPARE(best->text(1), best->child(0)->text(1) + " + " + best->child(1)->text(1) +
                                        " + " + best->child(2)->text(1));
            QVERIFY2(dialog->StatusText().endsWith(
                         QStringLiteral("«Выбрать» возьмёт первую часть: с 01.01.2025, дней: %1.")
                             .arg(best->child(0)->text(1))),
                     qPrintable(dialog->StatusText()));
            QCOMPARE(best->child(1)->data(0, Qt::AccessibleTextRole).toString(),
                     QStringLiteral("часть 2 из 3"));
            QCOMPARE(best->text(6), QStringLiteral("56"));
            QCOMPARE(best->childCount(), 3);
            QCOMPARE(best->child(0)->text(2), QStringLiteral("01.01.2025"));
            QCOMPARE(best->child(1)->text(2), QStringLiteral("23.04.2025"));
            QCOMPARE(best->child(2)->text(2), QStringLiteral("24.12.2025"));
            QStringList lengths;
            for (int i = 0; i < 3; ++i) lengths << best->child(i)->text(1);
            std::sort(lengths.begin(), lengths.end());
            QCOMPARE(lengths, (QStringList{"14", "7", "7"}));
            secondDays = best->child(1)->text(1).toInt();
            int rest = 0;
            for (int i = 0; i < 3; ++i) rest += best->child(i)->text(6).toInt();
            QCOMPARE(rest, 56);
            for (int i = 1; i < list->topLevelItemCount(); ++i)
                QVERIFY(list->topLevelItem(i - 1)->text(6).toInt() >= list->topLevelItem(i)->text(6).toInt());
            // To the second part from the list, and Enter.
            list->setFocus();
            QCOMPARE(list->currentItem(), best);
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->currentItem(), best->child(1));
            QVERIFY(dialog->StatusText().contains(
                QStringLiteral("«Выбрать» возьмёт эту часть: с 23.04.2025")));
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        }));
        QCOMPARE(PickerDate(*m_dlg, kPickFrom), QDate(2025, 4, 23));
        QCOMPARE(m_dlg->m_nDays, secondDays);
        // The parts are offered again next time.
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            QCOMPARE(dialog->PartsText(), QStringLiteral("14, 7, 7"));
            QCOMPARE(dialog->List()->topLevelItemCount(), 10);
        }));
    }

    // A request that cannot be answered says why, lists nothing, and Enter then chooses
    // nothing; a request put right lists again.
    void refusalsAreSaidAndNothingIsChosen_data() {
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("status");
        QTest::newRow("no part of 14 days")
            << "10, 5" << QDate(2025, 12, 31)
            << "Хотя бы одна из частей отпуска должна быть не меньше 14 дней (статья 125 "
               "Трудового кодекса).";
        QTest::newRow("not numbers") << "14, семь" << QDate(2025, 12, 31)
                                     << "Части отпуска записываются числами через запятую, "
                                        "например: 14, 7, 7.";
        QTest::newRow("parts that do not fit")
            << "14, 14" << QDate(2025, 1, 10)
            << "Части не помещаются в период: каждая начинается в нём, и между частями нужен "
               "хотя бы один рабочий день.";
        QTest::newRow("the period backwards")
            << "" << QDate(2024, 12, 31) << "Последний день периода раньше первого.";
    }

    void refusalsAreSaidAndNothingIsChosen() {
        QFETCH(QString, parts);
        QFETCH(QDate, last);
        QFETCH(QString, status);
        m_dlg->reads = 0;
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            auto* partsBox = dialog->findChild<QLineEdit*>();
            partsBox->setText(parts);
            auto* to = dialog->findChildren<platform::DateTimePicker*>()[1];
            to->SetSystemTime(platform::ToSystemTime(last.startOfDay()));
            partsBox->setFocus();
            QTest::keyClick(partsBox, Qt::Key_Return);  // lists at once, chooses nothing
            QCOMPARE(dialog->StatusText(), status);
            // Said to a screen reader: the list, which has the keyboard, carries it.
            QCOMPARE(dialog->List()->accessibleDescription(), status);
            QCOMPARE(dialog->List()->topLevelItemCount(), 0);
            QTest::keyClick(dialog->List(), Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->Chosen());
            // Put right: a list again.
            partsBox->clear();
            to->SetSystemTime(platform::ToSystemTime(QDate(2025, 12, 31).startOfDay()));
            partsBox->setFocus();
            QTest::keyClick(partsBox, Qt::Key_Return);
            QCOMPARE(dialog->List()->topLevelItemCount(), 365);
        }));
        QCOMPARE(m_dlg->reads, 0);
    }

    // Typing into the fields lists nothing on the way: a part list ended by a comma is one
    // still being typed, and a duration box emptied or holding "0" lists no longer the
    // duration before it; Enter in a field lists at once and chooses nothing.
    void typingListsOnlyOnceItIsTyped() {
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            auto* parts = dialog->findChild<QLineEdit*>();
            parts->setFocus();
            QTest::keyClicks(parts, QStringLiteral("14,"));
            QTest::keyClick(parts, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->Chosen());
            QVERIFY2(dialog->StatusText().startsWith(QStringLiteral("Дней начала отпуска:")) ||
                         dialog->StatusText().startsWith(QStringLiteral("Лучшие размещения")),
                     qPrintable(dialog->StatusText()));
            parts->clear();
            auto* days = dialog->findChild<QSpinBox*>();
            days->setFocus();
            days->selectAll();
            QTest::keyClick(days, Qt::Key_Backspace);
            QTest::keyClick(days, Qt::Key_0);
            QVERIFY2(!days->hasAcceptableInput(), qPrintable(days->text()));
            QTest::keyClick(days, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->StatusText(),
                     QStringLiteral(
                         "Продолжительность отпуска и каждой его части — от 1 до 2800 дней."));
            QCOMPARE(dialog->List()->topLevelItemCount(), 0);
        }));
        QCOMPARE(m_dlg->reads, 0);
    }

    // Tab visits every control in order; each field is called by its label.
    void keyboardOrderAndNames() {
        QVERIFY(WithDialog([&](BestDatesDialog* dialog) {
            QStringList visited;
            QWidget* start = QApplication::focusWidget();
            QCOMPARE(start, dialog->List());
            QWidget* at = start;
            do {
                visited << (at->accessibleName().isEmpty() ? at->metaObject()->className()
                                                           : at->accessibleName());
                QTest::keyClick(at, Qt::Key_Tab);
                at = QApplication::focusWidget();
            } while (at != start && visited.size() < 10);
            QCOMPARE(visited, (QStringList{"Лучшие даты", "QPushButton", "QPushButton",
                                           "Продолжительность, дней", "Части отпуска",
                                           "Первый день не раньше", "и не позже"}));
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->buddy() && label->buddy() != dialog->List())
                    QCOMPARE(label->buddy()->accessibleName() + ":", label->text());
            }
        }));
    }
};

LOMARIS_WIDGET_TEST_MAIN(BestDatesDialogTest)
#include "best_dates_dlg_test.moc"
