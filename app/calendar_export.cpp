#include "app/calendar_export.h"

#include <libical/ical.h>

#include <QSaveFile>
#include <QUuid>
#include <cstdlib>
#include <memory>

namespace {

// libical's own structures, freed whatever way the writing ends.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

icaltimetype AllDay(QDate day) {
    icaltimetype time = icaltime_null_date();
    time.year = day.year();
    time.month = day.month();
    time.day = day.day();
    return time;
}

// Notes end each line with CR LF; calendar descriptions and the clipboard take plain line
// breaks, and no break after the last line.
QString PlainLines(const std::u16string& text) {
    QString plain = QString::fromStdU16String(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (plain.endsWith(QLatin1Char('\n'))) plain.chop(1);
    return plain;
}

}  // namespace

std::optional<std::string> LeaveICalendar(const ShownLeave& leave) {
    const auto from = ToQDate(leave.from);
    const auto to = ToQDate(leave.to);
    if (!from || !to || *to < *from || from->year() < 100 || to->year() > 9999) return std::nullopt;

    Component calendar(icalcomponent_vanew(
        ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
        icalproperty_new_prodid("-//Lomaris//Lomaris 1.0//RU"),
        icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr)));
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_component(calendar.get(), event);

    const QByteArray uid =
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@lomaris";
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(
        event, icalproperty_new_dtstamp(
                   icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(event, icalproperty_new_dtstart(AllDay(*from)));
    icalcomponent_add_property(event, icalproperty_new_dtend(AllDay(to->addDays(1))));
    icalcomponent_add_property(event, icalproperty_new_summary("Отпуск"));
    const QByteArray description = PlainLines(leave.notes).toUtf8();
    if (!description.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_description(description.constData()));
    // Time away: busy for anyone who looks for a free slot in the calendar.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));

    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}

QString OfferedCalendarFileName(const ShownLeave& leave) {
    const auto from = ToQDate(leave.from);
    return QStringLiteral("отпуск-%1.ics")
        .arg(from ? from->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("календарь"));
}

std::optional<QString> SaveLeaveCalendar(const ShownLeave& leave, const QString& path) {
    const std::optional<std::string> text = LeaveICalendar(leave);
    if (!text) return QStringLiteral("даты отпуска выходят за пределы календаря.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(text->data(), static_cast<qint64>(text->size())) !=
        static_cast<qint64>(text->size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

QString LeaveClipboardText(const ShownLeave& leave) {
    // The copy is the program's own text: a date beyond the calendar is said in Russian,
    // in the notes too, where the window keeps the platform's words for it.
    QString text = PlainLines(leave.notes);
    text.replace(QString::fromUtf16(kInvalidDateText),
                 QString::fromUtf16(kDateOutsideCalendarText));
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QStringLiteral("Последний рабочий день: ") + ShownDateText(leave.lastWorkDay) +
            QLatin1Char('\n');
    text += QStringLiteral("Первый рабочий день: ") + ShownDateText(leave.firstWorkDay) +
            QLatin1Char('\n');
    return text;
}
