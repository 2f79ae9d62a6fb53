// "Экспорт в календарь..." as a save like any other, on real files in a scratch folder:
// dates beyond the year 3000 written as dates, read back by libical and by python3-icalendar;
// a leave past the calendar's end refused before the file dialog; the same leave the same
// event; ".ics" added to a bare name; a full disk (a real full tmpfs, and a file-size limit)
// that keeps the old file whole and says so.
#include <libical/ical.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QTest>
#include <memory>

#include "app/calendar_export.h"
#include "app/leave_calendar_window.h"
#include "platform/date_time_picker.h"
#include "formats/settings_file.h"
#include "tests/file_faults.h"
#include "tests/moment.h"
#include "widget_test_support.h"

namespace {

constexpr int kPickFrom = 1000, kEditDays = 1002, kButtonCalendar = 1025;

struct ReadEvent {
    int events = 0;
    QDate start, end;
    bool allDay = false;
    QString uid;
};

// The file as libical reads it.
ReadEvent ReadWithLibical(const QByteArray& text) {
    ReadEvent read;
    icalcomponent* calendar = icalparser_parse_string(text.constData());
    if (!calendar) return read;
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ++read.events;
        const icaltimetype start = icalcomponent_get_dtstart(event);
        const icaltimetype end = icalcomponent_get_dtend(event);
        read.start = QDate(start.year, start.month, start.day);
        read.end = QDate(end.year, end.month, end.day);
        read.allDay = start.is_date && end.is_date;
        read.uid = QString::fromUtf8(icalcomponent_get_uid(event));
    }
    icalcomponent_free(calendar);
    return read;
}

// The same file as python3-icalendar reads it.
ReadEvent ReadWithPython(const QString& path) {
    QProcess python;
    python.start(QStringLiteral(LOMARIS_DEBIAN_PYTHON), {QStringLiteral(LOMARIS_READ_ICS), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    const QJsonArray events = root[QStringLiteral("events")].toArray();
    ReadEvent read;
    read.events = static_cast<int>(events.size());
    if (events.isEmpty()) return read;
    const QJsonObject event = events[0].toObject();
    const QJsonObject start = event[QStringLiteral("start")].toObject();
    const QJsonObject end = event[QStringLiteral("end")].toObject();
    read.start = QDate::fromString(start[QStringLiteral("value")].toString(), Qt::ISODate);
    read.end = QDate::fromString(end[QStringLiteral("value")].toString(), Qt::ISODate);
    read.allDay = start[QStringLiteral("kind")].toString() == QStringLiteral("date") &&
                  end[QStringLiteral("kind")].toString() == QStringLiteral("date");
    return read;
}

ShownLeave Leave(QDate from, QDate to) {
    ShownLeave leave;
    leave.from = ToDateValue(from);
    leave.to = ToDateValue(to);
    leave.notes = u"Отпуск\r\n";
    return leave;
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs the export of `leave` as the calendar window's button does, answering the file
// dialog with `name` (typed into its name box, as a user types) and its question whether
// to replace a file with "Yes"; returns how many file dialogs opened.
int Export(const ShownLeave& leave, const QString& name) {
    // The question comes up while the file dialog is being answered, which holds up the
    // watcher that answers it: another one answers the question.
    QTimer questions;
    questions.setInterval(0);
    QObject::connect(&questions, &QTimer::timeout, [] {
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (question->isVisible()) question->button(QMessageBox::Yes)->click();
        }
    });
    questions.start();
    return ForEachModalDuring([&] { ExportLeaveCalendar(nullptr, leave); },
                              [&](QWidget* modal) {
                                  auto* files = qobject_cast<QFileDialog*>(modal);
                                  if (!files) return;
                                  files->selectFile(name);
                                  static_cast<QDialog*>(files)->accept();  // as "Сохранить" does
                              });
}

const QString kPastTheEnd = QStringLiteral(
    "Отпуск нельзя сохранить в файл календаря: он должен закончиться не позже 30.12.9999. "
    "Событие в файле календаря заканчивается на следующий день после отпуска, а даты позже "
    "31.12.9999 файл календаря не хранит.");

}  // namespace

class CalendarExportTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScratchFolder> m_folder;

    QString InFolder(const QString& name) const { return QDir(m_folder->Path()).filePath(name); }

private slots:
    void init() {
        m_folder = std::make_unique<ScratchFolder>(Moment(2024, 6, 3, 10, 15));
        QVERIFY(m_folder->IsValid());
    }

    void cleanup() { m_folder.reset(); }

    // libical 3.0 writes a date after 31 December 3000 that it is given as
    // "00000000T000000"; the export writes the dates itself.
    void datesAroundTheYear3000AreWrittenAsDates_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QByteArray>("dates");  // DTSTART and DTEND as written
        QTest::newRow("from 4 June 3001")
            << QDate(3001, 6, 4) << QDate(3001, 7, 1)
            << QByteArray("DTSTART;VALUE=DATE:30010604\r\nDTEND;VALUE=DATE:30010702\r\n");
        QTest::newRow("to 31 December 3000, ending on 1 January 3001")
            << QDate(3000, 12, 18) << QDate(3000, 12, 31)
            << QByteArray("DTSTART;VALUE=DATE:30001218\r\nDTEND;VALUE=DATE:30010101\r\n");
        QTest::newRow("the last leave the calendar takes")
            << QDate(9999, 12, 1) << QDate(9999, 12, 30)
            << QByteArray("DTSTART;VALUE=DATE:99991201\r\nDTEND;VALUE=DATE:99991231\r\n");
        QTest::newRow("in the year 100") << QDate(100, 1, 1) << QDate(100, 1, 28)
                                         << QByteArray("DTSTART;VALUE=DATE:01000101\r\nDTEND;VALUE=DATE:01000129\r\n");
    }

    void datesAroundTheYear3000AreWrittenAsDates() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QByteArray, dates);
        const QString path = InFolder(QStringLiteral("leave.ics"));
        QCOMPARE(SaveLeaveCalendar(Leave(from, to), path), std::nullopt);
        const QByteArray text = Contents(path);
        QVERIFY2(text.contains(dates), text.constData());
        QVERIFY(!text.contains("00000000"));

        ReadEvent libical = ReadWithLibical(text);
        ReadEvent python = ReadWithPython(path);
        for (const ReadEvent& read : {libical, python}) {
            QCOMPARE(read.events, 1);
            QVERIFY(read.allDay);
            QCOMPARE(read.start, from);
            QCOMPARE(read.end, to.addDays(1));
        }
    }

    // The same leave exported again is the same event to a calendar; another leave is
    // another event.
    void theSameLeaveIsTheSameEvent() {
        const ShownLeave leave = Leave(QDate(2025, 6, 9), QDate(2025, 7, 7));
        const auto first = LeaveICalendar(leave);
        const auto second = LeaveICalendar(leave);
        const auto longer = LeaveICalendar(Leave(QDate(2025, 6, 9), QDate(2025, 7, 14)));
        QVERIFY(first && second && longer);
        const QString uid = ReadWithLibical(QByteArray::fromStdString(*first)).uid;
        QVERIFY(!uid.isEmpty());
        QCOMPARE(ReadWithLibical(QByteArray::fromStdString(*second)).uid, uid);
        QVERIFY(ReadWithLibical(QByteArray::fromStdString(*longer)).uid != uid);
    }

    void aNameWithoutAnExtensionGetsIcs_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "отпуск" << "отпуск.ics";
        QTest::newRow(".ics") << "отпуск.ics" << "отпуск.ics";
        QTest::newRow("another extension, kept") << "отпуск.ical" << "отпуск.ical";
    }

    void aNameWithoutAnExtensionGetsIcs() {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        MessageBoxRecorder boxes;
        QCOMPARE(Export(Leave(QDate(2025, 6, 9), QDate(2025, 7, 7)), InFolder(typed)), 1);
        QVERIFY(boxes.Shown().empty());
        QCOMPARE(QDir(m_folder->Path()).entryList(QDir::Files), QStringList{saved});
        QCOMPARE(ReadWithLibical(Contents(InFolder(saved))).start, QDate(2025, 6, 9));
    }

    // From the main window, as a user gets there: 28 days from 20 December 9999 run past
    // the calendar's end, and so does a leave ending on its last day (its event would end
    // on 1 January 10000). No file dialog opens.
    void aLeavePastTheCalendarIsRefusedBeforeTheFileDialog_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("days");
        QTest::newRow("past 31.12.9999") << QDate(9999, 12, 20) << "28";
        QTest::newRow("ending on 31.12.9999") << QDate(9999, 12, 18) << "14";
    }

    void aLeavePastTheCalendarIsRefusedBeforeTheFileDialog() {
        QFETCH(QDate, from);
        QFETCH(QString, days);
        SettingsData data = WeekendsOff();
        data.bIncludeDaysOff = 1;
        QVERIFY(WriteSettingsFile(kSettingsFileName, data));
        auto window = OpenMainWindow();
        QVERIFY(window);
        window->ControlAs<platform::DateTimePicker>(kPickFrom)->setDate(from);
        auto* box = window->ControlAs<QLineEdit>(kEditDays);
        box->selectAll();
        QTest::keyClicks(box, days);
        QTest::mouseClick(window->ControlAs<QAbstractButton>(kButtonCalendar), Qt::LeftButton);
        auto* calendar = window->findChild<CLeaveCalendarWnd*>();
        QVERIFY(calendar);
        QAbstractButton* exportButton = nullptr;
        for (QAbstractButton* button : calendar->findChildren<QAbstractButton*>()) {
            if (button->text() == QStringLiteral("Экспорт в календарь...")) exportButton = button;
        }
        QVERIFY(exportButton);
        MessageBoxRecorder boxes;

        const int dialogs =
            ForEachModalDuring([&] { QTest::mouseClick(exportButton, Qt::LeftButton); });

        QCOMPARE(dialogs, 0);
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text), kPastTheEnd);
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QCOMPARE(QDir(m_folder->Path()).entryList(QDir::Files), QStringList{"calc.cfg"});
    }

    // A write that fails part-way used to leave a short file in the old one's place, and
    // say nothing; a new file was left behind empty.
    void aFailingWriteKeepsTheOldFileAndSaysSo_data() {
        QTest::addColumn<bool>("old");
        QTest::newRow("a new file") << false;
        QTest::newRow("over an older file") << true;
    }

    void aFailingWriteKeepsTheOldFileAndSaysSo() {
        QFETCH(bool, old);
        const QString path = InFolder(QStringLiteral("отпуск.ics"));
        const QByteArray older(10000, 'x');
        if (old) Put(path, older);
        MessageBoxRecorder boxes;
        {
            FileSizeLimit limit(100);
            QVERIFY(limit.IsActive());
            QCOMPARE(Export(Leave(QDate(2025, 6, 9), QDate(2025, 7, 7)), path), 1);
        }
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QString expected = QStringLiteral("Не удалось сохранить отпуск в файл календаря %1: файл "
                                          "больше, чем система разрешает записать.")
                               .arg(path);
        if (old) expected += QStringLiteral("\nПрежний файл не изменён.");
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text), expected);
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QCOMPARE(QDir(m_folder->Path()).entryList(QDir::Files),
                 old ? QStringList{QStringLiteral("отпуск.ics")} : QStringList{});
        if (old) QCOMPARE(Contents(path), older);
    }

    // A real full disk: a small tmpfs of a child process's own, filled up.
    void aFullDiskKeepsTheOldFile() {
        const QString path = InFolder(QStringLiteral("отпуск.ics"));
        const ChildOutcome outcome = InChild(SmallDisk(m_folder->Path().toStdString()), [&] {
            const QByteArray older(10000, 'x');
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(older) != older.size()) return std::string("no old file");
            file.close();
            FillDisk((m_folder->Path() + QStringLiteral("/filler")).toStdString());
            const auto failure = SaveLeaveCalendar(Leave(QDate(2025, 6, 9), QDate(2025, 7, 7)), path);
            std::string said = failure ? failure->toStdString() : "saved";
            if (Contents(path) != older) said += " (the old file changed)";
            if (QDir(m_folder->Path()).entryList(QDir::Files).size() != 2) said += " (files left beside it)";
            return said;
        });
        if (!outcome.setupRefused.empty()) QSKIP(("no small disk here: " + outcome.setupRefused).c_str());
        QVERIFY(outcome.finished);
        QCOMPARE(QString::fromStdString(outcome.said), QStringLiteral("на диске нет места"));
    }
};

LOMARIS_WIDGET_TEST_MAIN(CalendarExportTest)
#include "calendar_export_test.moc"
