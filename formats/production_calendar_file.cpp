/*
 * Turns the bytes of a production calendar, from disk or memory, into its years, and refuses what
 * cannot be one. ReadProductionCalendarFile reads a bounded number of bytes and hands them to
 * ParseProductionCalendar, which tells encoding and layout from the first bytes and passes the
 * contents to the XML or the CSV reader. Refusals raised here go through Fail, which throws
 * ProductionCalendarFileError with the text for the user. The helpers in the production_calendar
 * namespace are shared with the layouts' readers, so a change to their wording or limits shows
 * there too.
 */
#include "formats/production_calendar_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <algorithm>

#include "formats/production_calendar_csv.h"
#include "formats/production_calendar_parsing.h"
#include "formats/production_calendar_xml.h"
#include "platform/regular_file.h"

namespace production_calendar {

// Callers rely on this not coming back: they go on without a return or break after it.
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

// The year of a file, checked; `where` starts the error text.
int ParseYear(QStringView text, const QString& where) {
    const QString trimmed = text.trimmed().toString();
    // Digits alone are let through, so "-2024" and "+2024" are refused before any conversion.
    // toInt then reuses isNumber for its own verdict: a number too long for an int, such as
    // 99999999999, clears it and gets the same error.
    bool isNumber = !trimmed.isEmpty() &&
                    std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
    const int year = isNumber ? trimmed.toInt(&isNumber) : 0;
    if (!isNumber) Fail(where + QStringLiteral("«%1» — это не номер года.").arg(trimmed));
    // Both limits are themselves allowed: 1900 and 9999 pass, 1899 does not.
    if (year < kFirstYear || year > kLastYear) {
        Fail(where + QStringLiteral("год %1 вне допустимых пределов %2–%3.")
                         .arg(year)
                         .arg(kFirstYear)
                         .arg(kLastYear));
    }
    return year;
}

}  // namespace production_calendar

using production_calendar::Fail;
using production_calendar::FailTooLarge;

// m_utf8 is made from m_text, as the parameter has been moved from by then; this needs m_text
// declared before m_utf8 in the class.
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
    // The caller has already found one of the two marks, so whatever is not FF FE is big-endian.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (bytes.size() % 2 != 0) {
        Fail(QStringLiteral("Файл в кодировке UTF-16 повреждён: в нём нечётное число байтов."));
    }
    QStringDecoder decode(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                          QStringDecoder::Flag::Stateless);
    // Naming the type QString makes the decoding happen here; hasError() below has nothing to
    // report until it has run.
    const QString text = decode(bytes.mid(2));
    // The decoder lets a half of a surrogate pair through alone.
    bool halfPair = false;
    // A high half followed by a low one is stepped over as a pair: D83D DE00 passes. D83D before
    // an ordinary letter, or DE00 with no high half before it, ends the loop with halfPair set.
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
        if (text.trimmed().startsWith('<')) return ParseProductionCalendarXml(bytes.toStdString());
        if (text.trimmed().isEmpty()) Fail(QStringLiteral("Файл пуст."));
        // Looked for in the converted text, because raw UTF-16 has a zero byte in every ASCII
        // character.
        if (text.contains('\0')) FailBinary();
        return ParseProductionCalendarCsv(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
    // Removed from this copy only: trimmed() does not take the mark for white space, and it would
    // hide a leading '<'.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QByteArray start = bytes.trimmed();
    if (start.isEmpty()) Fail(QStringLiteral("Файл пуст."));
    if (start.startsWith('<')) return ParseProductionCalendarXml(contents);
    if (bytes.contains('\0')) FailBinary();
    // The untrimmed contents go on, so that line numbers in errors still count blank lines at the
    // top.
    return ParseProductionCalendarCsv(contents);  // the reader skips the byte-order mark itself
}

std::vector<ProductionYear> ReadProductionCalendarFile(const std::filesystem::path& file) {
    QFile in;
    // Each outcome but opened ends in Fail, so no case runs into the next.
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
    // Checked before the bytes are used: a failed read could otherwise pass for an empty or
    // shorter file.
    if (in.error() != QFileDevice::NoError) Fail(QStringLiteral("Не удалось прочитать файл."));
    // The read asked for one byte over the limit: 1048576 bytes are accepted, and a 1048577th
    // shows that there is more.
    if (bytes.size() > kMaxProductionCalendarFileSize) FailTooLarge();
    return ParseProductionCalendar(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

