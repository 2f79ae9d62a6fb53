// Shared by the settings dialog tests: modal dialogs driven as a person would, days
// clicked in the month calendar and in the list of days, and moments of the calendar.
#pragma once

#include <QDate>
#include <functional>

#include "leave/system_time.h"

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

// A click on the row's text: selects and focuses it.
void ClickRow(platform::ListView* list, int row);
// A click on the row's check box.
void ClickCheckBox(platform::ListView* list, int row);

SYSTEMTIME Moment(int year, int month, int day, int hour = 0, int minute = 0);
