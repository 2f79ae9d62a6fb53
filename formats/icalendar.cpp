#include "formats/icalendar.h"

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace {

// libical's own structures, freed whatever way the writing ends.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// An all-day DTSTART or DTEND. The value is written as text and handed to libical to
// read, as libical 3.0 turns any date it is given after 31 December 3000 into
// "00000000T000000" but keeps a date it reads.
icalproperty* AllDay(const char* name, QDate day) {
    const QByteArray text = QByteArray(name) + ";VALUE=DATE:" + ICalendarDateText(day);
    return icalproperty_new_from_string(text.constData());
}

}  // namespace

QByteArray ICalendarDateText(QDate day) {
    return QByteArray::number(day.year()).rightJustified(4, '0') +
           QByteArray::number(day.month()).rightJustified(2, '0') +
           QByteArray::number(day.day()).rightJustified(2, '0');
}

std::optional<std::string> AllDayEventCalendar(const AllDayEvent& event) {
    if (!event.first.isValid() || !event.last.isValid() || event.first < kFirstEventDay ||
        event.last < event.first || event.last > kLastEventDay)
        return std::nullopt;

    Component calendar(
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Lomaris//Lomaris 1.0//RU"),
                            icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr)));
    icalcomponent* component = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_component(calendar.get(), component);

    icalcomponent_add_property(component, icalproperty_new_uid(event.uid.constData()));
    icalcomponent_add_property(
        component,
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalproperty* start = AllDay("DTSTART", event.first);
    icalproperty* end = AllDay("DTEND", event.last.addDays(1));
    if (!start || !end) {
        if (start) icalproperty_free(start);
        if (end) icalproperty_free(end);
        return std::nullopt;
    }
    icalcomponent_add_property(component, start);
    icalcomponent_add_property(component, end);
    icalcomponent_add_property(component,
                               icalproperty_new_summary(event.summary.toUtf8().constData()));
    const QByteArray description = event.description.toUtf8();
    if (!description.isEmpty()) {
        icalcomponent_add_property(component,
                                   icalproperty_new_description(description.constData()));
    }
    // Time away: busy for anyone who looks for a free slot in the calendar.
    icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));

    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}

std::optional<WriteFailure> WriteCalendarFile(const std::filesystem::path& file,
                                              const std::string& text) {
    FileToWrite write;
    write.file = file;
    write.bytes = QByteArray::fromStdString(text);
    return WriteFileSafely(write);
}
