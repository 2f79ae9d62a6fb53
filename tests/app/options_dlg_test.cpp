// The options dialog on real settings files in a scratch folder, alone and opened from the
// main window's "Настройки", with the clock pinned to Monday 3 June 2024, 10:15.
//
// The settings file of most tests: Sunday and Saturday off, days off not counted, and
// fourteen holidays stored in 2009, 8 March first and not in force.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/calendar_dlg.h"
#include "app/leave_dlg.h"
#include "app/options_dlg.h"
#include "formats/blowfish_cipher.h"
#include "formats/production_calendar_file.h"
#include "formats/production_calendar_store.h"
#include "formats/settings_file.h"
#include "platform/date_time_picker.h"
#include "platform/list_view.h"
#include "platform/month_calendar.h"
#include "res/control_ids.h"
#include "settings_ui_test_support.h"
#include "tests/pipe_watch.h"
#include "widget_test_support.h"

#ifdef Q_OS_LINUX
#include <sys/stat.h>

#include "tests/file_faults.h"
#endif

namespace {

constexpr int kButtonOK = ids::kOk, kButtonCancel = ids::kCancel;
using ids::date_picker::kCalendar;
using ids::main_window::kButtonSettings, ids::main_window::kPickFrom, ids::main_window::kPickTo,
    ids::main_window::kEditDays, ids::main_window::kPickFirstWorkDay;
using ids::options::kButtonAdd, ids::options::kButtonDelete, ids::options::kListDays,
    ids::options::kCheckIncludeDaysOff, ids::options::kCheckProductionCalendar,
    ids::options::kTextCoveredYears, ids::options::kButtonImportCalendar,
    ids::options::kButtonRemoveYear;

// First line of the message box for a failed save. The tests add the file, the reason and the
// outcome after a line break. When a damaged file left too little to save, "ОК" uses a different
// text that continues with a colon, so this constant does not match there.
const QString kSaveFailed = QStringLiteral("Не удалось сохранить настройки!");
const QString kReadFailed =
    QStringLiteral("Не удалось прочитать настройки! Пожалуйста, переустановите программу.");
const QString kAlreadySet = QStringLiteral("Эта дата уже установлена!");

// Sunday first, so a row of the list holds the weekday whose number in the file is row + 1: row 0
// is weekday 1, Sunday, and row 6 is weekday 7, Saturday.
const QStringList kWeekdays = {"воскресенье", "понедельник", "вторник", "среда",
                               "четверг",     "пятница",     "суббота"};

// A settings file's plaintext, field by field.
class Plain {
public:
    // Appends the low byte first, whatever the byte order of the machine: 0x3489DFEE becomes EE DF
    // 89 34. The setters return the object, so a file can be written as one chain.
    Plain& Word(std::uint32_t w) {
        for (int shift = 0; shift < 32; shift += 8) m_bytes.append(char(w >> shift));
        return *this;
    }
    // Twelve bytes, with the days-off switch as the third word. Cutting a file to 8 bytes
    // therefore ends it just before the switch, which one damaged-file row relies on.
    Plain& Header(std::uint32_t includeDaysOff) {
        return Word(0x3489DFEE).Word(0).Word(includeDaysOff);
    }
    // One record takes 8 bytes: the number, one byte for the tick and three of padding. Neither
    // the number nor repetition is checked, so tests can store weekday 9 or the same weekday
    // twice.
    Plain& Weekday(std::uint32_t number, bool checked) {
        Word(number);
        m_bytes.append(char(checked)).append(3, '\0');
        return *this;
    }
    // One record takes 18 bytes: eight 16-bit fields of the date, then the tick and one byte of
    // padding. The date is not checked here, so month 13 can be stored to see how the dialog shows
    // it.
    Plain& Holiday(int year, int month, int day, bool checked) {
        const SYSTEMTIME st = Moment(year, month, day);
        for (std::uint16_t h : {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute,
                                st.wSecond, st.wMilliseconds}) {
            // Low byte first again: the year 2009 is 0x07D9 and is stored as D9 07.
            m_bytes.append(char(h)).append(char(h >> 8));
        }
        m_bytes.append(char(checked)).append('\0');
        return *this;
    }
    Plain& Cut(qsizetype size) {
        m_bytes.truncate(size);
        return *this;
    }
    QByteArray Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Holds no year, because the year depends on where the day is used: StandardFile stores 2009,
// while a file saved by the dialog is expected to carry 2024, the year of the pinned clock.
struct Day {
    int month;
    int day;
    bool checked;
};

// The order is the order of records in the file and of rows in the list. Only the first entry is
// unticked, which lets a test tell a holiday that is merely stored from one in force.
const Day kHolidays[] = {{3, 8, false}, {1, 1, true}, {1, 2, true},  {1, 3, true}, {1, 4, true},
                         {1, 5, true},  {1, 6, true}, {1, 7, true},  {1, 8, true}, {2, 23, true},
                         {5, 1, true},  {5, 9, true}, {6, 12, true}, {11, 4, true}};
// Runs parallel to kHolidays, so a change to one needs the same change at the same index in the
// other. The row in the list is 7 + index: row 9 is index 2, "2 января", and the row numbers
// written into the test steps depend on it.
const QStringList kHolidayTexts = {"8 марта",  "1 января", "2 января", "3 января", "4 января",
                                   "5 января", "6 января", "7 января", "8 января", "23 февраля",
                                   "1 мая",    "9 мая",    "12 июня",  "4 ноября"};
// The seven weekdays take rows 0 to 6 whatever the file stores, so holidays start at 7.
constexpr int kFirstHolidayRow = 7;
constexpr int kSaturdayRow = 6;

// Stops right after the weekdays, at 12 + 4 + 7 * 8 = 72 bytes, without the count of holidays. A
// complete file needs at least Word(0) after it; the damaged-file rows use it as it is to get a
// file that breaks off there.
Plain StandardWeekdays(std::uint32_t includeDaysOff = 0) {
    Plain plain;
    plain.Header(includeDaysOff).Word(7);
    for (std::uint32_t weekday = 1; weekday <= 7; ++weekday) {
        // The tick means a day off. Number 1 is Sunday and number 7 is Saturday.
        plain.Weekday(weekday, weekday == 1 || weekday == 7);
    }
    return plain;
}

// The result is 72 + 4 + 14 * 18 = 328 bytes, a size that the limit of 100 bytes in the
// failed-save test must stay under. The switch is a whole word and not a bool so that a test can
// store 5.
QByteArray StandardFile(std::uint32_t includeDaysOff = 0) {
    Plain plain = StandardWeekdays(includeDaysOff);
    plain.Word(std::size(kHolidays));
    for (const Day& day : kHolidays) plain.Holiday(2009, day.month, day.day, day.checked);
    return plain.Bytes();
}

// Works on its own copy: the array comes by value and data() detaches it, so the caller's
// plaintext stays as it was. The length does not change, which lets the tests reason about file
// sizes from the plaintext.
QByteArray Enciphered(QByteArray bytes) {
    BlowfishCipher cipher;
    cipher.Initialize();
    // The key is set through the class and not through the object, after Initialize and before
    // Encipher.
    BlowfishCipher::SetKey(kSettingsKey.data(), static_cast<std::uint32_t>(kSettingsKey.size()));
    cipher.Encipher(reinterpret_cast<std::uint8_t*>(bytes.data()),
                    static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

// The name is relative, so the file lands in the current folder, which is the scratch folder of
// the running test. A short write counts as failure.
bool WriteBytes(const QByteArray& bytes) {
    QFile file(kSettingsFileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool WritePlain(const QByteArray& plain) {
    return WriteBytes(Enciphered(plain));
}

// Returns the enciphered bytes as they lie on disk. Comparing them shows that a file was not
// rewritten at all, which is stricter than comparing the settings read from it. A missing file and
// an empty one both give an empty array.
QByteArray FileBytes() {
    QFile file(kSettingsFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so a temporary file that a failed save leaves behind shows up in
// the comparison even if its name starts with a dot.
QStringList FolderContents() {
    return QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

platform::ListView* List(platform::Dialog& dlg) {
    return dlg.ControlAs<platform::ListView>(kListDays);
}
QAbstractButton* Button(platform::Dialog& dlg, int id) {
    return dlg.ControlAs<QAbstractButton>(id);
}

// Texts in row order. Tests take it before and after an action, so a row that moved fails the
// comparison just as a lost one does.
QStringList Texts(platform::ListView* list) {
    QStringList texts;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        texts << QString::fromStdU16String(list->GetItemText(row));
    }
    return texts;
}
QList<bool> Checks(platform::ListView* list) {
    QList<bool> checks;
    for (int row = 0; row < list->GetItemCount(); ++row) checks << list->GetCheck(row);
    return checks;
}

// The first seven values are the weekdays from Sunday to Saturday, the rest follow kHolidays,
// giving 21 rows in all.
QList<bool> StandardChecks() {
    QList<bool> checks = {true, false, false, false, false, false, true};
    for (const Day& day : kHolidays) checks << day.checked;
    return checks;
}

// Picks the day in the date picker that "Добавить..." opens; an invalid day cancels it.
void AddDate(COptionsDlg& dlg, QDate day) {
    // The click does not return until the picker closes, so the second callback does the picking
    // while the click is still under way.
    WhileModal([&] { QTest::mouseClick(Button(dlg, kButtonAdd), Qt::LeftButton); },
               [&](QWidget* modal) {
                   auto* calendar = qobject_cast<CCalendarDlg*>(modal);
                   // A failed check inside the callback leaves the callback alone: the failure is
                   // recorded, but the code after WhileModal still runs. This holds for the other
                   // callbacks given to WhileModal as well.
                   QVERIFY(calendar);
                   if (day.isValid()) {
                       ClickDay(calendar->ControlAs<platform::MonthCalendar>(kCalendar), day);
                   } else {
                       QTest::mouseClick(calendar->ControlAs<QAbstractButton>(kButtonCancel),
                                         Qt::LeftButton);
                   }
                   // Checked here: WhileModal would close a picker left open with Esc.
                   QVERIFY(!modal->isVisible());
               });
}

// The second kind is produced with a limit on file size and not with a full disk, which is why its
// rows exist on Linux only and its message speaks of a file larger than allowed.
enum class SaveFailure { nameTakenByAFolder, diskFull };

// The folder comes from the build as a macro. Of the files below, the CSV holds 2024 and 2025 just
// as shipped, the "moved" file a 2024 that differs from the shipped one, and the first a year that
// is not shipped.
const QString kFixtures = QStringLiteral(LOMARIS_SETTINGS_TEST_DATA);
const QString k2027 = kFixtures + "/calendar-2027.xml";
const QString kCsv2024And2025 = kFixtures + "/calendar-2024-2025.csv";
const QString kOther2024 = kFixtures + "/calendar-2024-moved.xml";

QString CoveredYears(platform::Dialog& dlg) {
    return dlg.ControlAs<QLabel>(kTextCoveredYears)->text();
}
QCheckBox* ProductionCalendarBox(platform::Dialog& dlg) {
    return dlg.ControlAs<QCheckBox>(kCheckProductionCalendar);
}

// Picks the file in the file dialog that "Производственный календарь..." opens; an empty
// name cancels it. Returns how many file dialogs opened. (WhileModal would take the options
// dialog itself for the one to answer when it runs inside another WhileModal.)
int ImportFile(platform::Dialog& dlg, const QString& file) {
    int opened = 0;
    QTimer watcher;
    // A zero interval fires on each pass of the event loop, also in the nested loop that the file
    // dialog runs, which is where the answer has to be given.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Ticks before the dialog is up, and ticks while some other modal window is on top, are
        // passed over. Once answered, the dialog is hidden, so it is not counted a second time.
        if (!files || !files->isVisible()) return;
        ++opened;
        if (file.isEmpty()) {
            files->reject();
            return;
        }
        files->selectFile(file);
        // QFileDialog makes accept() protected while QDialog has it public. The cast gets past the
        // access check, and as the function is virtual, QFileDialog's own version still runs.
        static_cast<QDialog*>(files)->accept();  // as "Открыть" does
    });
    // Must start before the click, because the click returns only after the file dialog and the
    // report that follows it are closed.
    watcher.start();
    QTest::mouseClick(Button(dlg, kButtonImportCalendar), Qt::LeftButton);
    watcher.stop();
    return opened;
}

// A folder that does not exist gives the same empty list as an empty one, so "nothing stored" can
// be checked without knowing whether the folder was made.
QStringList ImportedFiles() {
    return QDir(kProductionCalendarFolderName).entryList(QDir::Files | QDir::Hidden);
}

// What "ОК" says when a file of the settings cannot be saved and every file stayed as it was.
QString SaveFailedBecause(const QString& path, const char* reason) {
    // The arg() overload with two strings fills both places in one pass, so a path that itself
    // contains "%2" is left alone.
    return kSaveFailed + QStringLiteral("\nФайл «%1» не записан: %2.\nНастройки остались прежними.")
                             .arg(path, QString::fromUtf8(reason));
}

// The messages name a file by its full path with the separators of the platform, so expected texts
// have to be built the same way.
QString AbsolutePath(const QString& name) {
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(name));
}

// Unlike FileBytes, a file that cannot be opened gives the text "(none)". A test that compares
// before and after therefore notices when an empty file has vanished or a missing one has
// appeared.
QByteArray BytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The last day lomaris-plan gives for one leave with the settings of the current folder, as
// a user's script would see it; empty when it gives none.
QString PlannedLastDay(const QString& firstDay, int days) {
    QProcess plan;
    // A separate process sees nothing but the files in the folder, so its answer shows what was
    // really stored, independent of anything the open window still holds in memory.
    plan.start(QStringLiteral(LOMARIS_PLAN_TOOL), {QStringLiteral("--dir"), QDir::currentPath()});
    // The input is a table with a header and one row. QProcess keeps what is written until the
    // process has started, so there is no need to wait for the start.
    plan.write(QStringLiteral("first_day,days\n%1,%2\n").arg(firstDay).arg(days).toUtf8());
    // Ends the tool's standard input. Without it the tool could wait for more rows and the wait
    // below would run into its limit.
    plan.closeWriteChannel();
    if (!plan.waitForFinished(30000) || plan.exitCode() != 0) return {};
    QString out = QString::fromUtf8(plan.readAllStandardOutput());
    // A byte order mark would stick to the first column's name and could hide it from the search
    // by name.
    if (out.startsWith(QChar(0xFEFF))) out.remove(0, 1);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly the header and one row are expected. The line break at the end would give an empty
    // third part, which SkipEmptyParts drops.
    if (lines.size() != 2) return {};
    const QRegularExpression separator(QStringLiteral("[,;]"));
    // The column is found by its name, so the tool may add or reorder columns. Either a comma or a
    // semicolon separates them, and trimmed() takes off a carriage return at the end of the line.
    const qsizetype column = lines[0].trimmed().split(separator).indexOf(QStringLiteral("last_day"));
    // value() gives an empty string when the row has fewer cells than the header, so a broken row
    // ends in a failed comparison and not in an access outside the list.
    return column < 0 ? QString() : lines[1].trimmed().split(separator).value(column);
}

// How a save of calc.cfg, the switch and an imported year together fails.
enum class CalendarFault {
    folderIsAFile,          // a file holds the name of the years' folder
    folderUnchangeable,     // the years' folder is marked unchangeable
    switchUnchangeable,     // the switch file is marked unchangeable
    switchAppendOnly,       // the switch cannot be replaced, found only once calc.cfg is
    yearDoesNotFit,         // the year's file is larger than the process may write
};

// What an import reports: the file, then a line for each outcome.
QString ImportReport(const QString& file, const QStringList& lines) {
    // Joins the sentence about the file and the given lines with line breaks: with "Добавлен год:
    // 2027." and kSavedOnOK the report has three lines. The path is made native here, so callers
    // pass it with forward slashes.
    return (QStringList{QStringLiteral("Производственный календарь прочитан из файла «%1».")
                            .arg(QDir::toNativeSeparators(file))} +
            lines)
        .join(u'\n');
}
// Expected only where the import or removal changed something. A report that says "Без изменений"
// ends without it.
const QString kSavedOnOK = QStringLiteral("Изменения будут сохранены при нажатии «ОК».");

// Opens the menu of "Удалить загруженный год" from the keyboard, as a person would: the
// button takes the focus and Space opens it; the year is reached with the arrows and chosen
// with Enter. An empty year closes the menu. Returns the years the menu offered.
QStringList RemoveYear(platform::Dialog& dlg, const QString& year) {
    QStringList offered;
    QAbstractButton* button = Button(dlg, kButtonRemoveYear);
    button->setFocus();
    // The keypress on the button does not return while the menu is open, so the keys for the menu
    // are sent from the second callback.
    ForEachMenuDuring([&] { QTest::keyClick(button, Qt::Key_Space); },
                      [&](QMenu* menu) {
                          // Noted before any choice is made, so the returned list is what the menu
                          // offered at opening, including the year about to be removed.
                          for (QAction* action : menu->actions()) offered << action->text();
                          if (year.isEmpty()) {
                              QTest::keyClick(menu, Qt::Key_Escape);
                              return;
                          }
                          // Each Down moves the highlight by one row. With 2024 and 2027 on offer
                          // and 2027 wanted, the first press lands on 2024 and the second on 2027,
                          // where the loop stops. The year must be one of those offered: if the
                          // loop runs out, Enter takes whatever row is highlighted.
                          for (QAction* action : menu->actions()) {
                              QTest::keyClick(menu, Qt::Key_Down);
                              if (menu->activeAction() == action && action->text() == year) break;
                          }
                          QTest::keyClick(menu, Qt::Key_Return);
                      });
    return offered;
}

}  // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// "_data". init() and cleanup() run around each row, so rows do not share files.
class OptionsDlgTest : public QObject {
    Q_OBJECT

private:
    // Owns the scratch folder of the running row and the pinned clock. It is made anew in init()
    // and released in cleanup().
    std::unique_ptr<ScratchFolder> m_folder;

    // Shows the dialog without a modal loop, so a test can drive it directly and read result()
    // afterwards. Messages about a damaged file come up in here, so a test that wants to see them
    // has to make its MessageBoxRecorder first. Returns null when the window does not appear in
    // time, which callers must check.
    static std::unique_ptr<COptionsDlg> Open() {
        auto dlg = std::make_unique<COptionsDlg>();
        dlg->Create();
        dlg->show();
        if (!QTest::qWaitForWindowExposed(dlg.get())) return nullptr;
        return dlg;
    }

private slots:
    // The folder has to exist before the file is written, since WritePlain uses a relative name.
    void init() {
        m_folder = std::make_unique<ScratchFolder>(Moment(2024, 6, 3, 10, 15));
        QVERIFY(m_folder->IsValid());
        QVERIFY(WritePlain(StandardFile()));
    }

    void cleanup() {
        // Matters when a failed-save test stops while a folder still bears the name of the
        // settings file. On an ordinary file rmdir does nothing, and the file goes with the
        // scratch folder.
        QDir::current().rmdir(kSettingsFileName);
        m_folder.reset();
    }

    void theListShowsTheFile_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<bool>>("checks");
        QTest::addColumn<bool>("includeDaysOff");

        QTest::newRow("as the dialog writes it")
            << StandardFile() << kWeekdays + kHolidayTexts << StandardChecks() << false;
        QTest::newRow("days off counted")
            << StandardFile(1) << kWeekdays + kHolidayTexts << StandardChecks() << true;
        // Shows that the switch is read as "not zero" and not compared with 1.
        QTest::newRow("any nonzero word counts them")
            << StandardFile(5) << kWeekdays + kHolidayTexts << StandardChecks() << true;

        const QList<bool> sundaySaturday = {true, false, false, false, false, false, true};
        Plain outOfOrder;
        outOfOrder.Header(0).Word(7);
        // The file lists Monday first and Sunday last, yet the expected texts start with Sunday:
        // rows are placed by weekday number and not by position in the file. The ticks are then
        // again in rows 0 and 6.
        for (std::uint32_t weekday : {2, 3, 4, 5, 6, 7, 1}) {
            outOfOrder.Weekday(weekday, weekday == 1 || weekday == 7);
        }
        // A count of zero holidays. Without this word the file would break off early and Open
        // would report an error.
        outOfOrder.Word(0);
        QTest::newRow("weekdays stored Monday first")
            << outOfOrder.Bytes() << kWeekdays << sundaySaturday << false;

        // Read as the main window reads them: a weekday is off when any of its entries
        // says so; a number outside 1 to 7 is no weekday; one left out is a working day.
        Plain odd;
        odd.Header(0).Word(7);
        // The seven entries match the stored count of 7. Sunday appears unticked and ticked and
        // comes out off; 9 is passed over; Thursday (5) is off; Wednesday (4) and Saturday (7) are
        // left out and come out as working days.
        odd.Weekday(1, false).Weekday(1, true).Weekday(9, true).Weekday(2, false);
        odd.Weekday(3, false).Weekday(5, true).Weekday(6, false).Word(0);
        QTest::newRow("a weekday twice, one missing, a number that is none")
            << odd.Bytes() << kWeekdays
            << QList<bool>{true, false, false, false, true, false, false} << false;

        Plain noDate = StandardWeekdays();
        // Month 13 makes no date. The row is still shown, with its tick, so the list keeps one row
        // for each stored holiday and no message comes up.
        noDate.Word(2).Holiday(2009, 5, 9, true).Holiday(2009, 13, 4, true);
        QTest::newRow("a stored date that is no date")
            << noDate.Bytes() << kWeekdays + QStringList{"9 мая", "Invalid DateTime"}
            << sundaySaturday + QList<bool>{true, true} << false;
    }

    void theListShowsTheFile() {
        QFETCH(QByteArray, plain);
        QFETCH(bool, includeDaysOff);
        QVERIFY(WritePlain(plain));
        // Made before the dialog opens, so that a message during loading would be caught by the
        // check below that none was shown.
        MessageBoxRecorder boxes;
        auto dlg = Open();
        QVERIFY(dlg);

        platform::ListView* list = List(*dlg);
        // QTEST compares with the named column of the current data row, so these columns need no
        // QFETCH.
        QTEST(Texts(list), "texts");
        QTEST(Checks(list), "checks");
        QCOMPARE(dlg->ControlAs<QCheckBox>(kCheckIncludeDaysOff)->isChecked(), includeDaysOff);
        // At opening no holiday is selected, so there is nothing "Удалить" could act on, and the
        // keyboard starts in the list.
        QVERIFY(!Button(*dlg, kButtonDelete)->isEnabled());
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(boxes.Shown().empty());
        // The one column fills the list without a horizontal scroll bar.
        QCOMPARE(list->GetColumnWidth(), list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    // Two dates are the same holiday when day and month agree. The year does not count, and
    // neither does the tick: 8 March is refused although it is stored as not in force.
    void addingADate_data() {
        QTest::addColumn<QDate>("addedBefore");  // invalid: none
        QTest::addColumn<QDate>("picked");       // invalid: the picker is cancelled
        QTest::addColumn<bool>("added");

        QTest::newRow("a new date") << QDate() << QDate(2024, 9, 15) << true;
        QTest::newRow("the day and month of a holiday, another year")
            << QDate() << QDate(2025, 1, 1) << false;
        QTest::newRow("the day and month of a holiday not in force")
            << QDate() << QDate(2024, 3, 8) << false;
        QTest::newRow("a date added a moment ago, another year")
            << QDate(2024, 9, 15) << QDate(2030, 9, 15) << false;
        QTest::newRow("the picker cancelled") << QDate() << QDate() << false;
    }

    void addingADate() {
        QFETCH(QDate, addedBefore);
        QFETCH(QDate, picked);
        QFETCH(bool, added);
        auto dlg = Open();
        QVERIFY(dlg);
        platform::ListView* list = List(*dlg);
        // Done before the lists are noted and before the recorder is made, so that the comparison
        // and the count of messages cover the second pick alone.
        if (addedBefore.isValid()) AddDate(*dlg, addedBefore);
        const QStringList textsBefore = Texts(list);
        const QList<bool> checksBefore = Checks(list);
        MessageBoxRecorder boxes;

        AddDate(*dlg, picked);

        if (!added) {
            QCOMPARE(Texts(list), textsBefore);
            QCOMPARE(Checks(list), checksBefore);
            // A refused date brings one warning, while a cancelled picker must stay silent. Both
            // leave texts and ticks as they were.
            if (picked.isValid()) {
                QCOMPARE(boxes.Shown().size(), std::size_t{1});
                QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text), kAlreadySet);
                QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
            } else {
                QVERIFY(boxes.Shown().empty());
            }
            return;
        }
        QVERIFY(boxes.Shown().empty());
        // The new date goes to the end of the list and is not sorted in among the others.
        const int row = list->GetItemCount() - 1;
        QCOMPARE(Texts(list), textsBefore + QStringList{"15 сентября"});
        QCOMPARE(Checks(list), checksBefore + QList<bool>{true});
        // Compares the whole state, so the new row must be selected, focused and ticked and carry
        // no other flag.
        QCOMPARE(list->GetItemState(row),
                 std::uint32_t{platform::kItemSelected | platform::kItemFocused |
                               platform::kItemChecked});
        QVERIFY(Button(*dlg, kButtonDelete)->isEnabled());
        // With 22 rows the last one can lie below the visible part, so the list has to scroll to
        // it.
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(row))));
        // An added row may bring up the vertical scroll bar, which narrows the visible part. The
        // column must still match it exactly, or a horizontal scroll bar would follow.
        QCOMPARE(list->GetColumnWidth(), list->viewport()->width());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
    }

    // The first click of a double-click on a day picks it and closes the picker; the second
    // comes down where the picker was, on "Удалить", now enabled for the new row, and must
    // do nothing there. A click that comes later is a click of its own.
    void aDoubleClickOnADayAddsThatDayAlone_data() {
        QTest::addColumn<int>("pause");  // from the first press to the second, milliseconds
        QTest::addColumn<bool>("secondClickCounts");
        QTest::newRow("a double-click") << 150 << false;
        QTest::newRow("a later click deletes") << 2000 << true;
    }

    void aDoubleClickOnADayAddsThatDayAlone() {
        QFETCH(int, pause);
        QFETCH(bool, secondClickCounts);
        auto dlg = Open();
        QVERIFY(dlg);
        platform::ListView* list = List(*dlg);
        const QStringList textsBefore = Texts(list);
        QWidget* button = Button(*dlg, kButtonDelete);
        // Time stamps for the simulated presses, in milliseconds. The variable is static and grows
        // by ten seconds a row, so a press of one row cannot pair into a double-click with a press
        // of the row before. The next test counts from 5,000,000 for the same reason.
        static unsigned long moment = 1'000'000;
        moment += 10'000;
        QPoint at;  // on the screen
        QDate picked;
        WhileModal([&] { QTest::mouseClick(Button(*dlg, kButtonAdd), Qt::LeftButton); },
                   [&](QWidget* modal) {
                       auto* calendar =
                           qobject_cast<CCalendarDlg*>(modal)->ControlAs<platform::MonthCalendar>(
                               kCalendar);
                       QWidget* grid = DayGrid(calendar);
                       // A day in the middle of the month, brought over "Удалить": where
                       // the picker opens depends on the dialog's layout.
                       picked = QDate(calendar->yearShown(), calendar->monthShown(), 15);
                       const QPoint cell = DayCell(calendar, picked).center();
                       at = button->mapToGlobal(button->rect().center());
                       // Shifts the whole window by the distance between where the cell is and
                       // where it should be. With the cell at (300, 250) and the button's centre
                       // at (500, 400), the picker moves by (200, 150).
                       modal->move(modal->pos() + at - grid->mapToGlobal(cell));
                       // A window system may carry out a move later, so the position is tried
                       // again until it matches. Clicking earlier could hit another day.
                       QTRY_COMPARE(grid->mapToGlobal(cell), at);
                       ClickAt(grid, grid->mapFromGlobal(at), moment);
                       QVERIFY(!modal->isVisible());
                   });
        QVERIFY(picked.isValid());
        // The expected text is built from the date, because the month depends on what the picker
        // shows at opening.
        const QString added = QString::fromStdU16String(FormatDayMonth(
            DateValue::FromParts(picked.year(), picked.month(), picked.day(), 0, 0, 0)));
        QCOMPARE(Texts(list), textsBefore + QStringList{added});
        // A condition for the second click to mean anything: on a disabled button it would do
        // nothing whatever its timing.
        QVERIFY(Button(*dlg, kButtonDelete)->isEnabled());

        // The second click, where the mouse still is.
        ClickAt(button, button->mapFromGlobal(at), moment + pause, pause < 400);

        // The new row is the selected one, so the click after 2000 ms deletes it and restores the
        // former list. The click after 150 ms is sent as part of a double-click, since 150 is
        // below the 400 used above, and the row must stay.
        QCOMPARE(Texts(list), secondClickCounts ? textsBefore : textsBefore + QStringList{added});
    }

    // The picker closed by the first click of a double-click, on "Отмена" or on the line
    // that names today, each brought over "Включить выходные дни в продолжительность
    // отпуска": the second click comes down on the check box and must not tick it. A click
    // that comes later is a click of its own.
    void aDoubleClickThatClosesThePickerEndsThere_data() {
        QTest::addColumn<QString>("closer");
        QTest::addColumn<int>("pause");  // from the first press to the second, milliseconds
        QTest::addColumn<bool>("secondClickCounts");
        QTest::newRow("Отмена, a double-click") << "cancel" << 150 << false;
        QTest::newRow("Отмена, a later click ticks") << "cancel" << 2000 << true;
        QTest::newRow("today, a double-click") << "today" << 150 << false;
        QTest::newRow("today, a later click ticks") << "today" << 2000 << true;
    }

    void aDoubleClickThatClosesThePickerEndsThere() {
        QFETCH(QString, closer);
        QFETCH(int, pause);
        QFETCH(bool, secondClickCounts);
        auto dlg = Open();
        QVERIFY(dlg);
        auto* box = dlg->ControlAs<QCheckBox>(kCheckIncludeDaysOff);
        const bool ticked = box->isChecked();
        static unsigned long moment = 5'000'000;
        moment += 10'000;
        QPoint at;  // on the screen
        const int opened = WhileModal(
            [&] { QTest::mouseClick(Button(*dlg, kButtonAdd), Qt::LeftButton); },
            [&](QWidget* modal) {
                auto* picker = qobject_cast<CCalendarDlg*>(modal);
                // The two controls have different types, and the cast gives both arms of the
                // choice the common type QWidget*.
                QWidget* target =
                    closer == "cancel"
                        ? static_cast<QWidget*>(picker->ControlAs<QAbstractButton>(kButtonCancel))
                        : picker->ControlAs<platform::MonthCalendar>(kCalendar)->TodayLine();
                const QPoint middle = target->rect().center();
                // Eight pixels from the left edge and halfway down, on the tick square itself and
                // not in the middle of the long caption.
                at = box->mapToGlobal(QPoint(8, box->height() / 2));
                modal->move(modal->pos() + at - target->mapToGlobal(middle));
                QTRY_COMPARE(target->mapToGlobal(middle), at);
                ClickAt(target, middle, moment);
                QVERIFY(!modal->isVisible());
            });
        QCOMPARE(opened, 1);
        // The first click belongs to the picker alone. Had it already changed the box, the result
        // of the second click could not be judged.
        QCOMPARE(box->isChecked(), ticked);

        // The second click, where the mouse still is.
        ClickAt(box, box->mapFromGlobal(at), moment + pause, pause < 400);

        QCOMPARE(box->isChecked(), secondClickCounts ? !ticked : ticked);
    }

    void theDeleteButtonFollowsTheSelectedHoliday_data() {
        // Steps: "click N" on a row's text, "box N" on its check box, "up", "down", "delete".
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("deletes");  // what a click on "Удалить" then removes

        QTest::newRow("a weekday row") << QStringList{"click 3"} << false << "";
        // Row 9 is the third holiday, index 2, hence "2 января"; row 12 below is index 5, "5
        // января".
        QTest::newRow("a holiday row") << QStringList{"click 9"} << true << "2 января";
        QTest::newRow("a holiday, then a weekday")
            << QStringList{"click 9", "click 2"} << false << "";
        QTest::newRow("a holiday, then another")
            << QStringList{"click 9", "click 12"} << true << "5 января";
        // Rows 6 and 7 are the border between weekdays and holidays. This row and the next cross
        // it with the arrow keys in both directions, so the button must follow the keyboard as
        // well as the mouse.
        QTest::newRow("down from Saturday onto the first holiday")
            << QStringList{"click 6", "down"} << true << "8 марта";
        QTest::newRow("up from the first holiday onto Saturday")
            << QStringList{"click 7", "up"} << false << "";
        QTest::newRow("the selected holiday's own check box")
            << QStringList{"click 9", "box 9"} << true << "2 января";
        // A change on a row that is neither selected nor focused lets go of the holiday.
        QTest::newRow("another row's check box") << QStringList{"click 9", "box 12"} << false << "";
        // The button goes off after a deletion, so a second press cannot remove another holiday by
        // accident.
        QTest::newRow("after a deletion") << QStringList{"click 9", "delete"} << false << "";
    }

    void theDeleteButtonFollowsTheSelectedHoliday() {
        QFETCH(QStringList, steps);
        QFETCH(bool, enabled);
        QFETCH(QString, deletes);
        auto dlg = Open();
        QVERIFY(dlg);
        platform::ListView* list = List(*dlg);
        QAbstractButton* remove = Button(*dlg, kButtonDelete);
        for (const QString& step : steps) {
            // "up", "down" and "delete" give a single part, so parts[1] is read only for "click"
            // and "box", which carry a row number.
            const QStringList parts = step.split(' ');
            if (parts[0] == "click") ClickRow(list, parts[1].toInt());
            if (parts[0] == "box") ClickCheckBox(list, parts[1].toInt());
            if (parts[0] == "up") QTest::keyClick(list, Qt::Key_Up);
            if (parts[0] == "down") QTest::keyClick(list, Qt::Key_Down);
            if (parts[0] == "delete") QTest::mouseClick(remove, Qt::LeftButton);
        }
        QCOMPARE(remove->isEnabled(), enabled);
        // With the button disabled there is nothing to delete, and the row ends here.
        if (!enabled) return;

        const QStringList before = Texts(list);
        QTest::mouseClick(remove, Qt::LeftButton);
        QStringList expected = before;
        // Removes the first equal text only. The texts differ from one another, so the expected
        // list lacks exactly the chosen holiday and the others keep their order.
        expected.removeOne(deletes);
        QCOMPARE(Texts(list), expected);
        QVERIFY(!remove->isEnabled());
    }

    // "Удалить" pressed from the keyboard leaves the focus in the list, never passing over
    // the check box after the button it disables, on the row that took the deleted one's
    // place, in view.
    void deletingFromTheKeyboardKeepsTheFocusInTheList_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter on the focused button") << int(Qt::Key_Return);
    }

    void deletingFromTheKeyboardKeepsTheFocusInTheList() {
        QFETCH(int, key);
        auto dlg = Open();
        QVERIFY(dlg);
        // Keyboard focus follows the active window, so without this Tab and the focus checks would
        // not be dependable.
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        platform::ListView* list = List(*dlg);
        QAbstractButton* remove = Button(*dlg, kButtonDelete);
        // Row 8, "1 января". The row after it, "2 января", is the one expected to take its place.
        ClickRow(list, kFirstHolidayRow + 1);
        QVERIFY(remove->isEnabled());
        const QStringList before = Texts(list);
        // From the list, Tab goes past "Добавить..." to "Удалить".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), remove);
        // Collects each focus change during the keypress. The end state alone would not show a
        // detour over another control that is corrected at once.
        QList<QWidget*> focused;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&](QWidget*, QWidget* now) { focused << now; });
        QTest::keyClick(remove, static_cast<Qt::Key>(key));
        // Disconnected before the first check that could leave the function: the callback refers
        // to the local list, while the connection is tied to the test object, which lives on.
        disconnect(watch);
        QCOMPARE(Texts(list).size(), before.size() - 1);
        QVERIFY(!remove->isEnabled());
        QCOMPARE(QApplication::focusWidget(), list);
        // One change, straight from the button to the list. A stop on the check box in between
        // would make the list longer.
        QCOMPARE(focused, QList<QWidget*>{list});
        QCOMPARE(list->currentIndex().row(), kFirstHolidayRow + 1);
        QCOMPARE(QString::fromStdU16String(list->GetItemText(kFirstHolidayRow + 1)),
                 before[kFirstHolidayRow + 2]);
        const QRect row = list->visualRect(list->currentIndex());
        QVERIFY(list->viewport()->rect().contains(row));
    }

    void noWeekdayRowCanBeDeleted() {
        auto dlg = Open();
        QVERIFY(dlg);
        for (int row = 0; row < kFirstHolidayRow; ++row) {
            ClickRow(List(*dlg), row);
            // Names the weekday in the failure, since the loop gives no other hint which row it
            // was on.
            QVERIFY2(!Button(*dlg, kButtonDelete)->isEnabled(), qPrintable(kWeekdays[row]));
            // The click goes to a disabled button. The comparison after the loop shows that none
            // of the seven clicks removed a row.
            QTest::mouseClick(Button(*dlg, kButtonDelete), Qt::LeftButton);
        }
        QCOMPARE(Texts(List(*dlg)), kWeekdays + kHolidayTexts);
    }

    // Every edit at once: a weekday and a holiday ticked off and on, the switch, a date
    // added and one deleted. The file holds what the list shows, holidays in this year.
    void okWritesWhatTheListShows() {
        auto dlg = Open();
        QVERIFY(dlg);
        platform::ListView* list = List(*dlg);
        ClickCheckBox(list, kSaturdayRow);
        ClickCheckBox(list, kFirstHolidayRow);  // 8 March now in force
        QTest::mouseClick(dlg->ControlAs<QCheckBox>(kCheckIncludeDaysOff), Qt::LeftButton);
        // Picked in 2023 but expected in the file as 2024. The date goes to the end, so the row
        // numbers used before and after this line still fit.
        AddDate(*dlg, QDate(2023, 9, 15));
        ClickRow(list, kFirstHolidayRow + 1);  // 1 January
        QTest::mouseClick(Button(*dlg, kButtonDelete), Qt::LeftButton);

        MessageBoxRecorder boxes;
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);

        QVERIFY(boxes.Shown().empty());
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), platform::kIdOK);
        SettingsData expected;
        expected.bIncludeDaysOff = 1;
        for (std::uint32_t weekday = 1; weekday <= 7; ++weekday) {
            // Sunday alone stays a day off, because Saturday was ticked off above. Weekdays are
            // written in the order of their numbers.
            expected.weekdays.push_back({weekday, static_cast<std::uint8_t>(weekday == 1)});
        }
        // 8 March keeps its place at the front and is now in force. All holidays are expected in
        // 2024, the pinned year, although the file held 2009.
        expected.holidays.push_back({Moment(2024, 3, 8), 1});
        for (const Day& day : kHolidays) {
            // Leaves out 8 March, which is already in the list, and the deleted 1 January. The
            // other twelve were stored as in force, so 1 is right for each, and with the date
            // added below there are fourteen again.
            if (day.month == 3 || (day.month == 1 && day.day == 1)) continue;
            expected.holidays.push_back({Moment(2024, day.month, day.day), 1});
        }
        expected.holidays.push_back({Moment(2024, 9, 15), 1});
        SettingsData written;
        QVERIFY(ReadSettingsFile(written));
        QVERIFY(written == expected);
    }

    void cancellingWritesNothing_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Отмена") << false;
        QTest::newRow("Esc") << true;
    }

    void cancellingWritesNothing() {
        QFETCH(bool, escape);
        // The enciphered bytes, so that even a rewrite with the same settings but new years would
        // be noticed.
        const QByteArray before = FileBytes();
        {
            auto dlg = Open();
            QVERIFY(dlg);
            // One edit of each kind, a tick, an added date and a deleted holiday, so that a change
            // written too early shows whichever it was.
            ClickCheckBox(List(*dlg), kSaturdayRow);
            AddDate(*dlg, QDate(2024, 9, 15));
            ClickRow(List(*dlg), kFirstHolidayRow);
            QTest::mouseClick(Button(*dlg, kButtonDelete), Qt::LeftButton);
            if (escape) {
                QTest::keyClick(dlg.get(), Qt::Key_Escape);
            } else {
                QTest::mouseClick(Button(*dlg, kButtonCancel), Qt::LeftButton);
            }
            QVERIFY(!dlg->isVisible());
            QCOMPARE(dlg->result(), platform::kIdCancel);
        }
        QCOMPARE(FileBytes(), before);
        // The first dialog is destroyed at the end of the block above, so this one can only show
        // what the file holds.
        auto again = Open();
        QVERIFY(again);
        QCOMPARE(Texts(List(*again)), kWeekdays + kHolidayTexts);
        QCOMPARE(Checks(List(*again)), StandardChecks());
    }

    void theMainWindowRecalculatesAfterOK_data() {
        QTest::addColumn<QDate>("lastDay");  // set before, so the last day is edited last
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QDate>("firstWorkDay");

        // Saturday becomes a working day: 28 days end a week earlier.
        QTest::newRow("the duration edited last")
            << QDate() << true << Summary("03.06.2024", "05.07.2024", 28) + kHolidayNote
            << QDate(2024, 7, 6);
        // The last day is kept and the start moves. Counting back from 12 July with Saturdays
        // working, 28 days reach 10 June: 5 in that week without the 12th, then 6, 6, 6 and 5.
        QTest::newRow("the last day edited last")
            << QDate(2024, 7, 12) << true << Summary("10.06.2024", "12.07.2024", 28) + kHolidayNote
            << QDate(2024, 7, 13);
        // Nothing changes, so Saturday stays off: 19 working days from 3 to 28 June and 9 from 1
        // to 11 July give 28, and Friday 12 July is the first working day.
        QTest::newRow("Отмена") << QDate() << false
                                << Summary("03.06.2024", "11.07.2024", 28) + kHolidayNote
                                << QDate(2024, 7, 12);
    }

    void theMainWindowRecalculatesAfterOK() {
        QFETCH(QDate, lastDay);
        QFETCH(bool, confirm);
        auto window = OpenMainWindow();
        QVERIFY(window);
        if (lastDay.isValid()) {
            window->findChild<platform::DateTimePicker*>(QString::number(kPickTo))
                ->setDate(lastDay);
        }
        // From here on the counter shows only the reads that the settings dialog causes.
        window->reads = 0;
        MessageBoxRecorder boxes;

        const int opened =
            WhileModal([&] { QTest::mouseClick(Button(*window, kButtonSettings), Qt::LeftButton); },
                       [&](QWidget* modal) {
                           auto* options = qobject_cast<COptionsDlg*>(modal);
                           QVERIFY(options);
                           ClickCheckBox(List(*options), kSaturdayRow);
                           QTest::mouseClick(Button(*options, confirm ? kButtonOK : kButtonCancel),
                                             Qt::LeftButton);
                           // Esc from WhileModal would also cancel: "Отмена" must end it itself.
                           QVERIFY(!options->isVisible());
                       });

        QCOMPARE(opened, 1);
        QVERIFY(boxes.Shown().empty());
        // One reload after "ОК", none after "Отмена". A second read would mean the window does the
        // work twice.
        QCOMPARE(window->reads, confirm ? 1 : 0);
        QTEST(Notes(*window), "notes");
        QTEST(window->findChild<platform::DateTimePicker*>(QString::number(kPickFirstWorkDay))
                  ->date(),
              "firstWorkDay");
    }

    // The dialog is never shown and the main window neither reloads (that would warn a
    // second time) nor recalculates.
    void withoutTheFileOnlyTheWarningShows() {
        auto window = OpenMainWindow();
        QVERIFY(window);
        const QString notes = Notes(*window);
        // Removed after the main window has opened, so the window holds good settings and only the
        // dialog meets the missing file.
        QVERIFY(QFile::remove(kSettingsFileName));
        MessageBoxRecorder boxes;

        const int opened = WhileModal(
            [&] { QTest::mouseClick(Button(*window, kButtonSettings), Qt::LeftButton); });

        // No modal window was seen at all; the one message below is caught by the recorder.
        QCOMPARE(opened, 0);
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text), kReadFailed);
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QCOMPARE(window->reads, 0);
        QCOMPARE(Notes(*window), notes);
        // The failed opening must not create a file of its own.
        QVERIFY(FolderContents().isEmpty());

        COptionsDlg alone;
        int code = 0;
        QCOMPARE(WhileModal([&] { code = alone.DoModal(); }), 0);
        // A code of its own, by which a caller can tell that the dialog never opened from the user
        // pressing "Отмена".
        QCOMPARE(code, COptionsDlg::kEndNoSettings);
    }

    void aFailedSaveKeepsTheDialogOpen_data() {
        QTest::addColumn<SaveFailure>("failure");
        QTest::addColumn<bool>("retry");  // once the cause is gone; else Отмена
        QTest::newRow("name taken by a folder, then Отмена")
            << SaveFailure::nameTakenByAFolder << false;
        QTest::newRow("name taken by a folder, then again")
            << SaveFailure::nameTakenByAFolder << true;
#ifdef Q_OS_LINUX
        QTest::newRow("disk full, then Отмена") << SaveFailure::diskFull << false;
        QTest::newRow("disk full, then again") << SaveFailure::diskFull << true;
#endif
    }

    void aFailedSaveKeepsTheDialogOpen() {
        QFETCH(SaveFailure, failure);
        QFETCH(bool, retry);
        auto window = OpenMainWindow();
        QVERIFY(window);
        const QString notes = Notes(*window);
        const QByteArray before = FileBytes();
        MessageBoxRecorder boxes;
        bool openAfterFailure = false;
        QList<bool> checksAfterFailure;
        QByteArray fileAfterFailure;
        QStringList folderAfterFailure;

        WhileModal([&] { QTest::mouseClick(Button(*window, kButtonSettings), Qt::LeftButton); },
                   [&](QWidget* modal) {
                       auto* options = qobject_cast<COptionsDlg*>(modal);
                       QVERIFY(options);
                       ClickCheckBox(List(*options), kSaturdayRow);
                       const QList<bool> edited = Checks(List(*options));
                       if (failure == SaveFailure::nameTakenByAFolder) {
                           // The file gives way to a folder of the same name, so writing must
                           // fail. The folder goes again right after the attempt, which clears the
                           // way for the second press of "ОК".
                           QVERIFY(QFile::remove(kSettingsFileName));
                           QVERIFY(QDir::current().mkdir(kSettingsFileName));
                           QTest::mouseClick(Button(*options, kButtonOK), Qt::LeftButton);
                           QVERIFY(QDir::current().rmdir(kSettingsFileName));
                       } else {
#ifdef Q_OS_LINUX
                           // The saved file needs 328 bytes, so the write cannot be completed. The
                           // limit ends with this block, before the retry or "Отмена" below.
                           FileSizeLimit limit(100);
                           QVERIFY(limit.IsActive());
                           QTest::mouseClick(Button(*options, kButtonOK), Qt::LeftButton);
#endif
                       }
                       // The state is noted here, while the dialog is open, and most of it is
                       // checked after WhileModal, where a failed check ends the test.
                       openAfterFailure = options->isVisible();
                       checksAfterFailure = Checks(List(*options));
                       QCOMPARE(checksAfterFailure, edited);
                       fileAfterFailure = FileBytes();
                       folderAfterFailure = FolderContents();
                       QTest::mouseClick(Button(*options, retry ? kButtonOK : kButtonCancel),
                                         Qt::LeftButton);
                   });

        QVERIFY(openAfterFailure);
        QVERIFY(!boxes.Shown().empty());
        // Both failures name the file and the system's reason in Russian under the warning
        // icon. (A write that failed part-way used to come up as the file error's English
        // text, "Disk full while accessing ...", under the stop icon.)
        const QString path =
            QDir::toNativeSeparators(QDir::current().absoluteFilePath(kSettingsFileName));
        if (failure == SaveFailure::nameTakenByAFolder) {
            QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text),
                     SaveFailedBecause(path, "под этим именем уже есть папка"));
            // The settings file had been removed to make room for the folder. The empty listing
            // shows that the failed save left no temporary file either.
            QVERIFY(fileAfterFailure.isEmpty());
            QCOMPARE(folderAfterFailure, QStringList{});
        } else {
            QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text),
                     SaveFailedBecause(path, "файл больше, чем система разрешает записать"));
            QCOMPARE(fileAfterFailure, before);
            QCOMPARE(folderAfterFailure, QStringList{kSettingsFileName});
        }
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        // One message for the one failure: neither the retry nor "Отмена" may bring up another.
        QCOMPARE(boxes.Shown().size(), std::size_t{1});

        if (retry) {
            // The failed attempt caused no reload. The single read belongs to the second "ОК", and
            // the new dates follow from Saturday having become a working day.
            QCOMPARE(window->reads, 1);
            QCOMPARE(Notes(*window), Summary("03.06.2024", "05.07.2024", 28) + kHolidayNote);
        } else {
            QCOMPARE(window->reads, 0);
            QCOMPARE(Notes(*window), notes);
            // Checked for this kind of failure only, because in the other one the test itself
            // removed the file.
            if (failure == SaveFailure::diskFull) QCOMPARE(FileBytes(), before);
        }
    }

    void aDamagedFileShowsWhatWasRead_data() {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("includeDaysOff");
        QTest::addColumn<bool>("saves");  // else "ОК" explains why it cannot

        // Taken from the error class, so these rows follow its wording and check which error is
        // reported.
        const QString endOfData = QString::fromStdU16String(SettingsFileError::EndOfData().Text());
        const QByteArray weekdays = StandardWeekdays(1).Bytes();
        // The header and the count take 16 bytes, three weekdays 24, and 5 bytes are left of the
        // fourth. Three rows are shown, and since not all seven weekdays were read, "ОК" must
        // refuse to save.
        QTest::newRow("cut inside the weekdays")
            << weekdays.left(16 + 3 * 8 + 5) << endOfData << kWeekdays.mid(0, 3) << true << false;
        // The seven weekdays are complete and only the count of holidays is missing, so there is
        // enough to write a valid file.
        QTest::newRow("cut after the weekdays")
            << weekdays << endOfData << kWeekdays << true << true;
        // After the 72 bytes of weekdays come the count, two whole holidays of 18 bytes and 7
        // bytes of the third. The two whole ones are shown and saved, and the broken one is
        // dropped.
        QTest::newRow("cut inside the holidays")
            << StandardFile(1).left(weekdays.size() + 4 + 2 * 18 + 7) << endOfData
            << kWeekdays + kHolidayTexts.mid(0, 2) << true << true;
        // Where the file breaks off before its switch, the box keeps its state from
        // construction, checked; a switch that was read shows as stored.
        QTest::newRow("not a settings file")
            << QByteArray("0123456789abcdef0123")
            << QString::fromStdU16String(SettingsFileError::Unsupported().Text()) << QStringList{}
            << true << false;
        // Eight bytes hold the first two words. The switch would be the third, so the stored 0 is
        // never reached and the box stays ticked.
        QTest::newRow("cut before the switch")
            << StandardWeekdays(0).Bytes().left(8) << endOfData << QStringList{} << true << false;
        QTest::newRow("switch off, cut after the weekdays")
            << StandardWeekdays(0).Bytes() << endOfData << kWeekdays << false << true;
    }

    void aDamagedFileShowsWhatWasRead() {
        QFETCH(QByteArray, plain);
        QFETCH(QStringList, texts);
        QFETCH(bool, includeDaysOff);
        QFETCH(bool, saves);
        QVERIFY(WritePlain(plain));
        const QByteArray before = FileBytes();
        MessageBoxRecorder boxes;
        auto dlg = Open();
        QVERIFY(dlg);

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QTEST(QString::fromStdU16String(boxes.Shown()[0].text), "error");
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::stop);
        QCOMPARE(Texts(List(*dlg)), texts);
        QCOMPARE(dlg->ControlAs<QCheckBox>(kCheckIncludeDaysOff)->isChecked(), includeDaysOff);

        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);

        if (!saves) {
            // The first message came at opening, the second from "ОК". The dialog stays open, and
            // the damaged file must not be replaced by something with even less in it.
            QCOMPARE(boxes.Shown().size(), std::size_t{2});
            QVERIFY(QString::fromStdU16String(boxes.Shown()[1].text)
                        .startsWith(QStringLiteral("Не удалось сохранить настройки: ")));
            QCOMPARE(boxes.Shown()[1].icon, platform::MessageIcon::warning);
            QVERIFY(dlg->isVisible());
            QCOMPARE(FileBytes(), before);
            return;
        }
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QVERIFY(!dlg->isVisible());
        SettingsData written;
        QVERIFY(ReadSettingsFile(written));
        QCOMPARE(written.bIncludeDaysOff, includeDaysOff ? 1u : 0u);
        QCOMPARE(written.weekdays.size(), std::size_t{7});
        // The seven weekday rows come first, so the rest are holidays: nine texts mean two stored
        // holidays.
        QCOMPARE(written.holidays.size(), static_cast<std::size_t>(texts.size() - 7));
    }

    // --- The production calendar -------------------------------------------------------

    void theProductionCalendarShowsAsStored_data() {
        QTest::addColumn<bool>("switchedOff");
        QTest::addColumn<bool>("imported2027");
        QTest::addColumn<QString>("covered");
        QTest::newRow("a new folder") << false << false << "Загружены годы: 2013–2026";
        QTest::newRow("switched off") << true << false << "Загружены годы: 2013–2026";
        QTest::newRow("2027 imported") << false << true << "Загружены годы: 2013–2027";
    }

    void theProductionCalendarShowsAsStored() {
        QFETCH(bool, switchedOff);
        QFETCH(bool, imported2027);
        // The two calls report in opposite ways: saving the switch gives something that is false
        // on success, importing something that is true. The empty folder argument means the
        // current folder, here the scratch folder.
        if (switchedOff) QVERIFY(!SaveProductionCalendarSwitch({}, false));
        if (imported2027) QVERIFY(ImportProductionCalendar({}, k2027.toStdString()));
        auto dlg = Open();
        QVERIFY(dlg);
        QCOMPARE(ProductionCalendarBox(*dlg)->isChecked(), !switchedOff);
        QTEST(CoveredYears(*dlg), "covered");
        QVERIFY(Button(*dlg, kButtonImportCalendar)->isEnabled());
    }

    // An imported file shows in the years at once and is stored on "ОК" only.
    // Each import says which years it added and which it replaced (an import once said
    // nothing at all).
    void importingAFile_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("covered");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("reports");

        // Used by several rows. The order of lines matters: the file, the years added, then the
        // note that "ОК" is still needed.
        const QString added2027 =
            ImportReport(k2027, {QStringLiteral("Добавлен год: 2027."), kSavedOnOK});
        QTest::newRow("a new year, ОК") << QStringList{k2027} << true << "Загружены годы: 2013–2027"
                                        << QStringList{"2027.xml"} << QStringList{added2027};
        // The years covered change at once even though nothing is stored, so the label shows what
        // is pending and not what is on disk.
        QTest::newRow("a new year, Отмена")
            << QStringList{k2027} << false << "Загружены годы: 2013–2027" << QStringList{}
            << QStringList{added2027};
        QTest::newRow("a year over a shipped one that differs")
            << QStringList{kOther2024} << true << "Загружены годы: 2013–2026"
            << QStringList{"2024.xml"}
            << QStringList{
                   ImportReport(kOther2024, {QStringLiteral("Заменён год: 2024."), kSavedOnOK})};
        // The official CSV names no holiday that falls on a weekend, as the shipped files
        // do; its years were once said to be replaced.
        QTest::newRow("two years the same as shipped ones, then a new one")
            << QStringList{kCsv2024And2025, k2027} << true << "Загружены годы: 2013–2027"
            << QStringList{"2024.xml", "2025.xml", "2027.xml"}
            << QStringList{
                   ImportReport(kCsv2024And2025, {QStringLiteral("Без изменений: 2024, 2025.")}),
                   added2027};
        // The second import is compared with the pending result of the first, not with the disk,
        // where 2027 does not exist yet. It therefore reports no change, and one file is stored.
        QTest::newRow("the same file twice")
            << QStringList{k2027, k2027} << true << "Загружены годы: 2013–2027"
            << QStringList{"2027.xml"}
            << QStringList{added2027,
                           ImportReport(k2027, {QStringLiteral("Без изменений: 2027.")})};
        // The list holds one empty name, so the file dialog does open once and is then cancelled.
        // No report may follow.
        QTest::newRow("the file dialog cancelled") << QStringList{QString()} << true
                                                   << "Загружены годы: 2013–2026" << QStringList{}
                                                   << QStringList{};
    }

    void importingAFile() {
        QFETCH(QStringList, files);
        QFETCH(bool, confirm);
        QFETCH(QStringList, stored);
        auto dlg = Open();
        QVERIFY(dlg);
        // An edit that has nothing to do with the import, to show later that importing does not
        // reload or reset the list.
        ClickCheckBox(List(*dlg), kSaturdayRow);
        MessageBoxRecorder boxes;

        // Each press of the button must open the file dialog exactly once.
        for (const QString& file : files) QCOMPARE(ImportFile(*dlg, file), 1);

        QTEST(CoveredYears(*dlg), "covered");
        QStringList reports;
        for (const platform::MessageBoxRequest& box : boxes.Shown()) {
            reports << QString::fromStdU16String(box.text);
            QCOMPARE(box.icon, platform::MessageIcon::information);
        }
        QTEST(reports, "reports");
        // Before "ОК" no year's file may exist, whatever the reports say.
        QVERIFY(ImportedFiles().isEmpty());
        // The import left the other edits alone.
        QVERIFY(!List(*dlg)->GetCheck(kSaturdayRow));
        QVERIFY(ProductionCalendarBox(*dlg)->isChecked());

        QTest::mouseClick(Button(*dlg, confirm ? kButtonOK : kButtonCancel), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(ImportedFiles(), stored);
        if (stored.contains("2027.xml")) {
            // 2027 is the newest year and thus the last one loaded. Comparing it with a fresh
            // reading of the source shows that storing and loading lose nothing.
            QCOMPARE(LoadProductionCalendar({}).years.back(),
                     ReadProductionCalendarFile(k2027.toStdString()).at(0));
        }
        // Nothing asked for the switch to be stored.
        QVERIFY(!QFile::exists(kProductionCalendarSwitchFileName));
    }

    void aFileThatIsNoCalendarIsRefused_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "Файл пуст.";
        // The faulty day is on the third line of the text. 2027 is not a leap year, so 29 February
        // does not exist in it.
        QTest::newRow("a day that does not exist")
            << QByteArray("<calendar year=\"2027\">\n<days>\n<day d=\"02.29\" t=\"1\"/>\n</days>\n</calendar>\n")
            << "Строка 3: дня «02.29» (месяц.день) в 2027 году нет.";
        QTest::newRow("a month cell that cannot be read")
            << QByteArray("Год,1,2,3,4,5,6,7,8,9,10,11,12\n2027,\"1,2\",\"6,x\",1,1,1,1,1,1,1,1,1,1\n")
            << "Строка 2, февраль 2027: не удалось разобрать «6,x»: ожидаются числа дней через "
               "запятую, после числа может стоять * или +.";
        // Read as a calendar, the January cell says that the 15th is the only day off. January
        // 2026 has five Saturdays and four Sundays, and none of the nine is listed, which gives
        // the two nines in the message.
        QTest::newRow("a table of working days a month")
            << QByteArray("Год,Январь,Февраль,Март,Апрель,Май,Июнь,Июль,Август,Сентябрь,Октябрь,"
                          "Ноябрь,Декабрь,Всего\n2026,15,19,21,22,19,21,23,21,22,22,20,22,247\n")
            << "Строка 2, январь 2026: из 9 суббот и воскресений месяца в списке выходных нет 9, "
               "и все они стали бы рабочими днями. В производственном календаре месяц "
               "перечисляет все свои выходные; этот файл, видимо, другая таблица (например, "
               "число рабочих дней по месяцам).";
    }

    void aFileThatIsNoCalendarIsRefused() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        QFile file("bad-calendar.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
        // Closing writes out what the file object still buffers, so the dialog reads the complete
        // contents.
        file.close();
        const QString path = QDir::current().absoluteFilePath("bad-calendar.txt");
        auto dlg = Open();
        QVERIFY(dlg);
        // Stored behind the open dialog, which has already read its years. That is why the label
        // below still ends with 2026 while 2027.xml exists on disk.
        QVERIFY(ImportProductionCalendar({}, k2027.toStdString()));  // stored before
        MessageBoxRecorder boxes;

        QCOMPARE(ImportFile(*dlg, path), 1);

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text),
                 QStringLiteral("Не удалось загрузить производственный календарь из файла «%1».\n%2")
                     .arg(QDir::toNativeSeparators(path), error));
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QVERIFY(dlg->isVisible());
        QCOMPARE(CoveredYears(*dlg), QStringLiteral("Загружены годы: 2013–2026"));
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
        // A refused import leaves nothing pending, and "ОК" neither adds a file nor touches the
        // one stored meanwhile.
        QCOMPARE(ImportedFiles(), QStringList{"2027.xml"});
    }

    // A named pipe picked in the file dialog is refused at once; the window never waits on it.
    void aPipeIsRefusedWithoutWaiting() {
        if (!kHasNamedPipes) QSKIP("no named pipes here");
        QVERIFY(MakePipe("calendar.xml"));
        const QString path = QDir::current().absoluteFilePath("calendar.xml");
        auto dlg = Open();
        QVERIFY(dlg);
        MessageBoxRecorder boxes;
        // Opening a named pipe for reading normally blocks until someone opens it for writing. The
        // watch tells whether the program got into that wait, which would freeze the window.
        PipeWatch watch(path.toStdString());

        QCOMPARE(ImportFile(*dlg, path), 1);
        // Stopped before its result is read, so that it covers the import and nothing after it.
        watch.Stop();

        QVERIFY(!watch.Waited());
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text),
                 QStringLiteral("Не удалось загрузить производственный календарь из файла «%1».\n"
                                "Это не файл, а именованный канал: календарь читается только из "
                                "обычного файла.")
                     .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(CoveredYears(*dlg), QStringLiteral("Загружены годы: 2013–2026"));
    }

    void theMainWindowOpensPastAPipeAmongTheStoredYears() {
        QVERIFY(QDir().mkdir(kProductionCalendarFolderName));
        if (!kHasNamedPipes) QSKIP("no named pipes here");
        QVERIFY(MakePipe("pipe"));
        // The pipe sits behind a link with the name of an ordinary year's file, so its name does
        // not give it away.
        QVERIFY(QFile::link(QDir::current().absoluteFilePath("pipe"),
                            QStringLiteral("%1/2025.xml").arg(kProductionCalendarFolderName)));
        MessageBoxRecorder boxes;
        PipeWatch watch(QDir::current().absoluteFilePath("pipe").toStdString());
        auto window = OpenMainWindow();
        watch.Stop();
        QVERIFY(window);
        QVERIFY(!watch.Waited());
        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        // The window opens all the same, and one message tells the user that the calendar of 2025
        // is not taken into account.
        QVERIFY(QString::fromStdU16String(boxes.Shown()[0].text)
                    .contains(QStringLiteral("на 2025 год не учтён")));
    }

    // --- Removing an imported year -----------------------------------------------------

    void removingAYear_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("covered");
        QTest::addColumn<QStringList>("stored");
        const QString shippedBack = QStringLiteral(
            "Загруженный календарь на 2024 год удалён: вместо него действует встроенный.");
        const QString uncovered = QStringLiteral(
            "Загруженный календарь на 2027 год удалён: этот год больше не охвачен "
            "производственным календарём.");
        // The shipped 2024 takes the place of the removed one, so the years covered stay the same.
        // In the rows for 2027 nothing stands behind the imported year, and the range shrinks to
        // 2026.
        QTest::newRow("over a shipped year, ОК")
            << "2024" << true << shippedBack + u'\n' + kSavedOnOK << "Загружены годы: 2013–2027"
            << QStringList{"2027.xml"};
        QTest::newRow("a year of its own, ОК")
            << "2027" << true << uncovered + u'\n' + kSavedOnOK << "Загружены годы: 2013–2026"
            << QStringList{"2024.xml"};
        QTest::newRow("a year of its own, Отмена")
            << "2027" << false << uncovered + u'\n' + kSavedOnOK << "Загружены годы: 2013–2026"
            << QStringList{"2024.xml", "2027.xml"};
    }

    void removingAYear() {
        QFETCH(QString, year);
        QFETCH(bool, confirm);
        QFETCH(QStringList, stored);
        QFile other("other-2024.xml");
        QVERIFY(other.open(QIODevice::WriteOnly));
        // A calendar of 2024 with a single entry, different from the shipped one, so that the
        // check at the end can tell which of the two is in use.
        other.write("<calendar year=\"2024\"><days><day d=\"01.01\" t=\"1\"/></days></calendar>");
        other.close();
        // Both years are put on disk before the dialog opens, so it finds them as stored years and
        // not as pending imports.
        QVERIFY(ImportProductionCalendar({}, "other-2024.xml"));
        QVERIFY(ImportProductionCalendar({}, k2027.toStdString()));
        auto dlg = Open();
        QVERIFY(dlg);
        QVERIFY(Button(*dlg, kButtonRemoveYear)->isEnabled());
        MessageBoxRecorder boxes;

        // The extra parentheses keep the comma inside the braces from being taken for a separator
        // of the macro's arguments.
        QCOMPARE(RemoveYear(*dlg, year), (QStringList{"2024", "2027"}));

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QTEST(QString::fromStdU16String(boxes.Shown()[0].text), "report");
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::information);
        QTEST(CoveredYears(*dlg), "covered");
        QCOMPARE(ImportedFiles(), (QStringList{"2024.xml", "2027.xml"}));  // not before ОК
        // The year is no longer offered.
        QCOMPARE(RemoveYear(*dlg, QString()), QStringList{year == "2024" ? "2027" : "2024"});

        QTest::mouseClick(Button(*dlg, confirm ? kButtonOK : kButtonCancel), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QTEST(ImportedFiles(), "stored");
        const ProductionCalendarSettings settings = LoadProductionCalendar({});
        if (confirm && year == "2024") {
            // The loaded years begin with 2013, so 2024 is at index 11. After the removal it must
            // equal the shipped year again.
            QCOMPARE(settings.years[2024 - 2013], ShippedProductionYears()[2024 - 2013]);
        }
    }

    // Imported and removed again before "ОК": nothing is stored; removed and imported again:
    // the new import is.
    void importAndRemoveInOneVisit() {
        auto dlg = Open();
        QVERIFY(dlg);
        // With no imported year there is nothing to offer, so the button is off. It follows the
        // pending state: on after the import, off again after the removal.
        QVERIFY(!Button(*dlg, kButtonRemoveYear)->isEnabled());
        MessageBoxRecorder boxes;
        QCOMPARE(ImportFile(*dlg, k2027), 1);
        QVERIFY(Button(*dlg, kButtonRemoveYear)->isEnabled());
        QCOMPARE(RemoveYear(*dlg, "2027"), QStringList{"2027"});
        QVERIFY(!Button(*dlg, kButtonRemoveYear)->isEnabled());
        QCOMPARE(CoveredYears(*dlg), QStringLiteral("Загружены годы: 2013–2026"));
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        // Import and removal cancel each other out before "ОК", so no file may be left.
        QVERIFY(ImportedFiles().isEmpty());

        QVERIFY(ImportProductionCalendar({}, kCsv2024And2025.toStdString()));
        // The new dialog is opened before the assignment destroys the old one, which is already
        // closed, and it reads the two years stored just above.
        dlg = Open();
        QVERIFY(dlg);
        QCOMPARE(RemoveYear(*dlg, "2025"), (QStringList{"2024", "2025"}));
        QCOMPARE(ImportFile(*dlg, kCsv2024And2025), 1);
        // 2025 is offered again because the import brought it back. After 2024 is removed,
        // 2025.xml is the one file that may remain.
        QCOMPARE(RemoveYear(*dlg, "2024"), (QStringList{"2024", "2025"}));
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(ImportedFiles(), QStringList{"2025.xml"});
    }

#ifdef Q_OS_LINUX
    // Removing imported years is part of the one save of "ОК": when any file of it fails,
    // the removed years' files are back as they were, and so are calc.cfg and the switch,
    // replaced before the years go; in the first row 2024's file has gone aside too.
    void aFailedSaveKeepsTheRemovedYears_data() {
        QTest::addColumn<QString>("marked");  // marked unchangeable for the save
        QTest::addColumn<QString>("file");    // named in the failure
        QTest::addColumn<bool>("readOnlyWithoutMarks");  // for a user who may not mark it
        // Removal goes from 2024 to 2027, so 2024 is already out of the way when 2027 refuses and
        // has to be brought back. Without marks this row is skipped: on Linux removing a file
        // needs write access to its folder, so a read-only file would not stop it.
        QTest::newRow("a removed year that may not go")
            << "production-calendar/2027.xml" << "production-calendar/2027.xml" << false;
        // A folder closed to changes stops the removal at the first year, 2024. Closing it with
        // ordinary permissions has the same effect for anyone but root, so this row can run
        // without the mark.
        QTest::newRow("a folder of years that may not change")
            << "production-calendar" << "production-calendar/2024.xml" << true;
    }

    void aFailedSaveKeepsTheRemovedYears() {
        QFETCH(QString, marked);
        QFETCH(QString, file);
        QFETCH(bool, readOnlyWithoutMarks);
        QFile other("other-2024.xml");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("<calendar year=\"2024\"><days><day d=\"01.01\" t=\"1\"/></days></calendar>");
        other.close();
        QVERIFY(ImportProductionCalendar({}, "other-2024.xml"));
        QVERIFY(ImportProductionCalendar({}, k2027.toStdString()));
        // Creates the switch file, so there is something to be replaced and then restored.
        QVERIFY(!SaveProductionCalendarSwitch({}, true));
        const QByteArray settingsBefore = FileBytes();
        const QByteArray switchBefore = BytesOf(kProductionCalendarSwitchFileName);
        const QString years = QString::fromUtf8(kProductionCalendarFolderName);
        const QByteArray year2024 = BytesOf(years + "/2024.xml");
        const QByteArray year2027 = BytesOf(years + "/2027.xml");
        const QStringList folderBefore = FolderContents();
        // System entries are listed too, so that whatever a failed save might leave beside the
        // years shows up.
        const auto yearsFolder = [&] {
            return QDir(years).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                         QDir::System);
        };
        auto dlg = Open();
        QVERIFY(dlg);
        MessageBoxRecorder boxes;
        QCOMPARE(RemoveYear(*dlg, "2024"), (QStringList{"2024", "2027"}));
        QCOMPARE(RemoveYear(*dlg, "2027"), QStringList{"2027"});
        // This and the next click make calc.cfg and the switch part of the save, so the test
        // covers bringing back all kinds of files and not only the years.
        QTest::mouseClick(dlg->ControlAs<QCheckBox>(kCheckIncludeDaysOff), Qt::LeftButton);
        QTest::mouseClick(ProductionCalendarBox(*dlg), Qt::LeftButton);
        QString reason = QStringLiteral("система запрещает изменение (файл или папка защищены от "
                                        "изменений)");
        {
            const std::string path = marked.toStdString();
            FileMark mark(std::filesystem::current_path() / path, FileMark::kUnchangeable);
            // Root is stopped only by the mark; anyone else by a folder closed to writing.
            const bool readOnly = !mark.IsActive() && readOnlyWithoutMarks && geteuid() != 0 &&
                                  chmod(path.c_str(), 0555) == 0;
            // Neither way of blocking the change worked, so there is no failure to test. The skip
            // carries the reason why the mark was refused.
            if (!mark.IsActive() && !readOnly) QSKIP(mark.Refusal().c_str());
            if (readOnly) reason = QStringLiteral("нет прав на запись");
            QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
            // The folder is opened again for the second "ОК" and so that its contents can be
            // deleted at the end.
            if (readOnly) chmod(path.c_str(), 0755);
        }

        QVERIFY(dlg->isVisible());
        // False means that each file has its old contents back, so the caller need not read them
        // again.
        QVERIFY(!dlg->FilesChanged());
        QCOMPARE(boxes.Shown().size(), std::size_t{3});  // the two removals', then the failure
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[2].text),
                 kSaveFailed + QStringLiteral("\nФайл «%1» не удалён: %2.\nНастройки остались "
                                              "прежними.")
                                   .arg(AbsolutePath(file), reason));
        QCOMPARE(boxes.Shown()[2].icon, platform::MessageIcon::warning);
        QCOMPARE(FileBytes(), settingsBefore);
        QCOMPARE(BytesOf(kProductionCalendarSwitchFileName), switchBefore);
        QCOMPARE(BytesOf(years + "/2024.xml"), year2024);
        QCOMPARE(BytesOf(years + "/2027.xml"), year2027);
        QCOMPARE(yearsFolder(), (QStringList{"2024.xml", "2027.xml"}));  // nothing left aside
        QCOMPARE(FolderContents(), folderBefore);

        // Once the folder lets them go, the same "ОК" removes both, and nothing stays aside.
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(yearsFolder().isEmpty());
        const ProductionCalendarSettings settings = LoadProductionCalendar({});
        QVERIFY(settings.imported.empty());
        // The box had been clicked off before the failed attempt. That edit outlived the failure
        // and is stored with the second "ОК".
        QVERIFY(!settings.enabled);
    }
#endif

    // A switch file that could not be read is written anew on "ОК", though the box was not
    // touched: the calendar then stays as the user saw it.
    void aDamagedSwitchIsWrittenAnewOnOK() {
        QFile junk(kProductionCalendarSwitchFileName);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The stored values are 0 and 1, so this line cannot be understood. The dialog then shows
        // the calendar as on.
        junk.write("enabled=yes\n");
        junk.close();
        auto dlg = Open();
        QVERIFY(dlg);
        QVERIFY(ProductionCalendarBox(*dlg)->isChecked());
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        std::vector<std::u16string> problems;
        const ProductionCalendarSettings settings = LoadProductionCalendar({}, problems);
        // Loading reports no problem any more, which shows that the damaged file was replaced and
        // not just ignored.
        QVERIFY(problems.empty());
        QVERIFY(settings.enabled);
        QVERIFY(!settings.switchDamaged);
    }

    void theSwitchIsStoredOnOKWhenItChanged_data() {
        QTest::addColumn<bool>("storedOff");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QByteArray>("stored");  // the switch file afterwards; empty: none
        const QByteArray off = "enabled=0\n";
        const QByteArray on = "enabled=1\n";
        QTest::newRow("turned off") << false << true << true << off;
        QTest::newRow("turned off, Отмена") << false << true << false << QByteArray();
        // Without a file the calendar is on. Nothing was changed, so "ОК" has no reason to create
        // one.
        QTest::newRow("left on") << false << false << true << QByteArray();
        QTest::newRow("turned on again") << true << true << true << on;
        QTest::newRow("left off") << true << false << true << off;
    }

    void theSwitchIsStoredOnOKWhenItChanged() {
        QFETCH(bool, storedOff);
        QFETCH(bool, click);
        QFETCH(bool, confirm);
        QFETCH(QByteArray, stored);
        if (storedOff) QVERIFY(!SaveProductionCalendarSwitch({}, false));
        auto dlg = Open();
        QVERIFY(dlg);
        if (click) QTest::mouseClick(ProductionCalendarBox(*dlg), Qt::LeftButton);
        QTest::mouseClick(Button(*dlg, confirm ? kButtonOK : kButtonCancel), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());

        QFile file(kProductionCalendarSwitchFileName);
        // Drops the first line and compares the rest. A file with some first line and then
        // "enabled=0" splits into three parts, the last one empty, and joining the last two gives
        // "enabled=0" with its line break. A missing file gives an empty array.
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll().split('\n').mid(1).join('\n') : QByteArray(),
                 stored);
    }

    // A folder that takes no new files: the same message as for calc.cfg, naming the file
    // and why, and the dialog stays open with its edits until the cause is gone. Nothing
    // of the save is kept: calc.cfg (whose holidays the save would date anew) and the
    // switch are as they were.
    void aFolderClosedToTheCalendarKeepsTheDialogOpen() {
        auto dlg = Open();
        QVERIFY(dlg);
        {
            // Takes the report of the import, so that the recorder made later counts the failure
            // alone.
            MessageBoxRecorder importReport;
            QCOMPARE(ImportFile(*dlg, k2027), 1);
        }
        QTest::mouseClick(ProductionCalendarBox(*dlg), Qt::LeftButton);
        // An ordinary file with the folder's name makes it impossible to create the folder or
        // anything in it.
        QFile blocker(kProductionCalendarFolderName);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QByteArray before = FileBytes();
        MessageBoxRecorder boxes;

        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);

        QCOMPARE(boxes.Shown().size(), std::size_t{1});
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[0].text),
                 SaveFailedBecause(AbsolutePath("production-calendar/2027.xml"),
                                   "часть пути — файл, а не папка"));
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::warning);
        QVERIFY(dlg->isVisible());
        QCOMPARE(CoveredYears(*dlg), QStringLiteral("Загружены годы: 2013–2027"));
        QCOMPARE(FileBytes(), before);
        // Only the settings file and the blocking file are there: no switch file was created, and
        // no temporary file was left.
        QCOMPARE(FolderContents(), (QStringList{kSettingsFileName, kProductionCalendarFolderName}));

        QVERIFY(QFile::remove(kProductionCalendarFolderName));
        // The edits survived the failure, so the second press stores the imported year and the
        // switch without any further input.
        QTest::mouseClick(Button(*dlg, kButtonOK), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(ImportedFiles(), QStringList{"2027.xml"});
        QVERIFY(!LoadProductionCalendar({}).enabled);
    }

    // Days off counted, an imported year and the switch turned off, saved together into a
    // folder that refuses a calendar file: nothing of it is kept, the message names the
    // file and the system's reason, and after "Отмена" the main window and lomaris-plan
    // both go on with the old settings. 15 February 2027 + 6 days ends on 22 February with
    // weekends not counted, on 20 February with them.
    void aFailedSaveKeepsEveryFileAsItWas_data() {
        QTest::addColumn<CalendarFault>("fault");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QString year = QStringLiteral("production-calendar/2027.xml");
        const QString switchFile = QString::fromLatin1(kProductionCalendarSwitchFileName);
        const QString protectedText =
            QStringLiteral("система запрещает изменение (файл или папка защищены от изменений)");
        QTest::newRow("a file in the folder's place")
            << CalendarFault::folderIsAFile << year << QStringLiteral("часть пути — файл, а не папка");
#ifdef Q_OS_LINUX
        QTest::newRow("an unchangeable folder") << CalendarFault::folderUnchangeable << year << protectedText;
        QTest::newRow("an unchangeable switch") << CalendarFault::switchUnchangeable << switchFile << protectedText;
        QTest::newRow("a switch that cannot be replaced")
            << CalendarFault::switchAppendOnly << switchFile << protectedText;
        QTest::newRow("a year larger than may be written")
            << CalendarFault::yearDoesNotFit << year
            << QStringLiteral("файл больше, чем система разрешает записать");
#endif
    }

    void aFailedSaveKeepsEveryFileAsItWas() {
        QFETCH(CalendarFault, fault);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        // A switch file and a folder of years must exist beforehand, as some of the faults put
        // their mark on them.
        QVERIFY(!SaveProductionCalendarSwitch({}, true));
        QVERIFY(QDir::current().mkdir(kProductionCalendarFolderName));
        auto window = OpenMainWindow();
        QVERIFY(window);
        window->findChild<platform::DateTimePicker*>(QString::number(kPickFrom))
            ->setDate(QDate(2027, 2, 15));
        auto* days = window->findChild<QLineEdit*>(QString::number(kEditDays));
        // Selects the old number so that the typed 6 replaces it.
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("6"));
        auto* lastDay = window->findChild<platform::DateTimePicker*>(QString::number(kPickTo));
        // 15 February 2027 is a Monday: five days up to Friday, then the weekend is passed over
        // and Monday the 22nd is the sixth. The tool must agree before the failure, or its answer
        // afterwards would prove nothing.
        QCOMPARE(lastDay->date(), QDate(2027, 2, 22));
        QCOMPARE(PlannedLastDay("2027-02-15", 6), QStringLiteral("2027-02-22"));

        const QByteArray settingsBefore = FileBytes();
        const QByteArray switchBefore = BytesOf(kProductionCalendarSwitchFileName);
        const QStringList folderBefore = FolderContents();
        window->reads = 0;
        MessageBoxRecorder boxes;
        bool openAfterFailure = false;
        QStringList yearsAfterFailure;
        // QSKIP inside the callback would leave only the callback, so the reason is carried out
        // and the test is skipped after WhileModal.
        QString skipped;

        WhileModal([&] { QTest::mouseClick(Button(*window, kButtonSettings), Qt::LeftButton); },
                   [&](QWidget* modal) {
            auto* options = qobject_cast<COptionsDlg*>(modal);
            QVERIFY(options);
            QTest::mouseClick(options->ControlAs<QCheckBox>(kCheckIncludeDaysOff), Qt::LeftButton);
            QCOMPARE(ImportFile(*options, k2027), 1);
            QTest::mouseClick(ProductionCalendarBox(*options), Qt::LeftButton);
            const auto pressOK = [&] { QTest::mouseClick(Button(*options, kButtonOK), Qt::LeftButton); };
#ifdef Q_OS_LINUX
            const std::filesystem::path folder = std::filesystem::current_path();
            // Held by a pointer so that the mark outlives the branch that sets it and can be
            // lifted explicitly after the save.
            std::unique_ptr<FileMark> mark;
            if (fault == CalendarFault::folderUnchangeable) {
                mark = std::make_unique<FileMark>(folder / kProductionCalendarFolderName, FileMark::kUnchangeable);
            } else if (fault == CalendarFault::switchUnchangeable) {
                mark = std::make_unique<FileMark>(folder / kProductionCalendarSwitchFileName, FileMark::kUnchangeable);
            } else if (fault == CalendarFault::switchAppendOnly) {
                mark = std::make_unique<FileMark>(folder / kProductionCalendarSwitchFileName, FileMark::kAppendOnly);
            }
            if (mark && !mark->IsActive()) {
                skipped = QString::fromStdString(mark->Refusal());
                // The dialog has to be closed here, since the normal end of the callback is not
                // reached.
                QTest::mouseClick(Button(*options, kButtonCancel), Qt::LeftButton);
                return;
            }
            if (fault == CalendarFault::yearDoesNotFit) {
                // The bytes the store would write for this year, so the limit below follows the
                // real size of the file.
                const auto yearFiles = ProductionYearFiles({}, ReadProductionCalendarFile(k2027.toStdString()));
                const qsizetype yearSize = yearFiles.at(0).bytes.size();
                // calc.cfg and the switch fit, with their old contents kept beside them.
                QVERIFY(yearSize > settingsBefore.size() + 1);
                // One byte less than the year's file needs. By the check above the old calc.cfg
                // still fits, so the year's file is the one that fails. The limit ends with this
                // block.
                FileSizeLimit limit(static_cast<rlim_t>(yearSize - 1));
                QVERIFY(limit.IsActive());
                pressOK();
            } else
#endif
            {
                if (fault == CalendarFault::folderIsAFile) {
                    // The empty folder makes way for a file of the same name. The file object is
                    // closed at the end of this inner block, before "ОК" is pressed.
                    QVERIFY(QDir::current().rmdir(kProductionCalendarFolderName));
                    QFile blocker(kProductionCalendarFolderName);
                    QVERIFY(blocker.open(QIODevice::WriteOnly));
                }
                pressOK();
            }
#ifdef Q_OS_LINUX
            // Lifted before the test ends, as marked files could not be deleted with the scratch
            // folder.
            if (mark) mark->Lift();
#endif
            openAfterFailure = options->isVisible();
            yearsAfterFailure = ImportedFiles();
            QTest::mouseClick(Button(*options, kButtonCancel), Qt::LeftButton);
        });
        if (!skipped.isEmpty()) QSKIP(qPrintable(skipped));

        // The import's own report first, then the failure, and nothing else.
        QCOMPARE(boxes.Shown().size(), std::size_t{2});
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::information);
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[1].text),
                 SaveFailedBecause(AbsolutePath(file), qPrintable(reason)));
        QCOMPARE(boxes.Shown()[1].icon, platform::MessageIcon::warning);
        QVERIFY(openAfterFailure);
        QCOMPARE(FileBytes(), settingsBefore);
        QCOMPARE(BytesOf(kProductionCalendarSwitchFileName), switchBefore);
        QCOMPARE(yearsAfterFailure, QStringList{});
        // The blocking file is the test's own and is removed here. For the other faults the
        // listing must be the same as before the save.
        if (fault == CalendarFault::folderIsAFile) QVERIFY(QFile::remove(kProductionCalendarFolderName));
        else QCOMPARE(FolderContents(), folderBefore);  // no new file left beside the old ones

        // The files are as they were, so the main window has nothing to read again and keeps its
        // dates.
        QCOMPARE(window->reads, 0);
        QCOMPARE(lastDay->date(), QDate(2027, 2, 22));
        QCOMPARE(PlannedLastDay("2027-02-15", 6), QStringLiteral("2027-02-22"));
    }

#ifdef Q_OS_LINUX
    // Should a file not get its old contents back after a failed save, the files are no
    // longer what the main window read: it reads them again however the dialog ends. Here
    // calc.cfg is rewritten in place (its folder takes no new file), the year's file then
    // refuses to be replaced, and the old calc.cfg, longer than the new one, no longer fits
    // under the size limit the new files fit under.
    void aFileLeftChangedMakesTheMainWindowReadAgain() {
        // The zeros follow the complete plaintext and make the old file 328 + 10000 = 10328 bytes
        // long, far more than the settings need when saved again.
        QVERIFY(WritePlain(StandardFile() + QByteArray(10000, '\0')));
        // The year's file has to exist, so that saving must replace it and can be refused.
        QVERIFY(ImportProductionCalendar({}, k2027.toStdString()));
        const auto yearFiles = ProductionYearFiles({}, ReadProductionCalendarFile(k2027.toStdString()));
        const auto limit = static_cast<rlim_t>(yearFiles.at(0).bytes.size() + 100);
        // The limit lies between the new files and the old calc.cfg. Were it larger, the old
        // contents could be put back and the case under test would not arise.
        QVERIFY(limit < static_cast<rlim_t>(FileBytes().size()));
        auto window = OpenMainWindow();
        QVERIFY(window);
        const QString notes = Notes(*window);
        window->reads = 0;
        MessageBoxRecorder boxes;
        QString skipped;

        WhileModal([&] { QTest::mouseClick(Button(*window, kButtonSettings), Qt::LeftButton); },
                   [&](QWidget* modal) {
            auto* options = qobject_cast<COptionsDlg*>(modal);
            QVERIFY(options);
            QCOMPARE(ImportFile(*options, k2027), 1);
            const std::filesystem::path folder = std::filesystem::current_path();
            FileMark noNewFiles(folder, FileMark::kUnchangeable);
            // An append-only file cannot be replaced or cut. calc.cfg is written first, so it has
            // already changed when this file refuses.
            FileMark appendOnly(folder / kProductionCalendarFolderName / "2027.xml", FileMark::kAppendOnly);
            if (!noNewFiles.IsActive() || !appendOnly.IsActive()) {
                skipped = QString::fromStdString(noNewFiles.Refusal());
            } else {
                // In force during the save only. It lets the new contents through and stops the
                // return of the old ones.
                FileSizeLimit sizeLimit(limit);
                QVERIFY(sizeLimit.IsActive());
                QTest::mouseClick(Button(*options, kButtonOK), Qt::LeftButton);
                // True although the save failed: calc.cfg did not get its old contents back, and
                // the main window has to learn of it.
                QVERIFY(options->FilesChanged());
            }
            // The marks go before the dialog is closed, as the scratch folder could not be removed
            // with them.
            appendOnly.Lift();
            noNewFiles.Lift();
            QVERIFY(options->isVisible());
            QTest::mouseClick(Button(*options, kButtonCancel), Qt::LeftButton);
        });
        if (!skipped.isEmpty()) QSKIP(qPrintable(skipped));

        // The import's own report first, then the failure.
        QCOMPARE(boxes.Shown().size(), std::size_t{2});
        QCOMPARE(boxes.Shown()[0].icon, platform::MessageIcon::information);
        QCOMPARE(QString::fromStdU16String(boxes.Shown()[1].text),
                 kSaveFailed + QStringLiteral("\nФайл «%1» не записан: система запрещает изменение "
                                              "(файл или папка защищены от изменений).\nПрежнее "
                                              "содержимое не удалось вернуть файлам «%2»: "
                                              "настройки сохранены не полностью.")
                                   .arg(AbsolutePath("production-calendar/2027.xml"),
                                        AbsolutePath(kSettingsFileName)));
        // The dialog was left with "Отмена", which normally causes no read. The one read here
        // comes from the changed file.
        QCOMPARE(window->reads, 1);
    }
#endif

    // The leave that runs into 2027 follows the imported year once "ОК" is pressed: the
    // working Saturday 24 April counts, 30 April and 3 May are days off.
    void theMainWindowFollowsAnImportedYear_data() {
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("switchOff");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<QDate>("firstWorkDay");
        // Without the import, 28 working days from Monday 19 April are counted by weekdays alone:
        // five full weeks up to 21 May give 25, and 24 to 26 May the other three. With the import
        // the leave ends two days later.
        QTest::newRow("imported") << true << false << QDate(2027, 5, 28) << QDate(2027, 5, 31);
        // The imported year is stored but the calendar is off, so the result must equal that of
        // the row without an import.
        QTest::newRow("imported, calendar off")
            << true << true << QDate(2027, 5, 26) << QDate(2027, 5, 27);
        QTest::newRow("nothing imported") << false << false << QDate(2027, 5, 26) << QDate(2027, 5, 27);
    }

    void theMainWindowFollowsAnImportedYear() {
        QFETCH(bool, import);
        QFETCH(bool, switchOff);
        auto window = OpenMainWindow();
        QVERIFY(window);
        window->findChild<platform::DateTimePicker*>(QString::number(kPickFrom))
            ->setDate(QDate(2027, 4, 19));
        // The starting point before any import, the same last day that the row "nothing imported"
        // expects to keep.
        QCOMPARE(window->findChild<platform::DateTimePicker*>(QString::number(kPickTo))->date(),
                 QDate(2027, 5, 26));

        WhileModal([&] { QTest::mouseClick(Button(*window, kButtonSettings), Qt::LeftButton); },
                   [&](QWidget* modal) {
                       auto* options = qobject_cast<COptionsDlg*>(modal);
                       QVERIFY(options);
                       // Takes the report of the import while the dialog is open, so that no
                       // message box stands in the way of the clicks that follow.
                       MessageBoxRecorder importReport;
                       if (import) QCOMPARE(ImportFile(*options, k2027), 1);
                       if (switchOff) {
                           QTest::mouseClick(ProductionCalendarBox(*options), Qt::LeftButton);
                       }
                       QTest::mouseClick(Button(*options, kButtonOK), Qt::LeftButton);
                       QVERIFY(!options->isVisible());
                   });

        // The first day stays, and the reload moves the end of the leave and the return to work.
        QCOMPARE(window->findChild<platform::DateTimePicker*>(QString::number(kPickFrom))->date(),
                 QDate(2027, 4, 19));
        QTEST(window->findChild<platform::DateTimePicker*>(QString::number(kPickTo))->date(),
              "lastDay");
        QTEST(window->findChild<platform::DateTimePicker*>(QString::number(kPickFirstWorkDay))
                  ->date(),
              "firstWorkDay");
    }
};

// Provides the program's entry point for this class. As the class is declared in a .cpp file, the
// generated .moc file is included after it; the slots could not be found and run otherwise.
LOMARIS_WIDGET_TEST_MAIN(OptionsDlgTest)
#include "options_dlg_test.moc"
