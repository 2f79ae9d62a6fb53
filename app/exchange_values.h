// Data exchange of the program's own value types with controls: DateValue with date
// pickers, whole numbers with edit boxes.
#pragma once

#include <cstdint>

#include "leave/date_value.h"
#include "platform/data_exchange.h"

// Show: a date that converts to a calendar record sets the picker; one that does not (not
// valid, or outside the years 100 to 9999) leaves it as it was, as does a date the picker
// refuses. Read: the picker's date and time of day.
void ExchangeDate(platform::DataExchange& dx, int id, DateValue& value);

// Show: the number in plain decimals. Read: the text the way a "%d" field of formatted
// input reads it (leave/duration_text.h); a text without a number fails the exchange with
// "Please enter an integer.", the box focused and its whole text selected. False then.
bool ExchangeWholeNumber(platform::DataExchange& dx, int id, std::int32_t& value);
