#include "settings/production_calendar_file.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/regular_file.h"
#include "settings/csv_stream.h"

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 9999;
constexpr int kMonths = 12;

constexpr std::array<const char16_t*, kMonths> kMonthNames = {
    u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
    u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};

constexpr char16_t kMostWeekendsLeftOutText[] =
    u"из %1 суббот и воскресений месяца в списке выходных нет %2, и все они стали бы "
    u"рабочими днями. В производственном календаре месяц перечисляет все свои выходные; "
    u"этот файл, видимо, другая таблица (например, число рабочих дней по месяцам).";

[[noreturn]] void Fail(const QString& text) {
    throw ProductionCalendarFileError(text.toStdU16String());
}

QString AtLine(qint64 line) {
    return QStringLiteral("Строка %1: ").arg(line);
}

[[noreturn]] void FailTooLarge() {
    Fail(QStringLiteral("Файл слишком велик: производственный календарь занимает несколько "
                        "килобайт, а файлы больше %1 КБ не читаются.")
             .arg(kMaxProductionCalendarFileSize / 1024));
}

bool IsWeekend(const QDate& date) {
    return date.dayOfWeek() >= Qt::Saturday;
}

// The year of a file, checked; `where` starts the error text.
int ParseYear(QStringView text, const QString& where) {
    const QString trimmed = text.trimmed().toString();
    bool isNumber = !trimmed.isEmpty() &&
                    std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    const int year = isNumber ? trimmed.toInt(&isNumber) : 0;
    if (!isNumber) Fail(where + QStringLiteral("«%1» — это не номер года.").arg(trimmed));
    if (year < kFirstYear || year > kLastYear) {
        Fail(where + QStringLiteral("год %1 вне допустимых пределов %2–%3.")
                         .arg(year)
                         .arg(kFirstYear)
                         .arg(kLastYear));
    }
    return year;
}

// The entries of one year as they are read, one per day at most.
class YearEntries {
public:
    explicit YearEntries(int year) : m_year(year) {}

    // False when the day already has an entry.
    bool Add(int month, int day, DatedDayKind kind) {
        return m_days.emplace(std::pair{month, day}, kind).second;
    }

    ProductionYear Take() const {
        ProductionYear year{m_year, {}};
        for (const auto& [date, kind] : m_days) year.days.push_back({date.first, date.second, kind});
        return year;
    }

private:
    int m_year;
    std::map<std::pair<int, int>, DatedDayKind> m_days;  // sorted by month, then day
};

// --- XML ------------------------------------------------------------------------------

std::optional<DatedDayKind> KindFromXml(QStringView t) {
    const QStringView trimmed = t.trimmed();
    if (trimmed == u"1") return DatedDayKind::dayOff;
    if (trimmed == u"2") return DatedDayKind::shortened;
    if (trimmed == u"3") return DatedDayKind::workingWeekend;
    return std::nullopt;
}

void ReadXmlDay(QXmlStreamReader& xml, int year, YearEntries& entries) {
    const QString where = AtLine(xml.lineNumber());
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(QStringLiteral("d"))) Fail(where + QStringLiteral("у дня нет даты (атрибута d)."));
    const QString d = attributes.value(QStringLiteral("d")).trimmed().toString();
    const QStringList parts = d.split(u'.');
    bool monthOk = false;
    bool dayOk = false;
    const int month = parts.size() == 2 && parts[0].size() <= 2 ? parts[0].toInt(&monthOk) : 0;
    const int day = parts.size() == 2 && parts[1].size() <= 2 ? parts[1].toInt(&dayOk) : 0;
    if (!monthOk || !dayOk || month < 0 || day < 0) {
        Fail(where + QStringLiteral("дата «%1» записана не в виде ММ.ДД.").arg(d));
    }
    if (!QDate(year, month, day).isValid()) {
        Fail(where + QStringLiteral("дня «%1» (месяц.день) в %2 году нет.").arg(d).arg(year));
    }
    const QString day2 = QStringLiteral("%1.%2").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
    const std::optional<DatedDayKind> kind = KindFromXml(attributes.value(QStringLiteral("t")));
    if (!kind) {
        Fail(where + QStringLiteral("у дня %1 неизвестный тип «%2» (атрибут t): ожидается 1, 2 или 3.")
                         .arg(day2, attributes.value(QStringLiteral("t")).toString()));
    }
    if (!entries.Add(month, day, *kind)) {
        Fail(where + QStringLiteral("день %1 указан дважды.").arg(day2));
    }
}

[[noreturn]] void FailMalformedXml(const QXmlStreamReader& xml) {
    Fail(AtLine(xml.lineNumber()) + QStringLiteral("файл повреждён: нарушена разметка XML."));
}

std::vector<ProductionYear> ParseXml(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement()) {
        if (xml.hasError()) FailMalformedXml(xml);
        Fail(QStringLiteral("В файле нет ни одного элемента XML: это не производственный календарь."));
    }
    if (xml.name() != u"calendar") {
        Fail(AtLine(xml.lineNumber()) +
             QStringLiteral("ожидался элемент <calendar>, а стоит <%1>: это не производственный "
                            "календарь.")
                 .arg(xml.name().toString()));
    }
    const QString where = AtLine(xml.lineNumber());
    if (!xml.attributes().hasAttribute(QStringLiteral("year"))) {
        Fail(where + QStringLiteral("у календаря не указан год (атрибут year)."));
    }
    const int year = ParseYear(xml.attributes().value(QStringLiteral("year")), where);

    YearEntries entries(year);
    bool hasDays = false;
    while (xml.readNextStartElement()) {
        if (xml.name() != u"days") {
            xml.skipCurrentElement();  // the holiday list, and whatever later files add
            continue;
        }
        hasDays = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"day") ReadXmlDay(xml, year, entries);
            xml.skipCurrentElement();
        }
    }
    // Whatever follows the calendar must still be well-formed XML.
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError()) FailMalformedXml(xml);
    if (!hasDays) {
        Fail(where + QStringLiteral("в календаре на %1 год нет списка дней (<days>).").arg(year));
    }
    // An empty list is a year in which nothing moves: its weekends and holidays stand as
    // they are. A CSV row that lists exactly the Saturdays and Sundays is kept so.
    return {entries.Take()};
}

// --- CSV ------------------------------------------------------------------------------
//
// Fields separated by commas (or semicolons, as spreadsheets save them in a Russian
// locale), in double quotes when they hold the separator, a quote doubled inside them;
// lines end in LF or CR LF. A quote opens a quoted stretch wherever it stands, so that a
// hand-typed space before a quoted cell does not split it.

// A file that may be read never meets the reader's limit on a record's length.
static_assert(kMaxProductionCalendarFileSize <= CsvReader::kMaxRecordBytes);

struct CsvRow {
    long line = 0;  // where the row starts
    std::vector<QByteArray> fields;
};

// Whether a record says nothing: a blank line, or one of empty cells as spreadsheets leave
// below a table.
bool IsEmptyRecord(const std::vector<QByteArray>& fields) {
    return std::all_of(fields.begin(), fields.end(),
                       [](const QByteArray& field) { return field.trimmed().isEmpty(); });
}

// The rows that say something; a quote left open anywhere refuses the whole file.
std::vector<CsvRow> ReadCsvRows(std::string_view contents) {
    std::istringstream in{std::string(contents)};
    CsvReader reader(in, {.separator = CsvDialect::kDetectSeparator,
                          .quotesAnywhere = true,
                          .loneCrEndsLine = false});
    CsvRecord record;
    std::vector<CsvRow> rows;
    while (reader.Next(record)) {
        if (record.UnclosedQuoteLine() != 0) {
            Fail(AtLine(record.UnclosedQuoteLine()) + QStringLiteral("кавычка не закрыта."));
        }
        if (record.TooLong()) FailTooLarge();  // text handed over directly, never a file
        CsvRow row{record.Line(), {}};
        for (const std::string& field : record.Fields()) {
            row.fields.push_back(QByteArray::fromStdString(field));
        }
        if (!IsEmptyRecord(row.fields)) rows.push_back(std::move(row));
    }
    return rows;
}

bool IsAllDigits(const QByteArray& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A month cell's days off, each with its mark ('\0', '*' or '+').
using ListedDays = std::map<int, char>;

ListedDays ParseMonthCell(const QByteArray& cell, int year, int month, const QString& where) {
    ListedDays listed;
    const QByteArray trimmed = cell.trimmed();
    const auto cannotParse = [&] {
        Fail(where + QStringLiteral("не удалось разобрать «%1»: ожидаются числа дней через "
                                    "запятую, после числа может стоять * или +.")
                         .arg(QString::fromUtf8(trimmed)));
    };
    if (trimmed.isEmpty()) Fail(where + QStringLiteral("не указан ни один день."));
    for (const QByteArray& item : trimmed.split(',')) {
        QByteArray token = item.trimmed();
        char mark = '\0';
        if (token.endsWith('*') || token.endsWith('+')) {
            mark = token.back();
            token = token.chopped(1).trimmed();
        }
        if (!IsAllDigits(token) || token.size() > 2) cannotParse();
        const int day = token.toInt();
        if (!QDate(year, month, day).isValid()) {
            Fail(where + QStringLiteral("дня %1 в этом месяце нет.").arg(QString::fromUtf8(token)));
        }
        if (!listed.emplace(day, mark).second) {
            Fail(where + QStringLiteral("день %1 указан дважды.").arg(day));
        }
    }
    return listed;
}

// The entries a month's listed days off make, once the month is found to be one of a
// production calendar.
void AddMonthEntries(const ListedDays& listed, int year, int month, const QString& where,
                     YearEntries& entries) {
    const int days = QDate(year, month, 1).daysInMonth();
    // A production calendar names every day off of a month: Saturdays and Sundays go
    // unnamed only when a decree made them working days, one or two a month at most. A
    // table that leaves most of them out is some other table of the same shape (the
    // monthly counts of working days are the usual one); taken as a calendar it would make
    // those weekends working days.
    int weekendDays = 0;
    int weekendDaysLeftOut = 0;
    for (int day = 1; day <= days; ++day) {
        if (!IsWeekend(QDate(year, month, day))) continue;
        ++weekendDays;
        if (!listed.contains(day)) ++weekendDaysLeftOut;
    }
    if (2 * weekendDaysLeftOut > weekendDays) {
        Fail(where +
             QString::fromUtf16(kMostWeekendsLeftOutText).arg(weekendDays).arg(weekendDaysLeftOut));
    }

    for (int day = 1; day <= days; ++day) {
        const bool weekend = IsWeekend(QDate(year, month, day));
        const auto found = listed.find(day);
        if (found == listed.end()) {
            if (weekend) entries.Add(month, day, DatedDayKind::workingWeekend);
        } else if (found->second == '*') {
            entries.Add(month, day, DatedDayKind::shortened);
        } else if (!weekend) {
            entries.Add(month, day, DatedDayKind::dayOff);
        }
    }
}

std::vector<ProductionYear> ParseCsv(std::string_view contents) {
    const std::vector<CsvRow> records = ReadCsvRows(contents);
    if (records.empty()) Fail(QStringLiteral("Файл пуст."));

    // The header names the columns; a file that starts with a year has none.
    std::size_t first = 0;
    const CsvRow& header = records[0];
    if (!IsAllDigits(header.fields[0].trimmed())) {
        if (header.fields.size() < 1 + kMonths) {
            Fail(AtLine(header.line) +
                 QStringLiteral("ожидается XML или таблица CSV, в которой за годом идут "
                                "двенадцать месяцев: это не производственный календарь."));
        }
        first = 1;
    }
    if (first == records.size()) {
        Fail(QStringLiteral("В таблице нет ни одного года: за строкой заголовка ничего нет."));
    }

    std::vector<ProductionYear> years;
    std::map<int, long> lineOfYear;
    for (std::size_t at = first; at < records.size(); ++at) {
        const CsvRow& record = records[at];
        const QString where = AtLine(record.line);
        if (record.fields.size() < 1 + kMonths) {
            Fail(where + QStringLiteral("ожидаются год и двенадцать месяцев через запятую, а "
                                        "полей здесь %1.")
                             .arg(record.fields.size()));
        }
        const int year = ParseYear(QString::fromUtf8(record.fields[0]), where);
        if (const auto [seen, added] = lineOfYear.emplace(year, record.line); !added) {
            Fail(where + QStringLiteral("год %1 уже был в строке %2.").arg(year).arg(seen->second));
        }
        // Every cell is read before any is judged: a cell that cannot be read is the first
        // thing to mend.
        std::array<QString, kMonths> cellWhere;
        std::array<ListedDays, kMonths> listed;
        for (int month = 1; month <= kMonths; ++month) {
            const auto at = static_cast<std::size_t>(month - 1);
            cellWhere[at] = QStringLiteral("Строка %1, %2 %3: ")
                                .arg(record.line)
                                .arg(QString::fromUtf16(kMonthNames[at]))
                                .arg(year);
            listed[at] = ParseMonthCell(record.fields[at + 1], year, month, cellWhere[at]);
        }
        YearEntries entries(year);
        for (int month = 1; month <= kMonths; ++month) {
            const auto at = static_cast<std::size_t>(month - 1);
            AddMonthEntries(listed[at], year, month, cellWhere[at], entries);
        }
        years.push_back(entries.Take());
    }
    return years;
}

}  // namespace

ProductionCalendarFileError::ProductionCalendarFileError(std::u16string text)
    : m_text(std::move(text)), m_utf8(QString::fromStdU16String(m_text).toStdString()) {}

namespace {

[[noreturn]] void FailBinary() {
    Fail(QStringLiteral("Это двоичный файл, а не производственный календарь: ожидается XML "
                        "или таблица CSV."));
}

// The text of a file that starts with a UTF-16 byte-order mark, as a spreadsheet saves
// "Unicode text", in UTF-8.
QByteArray Utf8FromUtf16(const QByteArray& bytes) {
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (bytes.size() % 2 != 0) {
        Fail(QStringLiteral("Файл в кодировке UTF-16 повреждён: в нём нечётное число байтов."));
    }
    QStringDecoder decode(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                          QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes.mid(2));
    // The decoder lets a half of a surrogate pair through alone.
    bool halfPair = false;
    for (qsizetype at = 0; at < text.size() && !halfPair; ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            ++at;
        } else {
            halfPair = text[at].isSurrogate();
        }
    }
    if (decode.hasError() || halfPair) {
        Fail(QStringLiteral("Файл в кодировке UTF-16 повреждён: в нём есть байты, которые не "
                            "складываются в знаки."));
    }
    return text.toUtf8();
}

}  // namespace

std::vector<ProductionYear> ParseProductionCalendar(std::string_view contents) {
    QByteArray bytes(contents.data(), static_cast<qsizetype>(contents.size()));
    // UTF-16 announces itself with its byte-order mark. XML is read as it stands (the XML
    // reader knows the encoding); a table is turned into UTF-8 and read as any other.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const QByteArray text = Utf8FromUtf16(bytes);
        if (text.trimmed().startsWith('<')) return ParseXml(bytes);
        if (text.trimmed().isEmpty()) Fail(QStringLiteral("Файл пуст."));
        if (text.contains('\0')) FailBinary();
        return ParseCsv(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QByteArray start = bytes.trimmed();
    if (start.isEmpty()) Fail(QStringLiteral("Файл пуст."));
    if (start.startsWith('<')) return ParseXml(bytes);
    if (bytes.contains('\0')) FailBinary();
    return ParseCsv(contents);  // the reader skips the byte-order mark itself
}

std::vector<ProductionYear> ReadProductionCalendarFile(const std::filesystem::path& file) {
    QFile in;
    switch (platform::OpenRegularFileForReading(in, QString::fromStdU16String(file.u16string()))) {
        case platform::OpenOutcome::opened: break;
        case platform::OpenOutcome::missing: Fail(QStringLiteral("Файл не найден."));
        case platform::OpenOutcome::folder: Fail(QStringLiteral("Это папка, а не файл."));
        case platform::OpenOutcome::pipe:
            Fail(QStringLiteral("Это не файл, а именованный канал: календарь читается только из "
                                "обычного файла."));
        case platform::OpenOutcome::device:
            Fail(QStringLiteral("Это не файл, а устройство: календарь читается только из "
                                "обычного файла."));
        case platform::OpenOutcome::denied: Fail(QStringLiteral("Нет прав на чтение этого файла."));
        case platform::OpenOutcome::failed:
            Fail(QStringLiteral("Не удалось открыть файл для чтения."));
    }
    if (in.size() > kMaxProductionCalendarFileSize) FailTooLarge();
    // A file that grows meanwhile may hold more than its size said.
    const QByteArray bytes = in.read(kMaxProductionCalendarFileSize + 1);
    if (in.error() != QFileDevice::NoError) Fail(QStringLiteral("Не удалось прочитать файл."));
    if (bytes.size() > kMaxProductionCalendarFileSize) FailTooLarge();
    return ParseProductionCalendar(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string ProductionYearToXml(const ProductionYear& year) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("calendar"));
    xml.writeAttribute(QStringLiteral("year"), QString::number(year.year));
    xml.writeAttribute(QStringLiteral("lang"), QStringLiteral("ru"));
    xml.writeStartElement(QStringLiteral("days"));
    for (const DatedDay& day : year.days) {
        xml.writeEmptyElement(QStringLiteral("day"));
        xml.writeAttribute(QStringLiteral("d"), QStringLiteral("%1.%2")
                                     .arg(day.month, 2, 10, QChar(u'0'))
                                     .arg(day.day, 2, 10, QChar(u'0')));
        xml.writeAttribute(QStringLiteral("t"), QString::number(static_cast<int>(day.kind)));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}
