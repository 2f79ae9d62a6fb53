/*
 * Turns the XML text of one calendar year into its dated days and writes such a year back as XML.
 * Reading is a single forward pass: the root element gives the year, which each day needs for its
 * date check, and the days gather in one YearEntries that also refuses duplicates. The first
 * invalid entry ends the reading through Fail, so no partial year is returned. The writer pads
 * dates and stores the kinds as numbers in the form the reader accepts.
 */
#include "formats/production_calendar_xml.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <optional>

#include "formats/production_calendar_parsing.h"

using namespace production_calendar;

namespace {

// The text is compared, not converted, so " 2 " passes but "02" does not; a missing attribute
// arrives empty and is refused the same way.
std::optional<DatedDayKind> KindFromXml(QStringView t) {
    const QStringView trimmed = t.trimmed();
    if (trimmed == u"1") return DatedDayKind::dayOff;
    if (trimmed == u"2") return DatedDayKind::shortened;
    if (trimmed == u"3") return DatedDayKind::workingWeekend;
    return std::nullopt;
}

// Reads attributes only and leaves the reader on the day's start element; the caller must move
// past it.
void ReadXmlDay(QXmlStreamReader& xml, int year, YearEntries& entries) {
    const QString where = AtLine(xml.lineNumber());
    const QXmlStreamAttributes attributes = xml.attributes();
    if (!attributes.hasAttribute(QStringLiteral("d"))) Fail(where + QStringLiteral("у дня нет даты (атрибута d)."));
    const QString d = attributes.value(QStringLiteral("d")).trimmed().toString();
    const QStringList parts = d.split(u'.');
    bool monthOk = false;
    bool dayOk = false;
    // The flag stays false unless there are exactly two parts of at most two characters: "3.8"
    // gives 3 and 8, "03.008" is refused.
    const int month = parts.size() == 2 && parts[0].size() <= 2 ? parts[0].toInt(&monthOk) : 0;
    const int day = parts.size() == 2 && parts[1].size() <= 2 ? parts[1].toInt(&dayOk) : 0;
    if (!monthOk || !dayOk || month < 0 || day < 0) {
        Fail(where + QStringLiteral("дата «%1» записана не в виде ММ.ДД.").arg(d));
    }
    // Needs the calendar's year: 02.29 passes for 2024 but not for 2023. A zero month or day is
    // caught here too.
    if (!QDate(year, month, day).isValid()) {
        Fail(where + QStringLiteral("дня «%1» (месяц.день) в %2 году нет.").arg(d).arg(year));
    }
    const QString day2 = QStringLiteral("%1.%2").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
    const std::optional<DatedDayKind> kind = KindFromXml(attributes.value(QStringLiteral("t")));
    if (!kind) {
        Fail(where + QStringLiteral("у дня %1 неизвестный тип «%2» (атрибут t): ожидается 1, 2 или 3.")
                         .arg(day2, attributes.value(QStringLiteral("t")).toString()));
    }
    // Numbers are compared, not spellings, so "3.8" after "03.08" counts as a repeat.
    if (!entries.Add(month, day, *kind)) {
        Fail(where + QStringLiteral("день %1 указан дважды.").arg(day2));
    }
}

[[noreturn]] void FailMalformedXml(const QXmlStreamReader& xml) {
    Fail(AtLine(xml.lineNumber()) + QStringLiteral("файл повреждён: нарушена разметка XML."));
}

}  // namespace

std::vector<ProductionYear> ParseProductionCalendarXml(std::string_view contents) {
    QXmlStreamReader xml(QByteArray(contents.data(), static_cast<qsizetype>(contents.size())));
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
    // Taken now because the reader's line moves on, and the missing-list message below still has
    // to point at the root element.
    const QString where = AtLine(xml.lineNumber());
    if (!xml.attributes().hasAttribute(QStringLiteral("year"))) {
        Fail(where + QStringLiteral("у календаря не указан год (атрибут year)."));
    }
    const int year = ParseYear(xml.attributes().value(QStringLiteral("year")), where);

    YearEntries entries(year);
    bool hasDays = false;
    // Also ends on malformed XML, which is told apart only after the loops. Several day lists add
    // to the same entries.
    while (xml.readNextStartElement()) {
        if (xml.name() != u"days") {
            xml.skipCurrentElement();  // the holiday list, and whatever later files add
            continue;
        }
        hasDays = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"day") ReadXmlDay(xml, year, entries);
            // Needed after a day as well: left unskipped, its end tag would make the next
            // readNextStartElement return false and end the list after one day.
            xml.skipCurrentElement();
        }
    }
    // Whatever follows the calendar must still be well-formed XML.
    while (!xml.atEnd()) xml.readNext();
    // Checked before the missing list, so a file cut off early is reported as damaged.
    if (xml.hasError()) FailMalformedXml(xml);
    if (!hasDays) {
        Fail(where + QStringLiteral("в календаре на %1 год нет списка дней (<days>).").arg(year));
    }
    // An empty list is a year in which nothing moves: its weekends and holidays stand as
    // they are. A CSV row that lists exactly the Saturdays and Sundays is kept so.
    return {entries.Take()};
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
    // Written even for a year without days, since the reader refuses a calendar that lacks this
    // element.
    xml.writeStartElement(QStringLiteral("days"));
    for (const DatedDay& day : year.days) {
        xml.writeEmptyElement(QStringLiteral("day"));
        xml.writeAttribute(QStringLiteral("d"), QStringLiteral("%1.%2")
                                     .arg(day.month, 2, 10, QChar(u'0'))
                                     .arg(day.day, 2, 10, QChar(u'0')));
        // The enum's numeric values go into the file, so they must stay in step with KindFromXml.
        xml.writeAttribute(QStringLiteral("t"), QString::number(static_cast<int>(day.kind)));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes.toStdString();
}
