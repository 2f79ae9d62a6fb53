// Dates in tables of leaves: read as people and spreadsheets write them, written as ISO dates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "leave/date_value.h"
#include "leave/system_time.h"

// A date as YYYY-MM-DD or DD.MM.YYYY, spaces around it allowed; nothing when the text is
// neither or names no day between 1 January 100 and 31 December 9999.
std::optional<SYSTEMTIME> ParseFirstDay(std::string_view text);

// A date as YYYY-MM-DD; empty for a date without calendar parts (beyond 31 December 9999,
// which a calendar with every weekday off leads to).
std::string IsoDateText(const DateValue& date);
