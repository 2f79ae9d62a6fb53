// Taking a calculated leave elsewhere: to a calendar program as an iCalendar file (RFC 5545,
// written by libical), and to the clipboard as plain text.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "app/leave_days.h"

// The calendar file of the leave: one all-day event "Отпуск" from its first day to its
// last (the end is the day after, as all-day events end), described by the notes. Nothing
// when the leave's dates have no calendar parts.
std::optional<std::string> LeaveICalendar(const ShownLeave& leave);

// The name offered for the file: "отпуск-2025-06-09.ics" after the first day.
QString OfferedCalendarFileName(const ShownLeave& leave);

// Writes the calendar file atomically: the old file, if any, stays whole until the new one
// is complete. The reason in Russian when it cannot.
std::optional<QString> SaveLeaveCalendar(const ShownLeave& leave, const QString& path);

// The notes (whose first line sums the leave up) and the working days around the leave,
// one to a line.
QString LeaveClipboardText(const ShownLeave& leave);
