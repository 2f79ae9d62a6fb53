// The schedule's printout read back by a PDF reader of another make (poppler's pdftotext
// and pdfinfo): the form's words and the table's rows in Russian, landscape A4, the table's
// headings on every page of the table, then the year's picture; and written whole or not at
// all.
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "formats/settings_file.h"
#include "platform/local_services.h"

#include "schedule/schedule_pdf.h"
#include "schedule_test_support.h"
#include "tests/file_faults.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// Spaces as pdftotext lays them out do not matter; words do.
QString Squeezed(QString text) {
    return text.simplified();
}

}  // namespace

class SchedulePdfTest : public QObject {
    Q_OBJECT

private slots:
    void formAndRowsInRussian() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("график.pdf"));
        const auto schedule = DepartmentYear();
        QVERIFY(!WriteSchedulePdf(*schedule, PathOf(file)));
        if (const QByteArray keep = qgetenv("LOMARIS_KEEP_PDF"); !keep.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(keep));

        QCOMPARE(PdfPageSize(file), QStringLiteral("842 x 595 pts (A4)"));
        const QString first = Squeezed(PdfText(file, 1));
        for (const char* words :
             {"Унифицированная форма № Т-7", "Форма по ОКУД", "0301020", "по ОКПО",
              "(наименование организации)", "УТВЕРЖДАЮ", "ГРАФИК ОТПУСКОВ", "Номер документа",
              "Дата составления", "на 2026 год", "Мнение выборного профсоюзного органа", "ОТПУСК",
              "ПЕРЕНЕСЕНИЕ ОТПУСКА", "Табельный", "Примечание"}) {
            QVERIFY2(first.contains(QString::fromUtf8(words)), words);
        }
        const QString all = Squeezed(PdfText(file));
        // Each part a row: department, position, name, number, days and the planned date.
        for (const char* row : {"Бухгалтерия Бухгалтер Иванова Анна Петровна 101 14 06.07.2026",
                                "Склад Кладовщик Смирнов Игорь Викторович 201 7 17.08.2026"}) {
            QVERIFY2(all.contains(QString::fromUtf8(row)), row);
        }
        QVERIFY(first.contains(QStringLiteral("по 19.07.2026, на работу")));  // the note, wrapped
        QVERIFY(all.contains(QStringLiteral("Руководитель кадровой службы")));
        QVERIFY(all.contains(QStringLiteral("График отпусков на 2026 год по дням")));
        QVERIFY(all.contains(QStringLiteral("Январь")));
        QVERIFY(all.contains(QStringLiteral("Декабрь")));
    }

    // Four hundred people: the table runs over many pages, each with the headings; the
    // picture follows with the names of every row.
    void headingsOnEveryPage() {
        std::vector<PartRow> rows;
        for (int i = 0; i < 400; ++i) {
            const std::string number = std::to_string(1000 + i);
            rows.push_back({"Цех № " + std::to_string(i / 50 + 1), "Сотрудник " + number, number,
                            2026, 1 + i % 12, 10, 14, "Токарь"});
        }
        const auto schedule = PlanRows(rows);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("many.pdf"));
        QVERIFY(!WriteSchedulePdf(*schedule, PathOf(file)));

        const int pages = PdfPages(file);
        QVERIFY(pages > 10);
        int tablePages = 0, picturePages = 0;
        QSet<QString> named;
        for (int page = 1; page <= pages; ++page) {
            const QString text = Squeezed(PdfText(file, page));
            QVERIFY2(text.contains(QStringLiteral("Лист %1 из %2").arg(page).arg(pages)),
                     qPrintable(QString::number(page)));
            if (text.contains(QStringLiteral("по дням"))) {
                ++picturePages;
                QVERIFY(text.contains(QStringLiteral("Июль")));
                // A department carried over from the page before has its heading here too.
                if (picturePages > 1)
                    QVERIFY2(text.contains(QStringLiteral("(продолжение)")),
                             qPrintable(QString::number(page)));
            } else {
                ++tablePages;
                QVERIFY2(text.contains(QStringLiteral("Табельный")) &&
                             text.contains(QStringLiteral("запланированная")),
                         qPrintable(QString::number(page)));
                QCOMPARE(picturePages, 0);  // the picture comes after the whole table
            }
            for (const QString& word : text.split(QLatin1Char(' ')))
                if (word.toInt() >= 1000 && word.toInt() < 1400) named.insert(word);
        }
        QVERIFY(tablePages > 1);
        QVERIFY(picturePages > 1);
        QCOMPARE(named.size(), 400);
    }

    // Personnel numbers of any length print whole, in the table and beside the names in the
    // picture, where namesakes are told apart by them.
    void longNumbersAndNamesakes() {
        const std::vector<std::string> numbers = {"0000-00012",  "00000000000",     "00000000001",
                                                  "00000000002", "00000000003",     "00000000004",
                                                  "00000000005", "ЗУП-000000123456"};
        std::vector<PartRow> rows;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            rows.push_back({"Склад", "Смирнов Игорь Викторович", numbers[i], 2026,
                            static_cast<int>(1 + i), 10, 14, "Кладовщик"});
        const auto schedule = PlanRows(rows);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("numbers.pdf"));
        QVERIFY(!WriteSchedulePdf(*schedule, PathOf(file)));
        const int pages = PdfPages(file);
        QCOMPARE(pages, 2);
        for (int page = 1; page <= pages; ++page) {
            // In reading order: a cell's text in a smaller type is not always placed in a
            // layout's column.
            QProcess reader;
            reader.start(QStringLiteral("pdftotext"),
                         {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                          QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                          QString::number(page), file, QStringLiteral("-")});
            QVERIFY(reader.waitForFinished(60000));
            const QString text = QString::fromUtf8(reader.readAllStandardOutput());
            for (const std::string& number : numbers) {
                const QString whole = QString::fromStdString(number);
                QVERIFY2(text.count(whole) == 1,
                         qPrintable(whole + QStringLiteral(" on page ") + QString::number(page)));
            }
        }
    }

    // The program itself, with no display at all: the files written from the table given,
    // the findings printed, no window opened.
    void programWritesWithoutADisplay() {
        QTemporaryDir dir;
        SettingsData settings;
        for (std::uint32_t weekday = 1; weekday <= 7; ++weekday)
            settings.weekdays.push_back(
                {weekday, static_cast<std::uint8_t>(weekday == 1 || weekday == 7)});
        settings.bIncludeDaysOff = 1;
        QVERIFY(WriteSettingsFile(PathOf(dir.filePath(QString::fromLatin1(kSettingsFileName))),
                                  settings));
        QFile table(dir.filePath(QStringLiteral("план.csv")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(QStringLiteral("department,position,person,personnel_number,first_day,days\n"
                                   "Склад,Кладовщик,Смирнов Игорь Викторович,201,2026-06-01,10\n"
                                   "Склад,Кладовщик,Смирнов Игорь Викторович,201,2026-08-17,10\n"
                                   "Склад,Кладовщик,Смирнов Игорь Викторович,201,2026-11-09,8\n")
                        .toUtf8());
        table.close();

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Nor a desktop session's runtime folder, as in a scheduled job.
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
            environment.remove(QString::fromLatin1(name));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.start(
            QStringLiteral(LOMARIS_SCHEDULE_PROGRAM),
            {QStringLiteral("план.csv"), QStringLiteral("--pdf"), QStringLiteral("график.pdf"),
             QStringLiteral("--xlsx"), QStringLiteral("график.xlsx")});
        QVERIFY(program.waitForFinished(120000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(out + err));  // written, with a finding
        QVERIFY2(out.contains(QStringLiteral("Смирнов Игорь Викторович")), qPrintable(out));
        QVERIFY2(!err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(err));
        const QString text = Squeezed(PdfText(dir.filePath(QStringLiteral("график.pdf"))));
        QVERIFY2(text.contains(
                     QStringLiteral("Склад Кладовщик Смирнов Игорь Викторович 201 10 01.06.2026")),
                 qPrintable(text));
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("график.xlsx"))).startsWith("PK"));
    }

    // A file that cannot be written whole stays as it was.
    void failureKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("old.pdf"));
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();

        const auto schedule = DepartmentYear();
        std::optional<WriteFailure> failure;
        {
            FileSizeLimit limit(4096);
            QVERIFY(limit.IsActive());
            failure = WriteSchedulePdf(*schedule, PathOf(file));
        }
        QVERIFY(failure);
        QVERIFY(failure->systemError == EFBIG);
        QCOMPARE(ReadAll(file), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    platform::UseSystemLocalServices();
    SchedulePdfTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "schedule_pdf_test.moc"
