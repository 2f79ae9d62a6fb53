// The workbook writer as other programs read what it writes: Python's zipfile for the zip
// (each member whole, its CRC and sizes right, in the 32-bit fields and in the 64-bit
// form), python3-openpyxl for cells, dates and the sheets' panes and print setup,
// LibreOffice Calc for texts as a user's spreadsheet shows them.
#include "formats/xlsx_stream.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc_conversion.h"
#include "formats/csv_stream.h"

namespace {

// Runs the installed Python with these arguments and returns what it printed. The checks do not
// stop the test, since a function that returns a value cannot use ASSERT. After a failure the
// caller gets whatever output there was, and empty output parses to an empty JSON object, on which
// the callers' own size checks fail.
QByteArray RunPython(const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral(LOMARIS_DEBIAN_PYTHON), arguments);
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

// Each member of the zip as Python reads it: name, size and SHA-256 of its bytes, and the
// first member whose CRC fails (none for a whole file).
constexpr char kReadZip[] = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as package:
    members = [[i.filename, i.file_size, hashlib.sha256(package.read(i)).hexdigest()]
               for i in package.infolist()]
    print(json.dumps({"damaged": package.testzip(), "members": members}))
)";

struct Member {
    std::string name;
    std::string bytes;
};

// Text that deflates as a sheet's XML does, with bytes of every value in it.
std::string SheetLikeBytes(std::size_t size) {
    std::string bytes;
    // Whole rows are added until there are at least `size` bytes and the surplus is then cut off,
    // perhaps inside a tag. That does no harm, as the text is compared as bytes and never parsed.
    // The same size gives the same bytes on every call.
    for (unsigned i = 0; bytes.size() < size; ++i) {
        bytes += "<row r=\"" + std::to_string(i) + "\"><c r=\"A" + std::to_string(i) + "\">";
        // The product wraps at 32 bits and its top byte is taken, so neighbouring rows get unlike
        // bytes: row 0 gives 0x00, row 1 gives 0x9E, row 2 gives 0x3C. The zero bytes also show
        // that nothing treats a member as a C string.
        bytes.push_back(static_cast<char>(i * 2654435761u >> 24));
        bytes += "</c></row>";
    }
    bytes.resize(size);
    return bytes;
}

// Writes the members in order into one zip. `zip64From` is handed on to the stream and decides
// between the short and the long form. The file is closed when the function returns, so a reader
// started afterwards finds all of it on disk.
void WriteZip(const QString& file, const std::vector<Member>& members, std::uint64_t zip64From) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    xlsx::ZipStream zip(out, Z_BEST_SPEED, zip64From);
    for (const Member& member : members) {
        zip.Begin(member.name);
        // In pieces of several sizes, given both ways.
        std::size_t at = 0;
        // The pieces grow as 1, 10, 73, 514, 3601 and so on. Odd and even sizes alternate, so
        // Write and Take are called in turn within one member. The 8 bytes of "<Types/>" go as 1
        // by Write and 7 by Take; an empty member skips the loop and is just begun and ended.
        for (std::size_t piece = 1; at < member.bytes.size(); piece = piece * 7 + 3) {
            std::string part = member.bytes.substr(at, piece);
            // Counted before the piece is handed over: Take leaves `part` empty, and adding its
            // size afterwards would leave `at` where it was and send the same bytes again.
            at += part.size();
            if (piece % 2 == 0) {
                zip.Take(part);
                EXPECT_TRUE(part.empty());
            } else {
                zip.Write(part);
            }
        }
        zip.End();
    }
    EXPECT_TRUE(zip.Finish());
}

TEST(ZipStream, AZipReaderTakesEveryMemberWholeInTheShortAndTheLongForm) {
    const std::vector<Member> members = {
        {"[Content_Types].xml", "<Types/>"},
        {"empty", ""},
        {"xl/worksheets/sheet1.xml", SheetLikeBytes(3 << 20)},  // many times deflate's buffer
        {"docProps/app.xml", SheetLikeBytes(1000)},
    };
    struct Case {
        const char* name;
        // The threshold for the long form. With 0 even a member of a few bytes gets it, so the
        // 64-bit fields are tested without writing gigabytes.
        std::uint64_t zip64From;
        bool long64;
    };
    for (const Case& c : {Case{"the 32-bit fields", 0xFFFFFFFF, false},
                          Case{"every size and offset in 64 bits", 0, true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("members.zip"));
        WriteZip(file, members, c.zip64From);

        const QJsonObject read =
            QJsonDocument::fromJson(
                RunPython({QStringLiteral("-c"), QString::fromLatin1(kReadZip), file}))
                .object();
        // testzip gives None when no CRC fails, which arrives as a JSON null. If the script failed
        // and printed nothing, the key is absent; that value is undefined, not null, so the check
        // fails then too.
        EXPECT_TRUE(read[QStringLiteral("damaged")].isNull())
            << read[QStringLiteral("damaged")].toString().toStdString();
        const QJsonArray found = read[QStringLiteral("members")].toArray();
        // Must hold before the loop indexes both lists together. Python lists the members in the
        // order of the zip's directory, so comparing by index checks their order as well.
        ASSERT_EQ(found.size(), static_cast<qsizetype>(members.size()));
        for (std::size_t i = 0; i < members.size(); ++i) {
            const QJsonArray member = found[static_cast<qsizetype>(i)].toArray();
            SCOPED_TRACE(members[i].name);
            EXPECT_EQ(member[0].toString().toStdString(), members[i].name);
            EXPECT_EQ(member[1].toInteger(), static_cast<qint64>(members[i].bytes.size()));
            // Hashes are compared because the members hold bytes that JSON text could not carry
            // unchanged. Both sides write the digest in lower-case hex.
            EXPECT_EQ(member[2].toString().toLatin1(),
                      QCryptographicHash::hash(QByteArray::fromStdString(members[i].bytes),
                                               QCryptographicHash::Sha256)
                          .toHex());
        }
        // The end of the directory in its 64-bit form only where asked for.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // These four bytes are the signature of the zip64 end of central directory record. The
        // length is given so that the array is made of exactly those bytes.
        EXPECT_EQ(written.readAll().contains(QByteArray("PK\x06\x06", 4)), c.long64);
    }
}

// A device that takes `room` bytes, then fails every write, and counts the writes tried
// after the first that failed.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    int TriedAfterFailing() const { return m_afterFailing; }
    qint64 Taken() const { return m_taken; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write is taken whole or refused whole, so `m_taken` never passes `m_room`. With room for
    // 40, a write of 30 is taken and a following one of 20 is refused, leaving 30. The bytes
    // themselves are not kept.
    qint64 writeData(const char*, qint64 size) override {
        // Comes before the test for room: once one write has failed, even one that would still fit
        // is refused and counted. The first failing write itself is not in the count.
        if (m_failed) {
            ++m_afterFailing;
            return -1;
        }
        if (m_taken + size > m_room) {
            m_failed = true;
            return -1;
        }
        m_taken += size;
        return size;
    }

private:
    qint64 m_room;
    qint64 m_taken = 0;
    // Set by the first refused write and never cleared.
    bool m_failed = false;
    int m_afterFailing = 0;
};

TEST(ZipStream, NothingIsWrittenAfterTheFirstWriteThatFails) {
    for (const qint64 room : {qint64{0}, qint64{40}, qint64{100000}}) {
        SCOPED_TRACE(room);
        FillingDevice device(room);
        xlsx::ZipStream zip(device);
        // With two members, a failure inside the first is followed by a full Begin, Write and End
        // of the second, and then by Finish. The stream has to remember the failure through all of
        // these without trying the device again.
        for (const char* name : {"a.xml", "b.xml"}) {
            zip.Begin(name);
            zip.Write(SheetLikeBytes(1 << 20));
            zip.End();
        }
        EXPECT_FALSE(zip.Finish());
        EXPECT_TRUE(zip.Failed());
        EXPECT_EQ(device.TriedAfterFailing(), 0);
        EXPECT_LE(device.Taken(), room);
    }
}

// The day numbers of spreadsheets, 29 February 1900 among them though it never was.
TEST(XlsxDaySerial, DatesAreTheDayNumbersSpreadsheetsGiveThem) {
    struct Case {
        int year, month, day;
        // Nothing for a date that has no day number, as on either side of the years 1900 to 9999.
        std::optional<std::int32_t> serial;
    };
    // 28 February 1900 is 59 and 1 March is 61, as 60 belongs to the day that never was; so 31
    // December is 366 in a year of 365 days. Later dates keep that extra day: from 25569 for 1970,
    // 56 years of 365 days and 14 leap days lead to 46023 for 1 January 2026.
    for (const Case& c : std::vector<Case>{{1900, 1, 1, 1},
                                           {1900, 2, 28, 59},
                                           {1900, 3, 1, 61},
                                           {1900, 12, 31, 366},
                                           {1970, 1, 1, 25569},
                                           {2000, 2, 29, 36585},
                                           {2026, 1, 1, 46023},
                                           {9999, 12, 31, 2958465},
                                           {1899, 12, 31, std::nullopt},
                                           {10000, 1, 1, std::nullopt}}) {
        EXPECT_EQ(xlsx::DaySerial(c.year, c.month, c.day), c.serial)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// A workbook of the test's own, written to `file` by `fill`.
template <typename Fill>
void WriteWorkbook(const QString& file, std::size_t sheets, Fill fill) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The number of sheets is given before any is written, so `fill` has to begin and end just
    // that many.
    xlsx::Workbook book(out, sheets);
    fill(book);
    EXPECT_TRUE(book.Finish("Проверка записи"));
}

// The script prints one object whose "sheets" array holds the sheets in order. A cell is found at
// ["rows"][row][column], both counted from 0, and a date cell is an object with its day under
// "date".
QJsonObject ReadWithOpenpyxl(const QString& file) {
    return QJsonDocument::fromJson(RunPython({QStringLiteral(LOMARIS_READ_XLSX), file})).object();
}

// A sheet with its name and the range its cells take, and nothing else set.
xlsx::SheetSetup SheetOf(const char* name, xlsx::RowIndex lastRow, xlsx::ColumnIndex lastColumn) {
    xlsx::SheetSetup setup;
    setup.name = name;
    // Both limits are indices from 0 of the last row and column used, not counts: 9 and 9 describe
    // a sheet whose last cell is J10.
    setup.lastRow = lastRow;
    setup.lastColumn = lastColumn;
    return setup;
}

TEST(XlsxWorkbook, SheetsKeepTheirFrozenPanesPrintTitlesAndFitting) {
    struct Case {
        const char* name;
        xlsx::RowIndex rows;
        xlsx::ColumnIndex columns;
        // The first cell that still scrolls, just past the frozen part: 3 rows and no columns give
        // A4, 7 rows and 5 columns give F8.
        const char* freeze;  // as openpyxl gives it; empty for none
        // First and last index, from 0 and both included, while the print title counts from 1: {5,
        // 6} is read back as $6:$7. The range is independent of the frozen rows, as the case with
        // 7 frozen rows and 2 repeated ones shows.
        std::optional<std::pair<xlsx::RowIndex, xlsx::RowIndex>> repeatRows;
        std::optional<std::pair<xlsx::ColumnIndex, xlsx::ColumnIndex>> repeatColumns;
        const char* printRows;
        const char* printColumns;
        bool fit;
    };
    const std::vector<Case> cases = {
        {"строки", 3, 0, "A4", std::pair{0u, 2u}, std::nullopt, "$1:$3", "", true},
        {"столбцы", 0, 2, "C1", std::nullopt, std::pair<xlsx::ColumnIndex, xlsx::ColumnIndex>{0, 1},
         "", "$A:$B", false},
        {"оба", 7, 5, "F8", std::pair{5u, 6u},
         std::pair<xlsx::ColumnIndex, xlsx::ColumnIndex>{0, 4}, "$6:$7", "$A:$E", true},
        {"ничего", 0, 0, "", std::nullopt, std::nullopt, "", "", false},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("panes.xlsx"));
    WriteWorkbook(file, cases.size(), [&](xlsx::Workbook& book) {
        for (const Case& c : cases) {
            xlsx::SheetSetup setup = SheetOf(c.name, 9, 9);
            setup.frozenRows = c.rows;
            setup.frozenColumns = c.columns;
            setup.repeatRows = c.repeatRows;
            setup.repeatColumns = c.repeatColumns;
            setup.fitToPageWidth = c.fit;
            setup.landscape = c.fit;
            book.BeginSheet(setup);
            // The sheet's one cell is in its far corner and no earlier row is written, so the cell
            // is found again only if its own position reached the file.
            book.Row(9);
            book.Number(9, 1);
            book.EndSheet();
        }
    });
    const QJsonArray sheets = ReadWithOpenpyxl(file)[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), static_cast<qsizetype>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QJsonObject sheet = sheets[static_cast<qsizetype>(i)].toObject();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(sheet[QStringLiteral("freeze")].toString(), QString::fromLatin1(c.freeze));
        EXPECT_EQ(sheet[QStringLiteral("print_rows")].toString(), QString::fromLatin1(c.printRows));
        EXPECT_EQ(sheet[QStringLiteral("print_columns")].toString(),
                  QString::fromLatin1(c.printColumns));
        EXPECT_EQ(sheet[QStringLiteral("fit_to_page")].toBool(), c.fit);
        if (c.fit) {
            // A height of 0 pages means as many as the sheet needs: the width is fitted to one
            // page and the length is left free.
            EXPECT_EQ(sheet[QStringLiteral("fit_height")].toInt(), 0);
        }
        // An index past the end gives an undefined value that reads as 0, so a missing cell fails
        // this check instead of crashing the test.
        EXPECT_EQ(sheet[QStringLiteral("rows")][9][9].toInt(), 1);
    }
}

TEST(XlsxWorkbook, DateCellsReadAsTheirDays) {
    // The days on both sides of the false 29 February 1900, the first and last days that have a
    // number, and an ordinary one between them.
    const std::vector<QString> days = {QStringLiteral("1900-01-01"), QStringLiteral("1900-02-28"),
                                       QStringLiteral("1900-03-01"), QStringLiteral("2026-06-01"),
                                       QStringLiteral("9999-12-31")};
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("dates.xlsx"));
    WriteWorkbook(file, 1, [&](xlsx::Workbook& book) {
        const xlsx::Style date = book.AddStyle({.numberFormat = "dd.mm.yyyy"});
        book.BeginSheet(SheetOf("даты", static_cast<xlsx::RowIndex>(days.size() - 1), 0));
        for (std::size_t i = 0; i < days.size(); ++i) {
            const QDate day = QDate::fromString(days[i], Qt::ISODate);
            book.Row(static_cast<xlsx::RowIndex>(i));
            // The optional can be dereferenced unchecked because every day in the list lies within
            // 1900 to 9999. A day added outside those years would have no number to take.
            book.Number(0, *xlsx::DaySerial(day.year(), day.month(), day.day()), date);
        }
        book.EndSheet();
    });
    const QJsonArray rows =
        ReadWithOpenpyxl(file)[QStringLiteral("sheets")][0][QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(days.size()));
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(rows[static_cast<qsizetype>(i)][0][QStringLiteral("date")].toString(), days[i]);
    }
}

// LibreOffice Calc reads the first sheet; the records as the program's CSV reader reads them.
std::vector<std::vector<std::string>> ReadByCalc(const QString& file, const QString& folder) {
    const QMap<QString, QByteArray> sheets = ConvertedByCalc(file, folder, false);
    EXPECT_EQ(sheets.size(), 1);
    // There is no first sheet to take from an empty map. The caller then fails on the number of
    // records.
    if (sheets.isEmpty()) return {};
    std::istringstream in(sheets.first().toStdString());
    CsvDialect dialect;
    dialect.loneCrEndsLine = false;
    CsvReader reader(in, dialect);
    std::vector<std::vector<std::string>> records;
    CsvRecord record;
    while (reader.Next(record)) {
        // The fields are copied into strings of their own, since the same `record` is filled again
        // by the next call.
        records.emplace_back(record.Fields().begin(), record.Fields().end());
    }
    return records;
}

TEST(XlsxWorkbook, ASpreadsheetProgramReadsEveryTextAsItWasGiven) {
    std::string longest;
    // Each letter is two bytes in UTF-8, so a limit counted in bytes instead of characters would
    // cut the text at half its length and be noticed.
    for (std::size_t i = 0; i < xlsx::kMaxCellText; ++i) longest += "я";
    struct Case {
        const char* name;
        std::string text;
        // Differs from `text` just where the text is longer than a cell holds: the three letters
        // past the limit are dropped.
        std::string shown;
    };
    // In a workbook's texts _xHHHH_, with four hex digits, stands for a character, so _x0041_
    // written as it is would be shown as "A". Control characters such as 0x01 cannot stand in XML
    // 1.0 at all and need such a code. _x12_ and _x1_x_ resemble the form without matching it and
    // must come through unchanged too.
    const std::vector<Case> cases = {
        {"what XML reserves", "ООО «Рога & копыта» <филиал> \"Юг\" 'Север'",
         "ООО «Рога & копыта» <филиал> \"Юг\" 'Север'"},
        {"what looks like a character's code", "_x0041_ и _x005F_, a_b, _x12_, _x1_x_",
         "_x0041_ и _x005F_, a_b, _x12_, _x1_x_"},
        {"spaces at either end", "  с отступом ", "  с отступом "},
        {"control characters", "a\x01z\x1F", "a\x01z\x1F"},
        {"lines and a tab", "первая\nвторая\tпосле табуляции", "первая\nвторая\tпосле табуляции"},
        {"longer than a cell holds", longest + "ещё", longest},
        {"a character of four bytes", "😀 Ёж", "😀 Ёж"},
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("texts.xlsx"));
    WriteWorkbook(file, 1, [&](xlsx::Workbook& book) {
        book.BeginSheet(SheetOf("тексты", static_cast<xlsx::RowIndex>(cases.size() - 1), 1));
        for (std::size_t i = 0; i < cases.size(); ++i) {
            book.Row(static_cast<xlsx::RowIndex>(i));
            book.String(0, cases[i].text);
            // The row's index beside each text shows on reading that the texts kept their rows and
            // that none ran into the next column.
            book.Number(1, static_cast<std::int64_t>(i));
        }
        book.EndSheet();
    });
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const std::vector<std::vector<std::string>> records = ReadByCalc(file, work.path());
    // Also fails if the line break inside a text were taken for the end of a record, as there
    // would then be more records than cases.
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(records[i].size(), 2u);
        EXPECT_EQ(records[i][0], cases[i].shown);
        EXPECT_EQ(records[i][1], std::to_string(i));
    }
}

}  // namespace
