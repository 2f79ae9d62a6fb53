// The schedule's window offscreen, driven by real key and mouse events: the keyboard walks
// the year and the parts, every finding shown where it points, a screen reader told what
// the window line says, a table with bad rows planned with its problems named by row and
// column, the files saved whole or the failure said, and the window inside a small screen.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "formats/settings_file.h"
#include "platform/local_services.h"
#include "platform/message_box.h"
#include "schedule/schedule_view.h"
#include "schedule/schedule_window.h"
#include "schedule_test_support.h"
#include "tests/file_faults.h"

namespace {

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes over the message boxes for as long as it lives and keeps their texts.
class MessageBoxes {
public:
    MessageBoxes()
        : m_previous(
              platform::InterceptMessageBoxes([this](const platform::MessageBoxRequest& request) {
                  m_texts << QString::fromStdU16String(request.text);
                  return platform::kEndOK;
              })) {}
    ~MessageBoxes() { platform::InterceptMessageBoxes(m_previous); }

    const QStringList& Texts() const { return m_texts; }

private:
    QStringList m_texts;
    platform::MessageBoxHandler m_previous;
};

// A working folder with calc.cfg: Saturday and Sunday off, the holidays of 2026 that fall
// on working days, days off counted in a leave.
void WriteSettings(const QString& folder) {
    SettingsData data;
    for (std::uint32_t weekday = 1; weekday <= 7; ++weekday)
        data.weekdays.push_back({weekday, static_cast<std::uint8_t>(weekday == 1 || weekday == 7)});
    data.bIncludeDaysOff = 1;
    QVERIFY(WriteSettingsFile(PathOf(folder) / kSettingsFileName, data));
}

void WriteText(const QString& file, const QByteArray& text) {
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
}

int DayOfYear(int year, int month, int day) {
    return static_cast<int>(QDate(year, 1, 1).daysTo(QDate(year, month, day)));
}

QString FocusedCellName(QWidget* view) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    if (!accessible) return {};
    QAccessibleInterface* cell = accessible->focusChild();
    return cell ? cell->text(QAccessible::Name) : QString();
}

// Runs `answer` on the next file dialog that opens, once it has the keyboard; a dialog it
// leaves open is closed.
void AnswerNextFileDialog(std::function<void(QFileDialog*)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->isAncestorOf(QApplication::focusWidget()))
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start();
}

}  // namespace

class ScheduleWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScheduleWindow> m_window;

    ScheduleView* View() const { return m_window->View(); }

    // The findings list's item of the first finding of the kind.
    template <typename Kind>
    QListWidgetItem* ItemOf() const {
        const Schedule& s = *m_window->CurrentSchedule();
        for (int i = 0; i < m_window->FindingsList()->count(); ++i) {
            QListWidgetItem* item = m_window->FindingsList()->item(i);
            const QVariant index = item->data(Qt::UserRole);
            if (index.isValid() && std::holds_alternative<Kind>(s.findings[index.toULongLong()]))
                return item;
        }
        return nullptr;
    }

private slots:
    void init() {
        m_window = std::make_unique<ScheduleWindow>(ScheduleSource{});
        m_window->ShowSchedule(DepartmentYear(), QStringLiteral("план.csv"));
        m_window->resize(1000, 720);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // The rows: each department's heading with its people under it, in the table's order.
    void rowsGroupedByDepartment() {
        const Schedule& s = *m_window->CurrentSchedule();
        QCOMPARE(View()->RowCount(), 2 + 6);
        QVERIFY(View()->Rows()[0].IsHeading());
        QCOMPARE(s.departments[View()->Rows()[0].department].name, std::string("Бухгалтерия"));
        QCOMPARE(s.people[View()->Rows()[1].person].name, std::string("Иванова Анна Петровна"));
        QVERIFY(View()->Rows()[6].IsHeading());
        QCOMPARE(s.departments[View()->Rows()[6].department].name, std::string("Склад"));
        QCOMPARE(View()->RowOfPerson(View()->Rows()[7].person), 7);
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("план.csv — ")));
    }

    // The arrows by a day and a row, Ctrl+arrows from part to part, Home and End to the
    // ends of the year and, with Ctrl, of the rows; the line under the picture and a screen
    // reader say the same of the day under the cursor.
    void keyboardWalksTheYear() {
        ScheduleView* view = View();
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view->CurrentRow(), view->RowCount() - 1);
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view->CurrentRow(), 0);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(view->CurrentDay(), 364);
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(view->CurrentRow(), 1);
        QCOMPARE(view->CurrentDay(), 0);

        // Иванова: 6 July and 5 October.
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(view->CurrentDay(), DayOfYear(2026, 7, 6));
        const QString line = m_window->DayLine()->text();
        QVERIFY2(line.contains(QStringLiteral("Иванова Анна Петровна")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("06.07.2026")) &&
                     line.contains(QStringLiteral("19.07.2026")),
                 qPrintable(line));
        QCOMPARE(FocusedCellName(view), line);
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(view->CurrentDay(), DayOfYear(2026, 10, 5));
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);  // no later part: stays
        QCOMPARE(view->CurrentDay(), DayOfYear(2026, 10, 5));
        QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(view->CurrentDay(), DayOfYear(2026, 7, 6));

        // A day without leave, a row down: Петров, 7 July, between nothing.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->CurrentRow(), 2);
        QCOMPARE(view->CurrentDay(), DayOfYear(2026, 7, 7));
        const QString free = m_window->DayLine()->text();
        QVERIFY2(free.contains(QStringLiteral("Петров Олег Ильич")), qPrintable(free));
        QVERIFY2(!free.contains(QStringLiteral("часть отпуска")), qPrintable(free));
        QCOMPARE(FocusedCellName(view), free);

        // The heading row counts who is away: three of Бухгалтерия on 14 July.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 7; ++i) QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->CurrentDay(), DayOfYear(2026, 7, 14));
        const QString heading = m_window->DayLine()->text();
        QVERIFY2(heading.contains(QStringLiteral("Бухгалтерия")) &&
                     heading.contains(QStringLiteral("3")),
                 qPrintable(heading));
        QCOMPARE(FocusedCellName(view), heading);
    }

    // A click on a finding shows its part (or its person or department at its days); Enter
    // in the list does the same and hands the keyboard to the picture.
    void findingsShowWhatTheySpeakOf() {
        const Schedule& s = *m_window->CurrentSchedule();
        QListWidget* list = m_window->FindingsList();
        QVERIFY(list->count() > 0);

        QListWidgetItem* touch = ItemOf<finding::PartsTouch>();
        QVERIFY(touch);
        list->scrollToItem(touch);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(touch).center());
        const FindingSubject touching =
            s.SubjectOf(s.findings[touch->data(Qt::UserRole).toULongLong()]);
        QCOMPARE(View()->SelectedPart(), touching.part);
        QCOMPARE(View()->CurrentRow(), View()->RowOfPerson(touching.person));
        QCOMPARE(s.people[touching.person].name, std::string("Орлова Вера Сергеевна"));
        QCOMPARE(View()->CurrentDay(), DayOfYear(2026, 4, 20));
        QVERIFY(m_window->DayLine()->text().contains(QStringLiteral("Орлова Вера Сергеевна")));

        QListWidgetItem* crowd = ItemOf<finding::TooManyAway>();
        QVERIFY(crowd);
        const FindingSubject crowded =
            s.SubjectOf(s.findings[crowd->data(Qt::UserRole).toULongLong()]);
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        list->setCurrentItem(list->item(0));
        while (list->currentItem() != crowd) {
            const int before = list->currentRow();
            QTest::keyClick(list, Qt::Key_Down);
            QVERIFY(list->currentRow() != before);
        }
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(View()->hasFocus());
        QCOMPARE(View()->SelectedPart(), kNoIndex);
        QCOMPARE(View()->CurrentRow(), View()->RowOfDepartment(crowded.department));
        QCOMPARE(View()->CurrentDay(), DayOfYear(2026, 7, 13));

        // Each finding of a part, by keyboard: its part chosen, on its person's row.
        for (int i = 0; i < list->count(); ++i) {
            const QVariant index = list->item(i)->data(Qt::UserRole);
            if (!index.isValid()) continue;
            const FindingSubject finding = s.SubjectOf(s.findings[index.toULongLong()]);
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentRow(i);
            QTest::keyClick(list, Qt::Key_Enter);
            if (finding.part != kNoIndex) {
                QCOMPARE(View()->SelectedPart(), finding.part);
                QCOMPARE(View()->CurrentRow(), View()->RowOfPerson(s.parts[finding.part].person));
            } else if (finding.person != kNoIndex) {
                QCOMPARE(View()->CurrentRow(), View()->RowOfPerson(finding.person));
            }
        }
    }

    // The mnemonics reach the list; Tab goes from the picture to the list.
    void mnemonicsAndTabOrder() {
        QTest::sendKeyEvent(QTest::Click, m_window.get(),
                            static_cast<Qt::Key>(QChar(u'М').unicode()), QStringLiteral("м"),
                            Qt::AltModifier);
        QTRY_VERIFY(m_window->FindingsList()->hasFocus());
        View()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(View()->hasFocus());
        QTest::keyClick(View(), Qt::Key_Tab);
        QTRY_VERIFY(m_window->FindingsList()->hasFocus());
    }

    // A table with a bad date and a row too short: the others planned, each bad row named
    // by its row and column in the list and the count said; a table without its columns
    // is refused and said, and the schedule shown stays.
    void badRowsNamedTheRestPlanned() {
        QTemporaryDir dir;
        WriteSettings(dir.path());
        const QString table = dir.filePath(QStringLiteral("план.csv"));
        WriteText(table,
                  QStringLiteral("Структурное подразделение;Должность;ФИО;Табельный номер;Дата "
                                 "начала;Количество дней\n"
                                 "Отдел кадров;Инспектор;Белова Нина Олеговна;301;01.06.2026;14\n"
                                 "Отдел кадров;Инспектор;Белова Нина Олеговна;301;31.02.2026;14\n"
                                 "Отдел кадров;Инспектор;Гусев Артём Павлович;302;2026-08-03\n"
                                 "Отдел кадров;Инспектор;Гусев Артём Павлович;302;2026-09-07;28\n")
                      .toUtf8());
        m_window = std::make_unique<ScheduleWindow>(
            ScheduleSource{PathOf(dir.path()), std::nullopt, std::nullopt});
        m_window->show();
        MessageBoxes boxes;
        QVERIFY(m_window->OpenTable(table));
        const Schedule* s = m_window->CurrentSchedule();
        QVERIFY(s);
        QCOMPARE(s->parts.size(), std::size_t{2});
        QCOMPARE(s->people.size(), std::size_t{2});
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY2(boxes.Texts()[0].contains(QStringLiteral(": 2.")), qPrintable(boxes.Texts()[0]));
        QStringList lines;
        for (int i = 0; i < m_window->FindingsList()->count(); ++i)
            lines << m_window->FindingsList()->item(i)->text();
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("Строка 3, столбец «Дата начала»: «31.02.2026»")),
                 qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Строка 4")), qPrintable(all));
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("план.csv")));

        const QString foreign = dir.filePath(QStringLiteral("чужая.csv"));
        WriteText(foreign, "name,date\nx,y\n");
        QVERIFY(!m_window->OpenTable(foreign));
        QCOMPARE(boxes.Texts().size(), 2);
        QVERIFY2(boxes.Texts()[1].contains(QStringLiteral("чужая.csv")) &&
                     boxes.Texts()[1].contains(QStringLiteral("«Дата начала»")),
                 qPrintable(boxes.Texts()[1]));
        QCOMPARE(m_window->CurrentSchedule(), s);  // the schedule shown stays

        // Without calc.cfg nothing is planned: the result would look right and be wrong.
        QTemporaryDir bare;
        m_window = std::make_unique<ScheduleWindow>(
            ScheduleSource{PathOf(bare.path()), std::nullopt, std::nullopt});
        QVERIFY(!m_window->OpenTable(table));
        QCOMPARE(boxes.Texts().size(), 3);
        QVERIFY2(boxes.Texts()[2].contains(QStringLiteral("calc.cfg")),
                 qPrintable(boxes.Texts()[2]));
        QVERIFY(!m_window->CurrentSchedule());
    }

    // Both files saved; a file that cannot be written is said, by name, and the old one kept.
    void savesWholeOrSaysWhy() {
        QTemporaryDir dir;
        MessageBoxes boxes;
        const QString xlsx = dir.filePath(QStringLiteral("график.xlsx"));
        const QString pdf = dir.filePath(QStringLiteral("график.pdf"));
        QVERIFY(m_window->SaveXlsx(xlsx));
        QVERIFY(m_window->SavePdf(pdf));
        QVERIFY(ReadAll(xlsx).startsWith("PK"));
        QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
        QVERIFY(boxes.Texts().isEmpty());

        // A disk that fills up: neither file may grow past 4 KiB.
        const QString old = dir.filePath(QStringLiteral("старый.pdf"));
        const QString fresh = dir.filePath(QStringLiteral("новый.xlsx"));
        WriteText(old, "old");
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.IsActive());
            QVERIFY(!m_window->SavePdf(old));
            QVERIFY(!m_window->SaveXlsx(fresh));
        }
        QCOMPARE(boxes.Texts().size(), 2);
        QVERIFY2(boxes.Texts()[0].contains(QStringLiteral("старый.pdf")),
                 qPrintable(boxes.Texts()[0]));
        QVERIFY2(boxes.Texts()[1].contains(QStringLiteral("новый.xlsx")),
                 qPrintable(boxes.Texts()[1]));
        QCOMPARE(ReadAll(old), QByteArray("old"));
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // no leftovers
    }

    // The export buttons by their mnemonics: a file dialog offers "график-отпусков-2026" with
    // the extension beside the table; Enter there saves, and the keyboard is the window's
    // again (without a window manager nobody else hands it back).
    void exportButtonsAskAndSave() {
        QTemporaryDir dir;
        m_window->ShowSchedule(DepartmentYear(), dir.filePath(QStringLiteral("план.csv")));
        MessageBoxes boxes;
        for (const auto& [key, name] :
             {std::pair{u'x', QStringLiteral("график-отпусков-2026.xlsx")},
              std::pair{u'p', QStringLiteral("график-отпусков-2026.pdf")}}) {
            QStringList offered;
            AnswerNextFileDialog([&offered](QFileDialog* dialog) {
                offered = dialog->selectedFiles();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            // A button's mnemonic clicks it a moment later, as a click is shown pressed.
            QTest::sendKeyEvent(QTest::Click, m_window.get(),
                                static_cast<Qt::Key>(QChar(key).toUpper().unicode()),
                                QString(QChar(key)), Qt::AltModifier);
            QTRY_COMPARE(offered, QStringList{dir.filePath(name)});
            QTRY_VERIFY(QFile::exists(dir.filePath(name)));
            // The keyboard back in the window, for the next button.
            QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
        }
        QVERIFY(
            ReadAll(dir.filePath(QStringLiteral("график-отпусков-2026.xlsx"))).startsWith("PK"));
        QVERIFY(
            ReadAll(dir.filePath(QStringLiteral("график-отпусков-2026.pdf"))).startsWith("%PDF-"));
        QVERIFY(boxes.Texts().isEmpty());
    }

    // On a 1024 x 768 screen the window and all it holds fit: its smallest size, and at
    // that size no button shorter than its text.
    void fitsASmallScreen() {
        const QSize least = m_window->minimumSizeHint();
        QVERIFY2(least.width() <= 1024 && least.height() <= 768 - 60,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        QVERIFY(m_window->sizeHint().width() <= 1024);
        QVERIFY(m_window->sizeHint().height() <= 768 - 60);
        m_window->resize(least.expandedTo(QSize(800, 600)));
        QTest::qWait(50);
        for (QPushButton* button : m_window->findChildren<QPushButton*>()) {
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            QVERIFY(m_window->rect().contains(button->geometry()));
        }
        QVERIFY(View()->height() >= View()->minimumSizeHint().height());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform::UseSystemLocalServices();
    ScheduleWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "schedule_window_test.moc"
