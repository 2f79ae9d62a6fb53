// Taking a calculated leave elsewhere: to a calendar program as a calendar file (the
// format is formats/icalendar's), and to the clipboard as plain text.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "app/leave_days.h"
#include "formats/icalendar.h"

class QWidget;

// Why the leave cannot go into a calendar file, or nothing when it can: its days must lie
// from 1 January 100 to 30 December 9999, as a calendar file holds dates up to
// 31 December 9999 and an all-day event ends on the day after its last day.
std::optional<QString> CalendarExportRefusal(const ShownLeave& leave);

// The calendar file of the leave: one all-day event "Отпуск" from its first day to its
// last, described by the summary line and the notes, with an identifier made from its
// days, so that a calendar takes the same leave exported again for the same event.
// Nothing when CalendarExportRefusal refuses the leave.
std::optional<std::string> LeaveICalendar(const ShownLeave& leave);

// The name offered for the file: "отпуск-2025-06-09.ics" after the first day.
QString OfferedCalendarFileName(const ShownLeave& leave);

// Writes the calendar file with the program's safe write: the old file, if any, stays
// whole unless the new one is complete. The reason in Russian when it cannot.
std::optional<QString> SaveLeaveCalendar(const ShownLeave& leave, const QString& path);

// "Экспорт в календарь...": a leave that cannot go into a calendar file is refused before
// the file dialog opens; a name typed without an extension gets ".ics"; a save that fails
// says which file and why.
void ExportLeaveCalendar(QWidget* parent, const ShownLeave& leave);

// The summary line and the notes, then the working days around the leave, one to a line:
// the program's own text, where a date beyond the calendar is named so in words.
QString LeaveClipboardText(const ShownLeave& leave);
