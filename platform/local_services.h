// The local clock and the user's short date form over Qt: what dates in the calculation are
// given (UseSystemLocalServices), and what the date controls read themselves. Nothing here
// depends on widgets.
#pragma once

#include <optional>
#include <string>

#include <QLocale>
#include <QString>

class QDateTime;

#include "leave/local_services.h"
#include "platform/system_time.h"

namespace platform {

// The clock and date form below as the calculation's LocalServices, and handing them over to
// it: every program calls this once at start, before the first date is made.
const LocalServices& SystemLocalServices();
void UseSystemLocalServices();

// The current local date and time to the second (milliseconds 0); false when the clock
// cannot be converted to local time.
bool LocalNow(SYSTEMTIME& now);

// The date in the short form of the user's locale with four-digit years ("12.06.2024" in
// Russian), or nothing when the locale cannot express it.
std::optional<std::u16string> ShortDateText(int year, int month, int day);

// The picture of the user's short date form, widened to four-digit years: dates here span
// the years 100 to 9999, where two digits would be ambiguous ("dd.MM.yyyy" in Russian).
QString ShortDatePicture();
// The same picture of another locale's short date form (the interface's, say).
QString ShortDatePicture(const QLocale& locale);

// The locale whose names of months and weekdays the windows show and say: the user's own
// where it speaks the interface's language (SetInterfaceLanguage), that language's
// otherwise, so that an English interface on a Russian system names its months in English.
// Dates keep the user's short form (ShortDatePicture) whatever the interface.
QLocale InterfaceLocale();
void SetInterfaceLanguage(const QString& language);

// A date and time of day as the calendar record the program exchanges dates in.
SYSTEMTIME ToSystemTime(const QDateTime& dateTime);

// Tests pin the clock to a fixed moment; nothing returns to the real clock.
void PinLocalClock(std::optional<SYSTEMTIME> now);

}  // namespace platform
