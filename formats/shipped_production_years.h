// The production calendars shipped inside the program, compiled into a table at build time
// from res/production-calendar/ (formats/compile_shipped_years.cpp), so that starting the
// program reads no XML.
#pragma once

#include <vector>

#include "leave/production_calendar.h"

// The shipped years as their files read: sorted, each with its entries sorted by date.
std::vector<ProductionYear> CompiledShippedYears();
