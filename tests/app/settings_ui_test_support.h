// Shared by the settings dialog tests: modal dialogs driven as a person would, days
// clicked in the month calendar and in the list of days, and moments of the calendar.
#pragma once

#include <QDate>
#include <QList>
#include <QRect>
#include <functional>
#include <utility>

#include "platform/system_time.h"

class QWidget;

namespace platform {
class ListView;
class MonthCalendar;
}  // namespace platform

// Runs `action`; each modal dialog that opens meanwhile is handed to `handle` once it is on
// the screen. One that `handle` leaves open is closed with Esc, so that nothing stalls the
// test. Returns how many opened.
int WhileModal(const std::function<void()>& action,
               const std::function<void(QWidget*)>& handle = {});

// A click on the day: the calendar first pages to its month, as its arrows would.
void ClickDay(platform::MonthCalendar* calendar, QDate day);
// Every day on the calendar's page, the shown month's and the grey ones around it, with
// where it stands in the grid's viewport.
QList<std::pair<QDate, QRect>> DayCells(platform::MonthCalendar* calendar);
// Where the day stands on the calendar's page; empty when the page does not show it.
QRect DayCell(platform::MonthCalendar* calendar, QDate day);
// The calendar's grid of days.
QWidget* DayGrid(platform::MonthCalendar* calendar);

// A mouse click sent to the widget as the system delivers one, at the point (in the
// widget) and the moment given in milliseconds; a double click when `second` is set.
void ClickAt(QWidget* target, QPoint at, unsigned long moment, bool second = false);

// A click on the row's text: selects and focuses it.
void ClickRow(platform::ListView* list, int row);
// A click on the row's check box.
void ClickCheckBox(platform::ListView* list, int row);

SYSTEMTIME Moment(int year, int month, int day, int hour = 0, int minute = 0);
