// The XML layout of production calendar years, one year a file, as the shipped years and
// the years a user imports are kept: <calendar year="2024"> with
// <days><day d="MM.DD" t="1|2|3"/>...</days>; the holiday list and the h and f attributes
// are read past.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "leave/production_calendar.h"

// The year a file holds, its entries sorted by date. Throws ProductionCalendarFileError.
std::vector<ProductionYear> ParseProductionCalendarXml(std::string_view contents);

// One year in the XML layout, UTF-8; ParseProductionCalendarXml reads it back unchanged.
std::string ProductionYearToXml(const ProductionYear& year);
