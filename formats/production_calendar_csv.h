// The open-data CSV layout of production calendars: a header row, then one row per year with
// the year, twelve cells listing each month's days off ("1,2,3,8*,9+": `*` a shortened
// working day, `+` a moved day off), then total columns, which are not read. A Saturday or
// Sunday a month cell leaves out is a working weekend day; a Monday to Friday it lists is a
// day off. Commas or semicolons between the fields, as spreadsheets save them.
#pragma once

#include <string_view>
#include <vector>

#include "leave/production_calendar.h"

// The years of the table in the order they stand, each with its entries sorted by date.
// Throws ProductionCalendarFileError.
std::vector<ProductionYear> ParseProductionCalendarCsv(std::string_view contents);
