// Calendar files (iCalendar, RFC 5545) as the program writes them, with libical: one all-day
// event a file, which calendar programs and phones import.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "formats/safe_write.h"

// One all-day event: from its first day to its last (the file ends it on the day after, as
// all-day events end), with its identifier, summary and description.
struct AllDayEvent {
    QDate first;
    QDate last;
    QByteArray uid;
    QString summary;
    QString description;  // lines end in "\n"; none when empty
};

// The days an event may have: from the program's first day, 1 January 100, to 30 December
// 9999, as the file ends the event on the day after and holds dates up to 31 December 9999.
inline const QDate kFirstEventDay{100, 1, 1};
inline const QDate kLastEventDay{9999, 12, 30};

// "20250609": a day as calendar files write it.
QByteArray ICalendarDateText(QDate day);

// The calendar file holding the one event; nothing when its days are not from
// kFirstEventDay to kLastEventDay, first before last.
std::optional<std::string> AllDayEventCalendar(const AllDayEvent& event);

// Writes a calendar file's text with the program's safe write: an older file of the name
// stays whole unless the new one is complete.
std::optional<WriteFailure> WriteCalendarFile(const std::filesystem::path& file,
                                              const std::string& text);
