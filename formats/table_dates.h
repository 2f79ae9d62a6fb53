// Dates in tables of leaves, read as people and spreadsheets write them, and written back in
// the form they came in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "leave/date_value.h"

enum class TableDateForm {
    iso,     // YYYY-MM-DD
    dotted,  // DD.MM.YYYY
};

struct TableDate {
    DateValue date;  // a valid date at midnight
    TableDateForm form = TableDateForm::iso;
};

// A date as YYYY-MM-DD or DD.MM.YYYY, spaces around it allowed; nothing when the text is
// neither or names no day between 1 January 100 and 31 December 9999.
std::optional<TableDate> ReadTableDate(std::string_view text);
// Whether the text has one of those forms, whatever day it names: "29.02.2026" has it.
bool HasTableDateForm(std::string_view text);

// The date in that form; empty for a date without calendar parts (beyond 31 December 9999).
std::string TableDateText(const DateValue& date, TableDateForm form);
