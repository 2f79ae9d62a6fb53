// Dates in tables of leaves, read as people and spreadsheets write them.
#pragma once

#include <optional>
#include <string_view>

#include "leave/date_value.h"

// A date as YYYY-MM-DD or DD.MM.YYYY, spaces around it allowed; nothing when the text is
// neither or names no day between 1 January 100 and 31 December 9999.
std::optional<DateValue> ReadTableDate(std::string_view text);
