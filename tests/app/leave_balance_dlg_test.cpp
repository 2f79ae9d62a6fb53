// "Остаток отпуска" in a scratch folder, worked from its buttons: a hire date and a leave
// taken give the working years and the balance the core gives; what was entered is in the
// folder's file once the dialog closes, and comes back when it opens again; a damaged file
// is said, not taken.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "app/leave_balance_dlg.h"
#include "formats/leave_balance_file.h"
#include "platform/date_time_picker.h"
#include "platform/local_services.h"
#include "platform/message_box.h"
#include "tests/pipe_watch.h"
#include "widget_test_support.h"

namespace {

WorkCalendar Weekends() {
    WorkCalendar calendar;
    calendar.AddWeekendDay(7);
    calendar.AddWeekendDay(1);
    return calendar;
}

void SetPicker(QWidget* picker, QDate date) {
    static_cast<platform::DateTimePicker*>(picker)->SetSystemTime(
        platform::ToSystemTime(date.startOfDay()));
}

QPushButton* Button(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().remove(QLatin1Char('&')) == text) return button;
    }
    return nullptr;
}

QWidget* Field(QWidget* dialog, const QString& name) {
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->accessibleName() == name) return widget;
    }
    return nullptr;
}

}  // namespace

class LeaveBalanceDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Hired 15.03.2021 with 28 days; on 14.09.2021 six whole months give 14.00 days, and a
    // leave of 7 days from 02.08.2021 (before the first six months are over) is used.
    void theBalanceFollowsTheEntriesAndIsKeptInTheFolder() {
        ScratchFolder folder;
        QVERIFY(folder.IsValid());
        const std::filesystem::path path(folder.Path().toStdU16String());
        {
            LeaveBalanceDialog dialog({Weekends(), true, QDate(2021, 8, 2), 7, path}, nullptr);
            SetPicker(Field(&dialog, QStringLiteral("Дата приёма")), QDate(2021, 3, 15));
            SetPicker(Field(&dialog, QStringLiteral("Остаток на")), QDate(2021, 9, 14));
            QPushButton* current = Button(&dialog, QStringLiteral("Добавить текущий отпуск"));
            QVERIFY(current && current->isEnabled());
            QTest::mouseClick(current, Qt::LeftButton);
            QCOMPARE(dialog.Leaves()->topLevelItemCount(), 1);
            QCOMPARE(dialog.Leaves()->topLevelItem(0)->text(0), QStringLiteral("02.08.2021"));
            QCOMPARE(dialog.Leaves()->topLevelItem(0)->text(1), QStringLiteral("08.08.2021"));
            QCOMPARE(dialog.Years()->topLevelItemCount(), 1);
            QCOMPARE(dialog.Years()->topLevelItem(0)->text(1), QStringLiteral("15.03.2021"));
            QCOMPARE(dialog.Years()->topLevelItem(0)->text(2), QStringLiteral("14.03.2022"));
            QCOMPARE(dialog.Years()->topLevelItem(0)->text(4), QStringLiteral("6"));
            QVERIFY2(dialog.BalanceText().contains(
                         QStringLiteral("заработано 14,00 дн., использовано 7,00 дн., остаток "
                                        "7,00 дн.")),
                     qPrintable(dialog.BalanceText()));
            QVERIFY(dialog.BalanceText().contains(QStringLiteral("с 15.09.2021")));
            QVERIFY(dialog.BalanceText().contains(QStringLiteral("Отпуск с 02.08.2021")));

            // 10 months and 14 days of the year on leaving: 10 months, 23.33 days, less 7.
            SetPicker(Field(&dialog, QStringLiteral("Увольнение, последний рабочий день")),
                      QDate(2022, 1, 28));
            QVERIFY2(dialog.PayoutText().contains(QStringLiteral("16,33 дн.")),
                     qPrintable(dialog.PayoutText()));
            // 11 months: the whole 28 days, less 7.
            SetPicker(Field(&dialog, QStringLiteral("Увольнение, последний рабочий день")),
                      QDate(2022, 2, 14));
            QVERIFY2(dialog.PayoutText().contains(QStringLiteral("21,00 дн.")) &&
                         dialog.PayoutText().contains(QStringLiteral("не меньше 11")),
                     qPrintable(dialog.PayoutText()));
            dialog.accept();
        }
        const LeaveBalanceFile stored = ReadLeaveBalanceFile(path / kLeaveBalanceFileName);
        QVERIFY(stored.history);
        QCOMPARE(stored.history->hireDate, DateValue::FromParts(2021, 3, 15, 0, 0, 0));
        QCOMPARE(stored.history->leaves.size(), std::size_t{1});
        // Opened again, the entries are back, and a removed leave is gone from the balance.
        LeaveBalanceDialog again({Weekends(), true, QDate(), 0, path}, nullptr);
        QCOMPARE(again.Leaves()->topLevelItemCount(), 1);
        QVERIFY(!Button(&again, QStringLiteral("Добавить текущий отпуск"))->isEnabled());
        QVERIFY(again.BalanceText().contains(QStringLiteral("использовано 7,00 дн.")));
        again.Leaves()->setCurrentItem(again.Leaves()->topLevelItem(0));
        QPushButton* remove = Button(again.Leaves()->parentWidget(), QStringLiteral("Удалить"));
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(again.Leaves()->topLevelItemCount(), 0);
        QVERIFY2(again.BalanceText().contains(QStringLiteral("использовано 0,00 дн.")),
                 qPrintable(again.BalanceText()));
    }

    // Opened and closed with nothing entered, the dialog leaves the folder as it was.
    void closingWithoutAChangeWritesNothing() {
        ScratchFolder folder;
        const std::filesystem::path path(folder.Path().toStdU16String());
        {
            LeaveBalanceDialog dialog({Weekends(), true, QDate(2026, 6, 1), 14, path}, nullptr);
            dialog.reject();
        }
        QVERIFY(!std::filesystem::exists(path / kLeaveBalanceFileName));
    }

    // A named pipe under the file's name is not waited on: it is no history.
    void aPipeUnderTheNameIsNotWaitedOn() {
        ScratchFolder folder;
        const std::filesystem::path file =
            std::filesystem::path(folder.Path().toStdU16String()) / kLeaveBalanceFileName;
        if (!kHasNamedPipes) QSKIP("no named pipes here");
        QVERIFY(MakePipe(file));
        PipeWatch watch(file);
        const LeaveBalanceFile read = ReadLeaveBalanceFile(file);
        watch.Stop();
        QVERIFY(!watch.Waited());
        QVERIFY(!read.history);
        QVERIFY(read.badLine > 0);
    }

    void aDamagedFileIsSaidAndNotTaken() {
        ScratchFolder folder;
        const std::filesystem::path path(folder.Path().toStdU16String());
        QFile file(QString::fromStdU16String((path / kLeaveBalanceFileName).u16string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("hire 2021-03-15\nannual many\n");
        file.close();
        QStringList said;
        const platform::MessageBoxHandler previous =
            platform::InterceptMessageBoxes([&said](const platform::MessageBoxRequest& request) {
                said << QString::fromStdU16String(request.text);
                return platform::kEndOK;
            });
        LeaveBalanceDialog dialog({Weekends(), true, QDate(), 0, path}, nullptr);
        platform::InterceptMessageBoxes(previous);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().contains(QStringLiteral("строка 2")), qPrintable(said.front()));
        QCOMPARE(dialog.Leaves()->topLevelItemCount(), 0);
        // Closed, the dialog puts a whole file in the damaged one's place.
        dialog.reject();
        QVERIFY(ReadLeaveBalanceFile(path / kLeaveBalanceFileName).history);
    }
};

QTEST_MAIN(LeaveBalanceDialogTest)
#include "leave_balance_dlg_test.moc"
