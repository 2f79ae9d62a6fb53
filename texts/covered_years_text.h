// The years a production calendar covers, in short, as the options dialog and
// lomaris-settings show them.
#pragma once

#include <string>
#include <vector>

#include "leave/production_calendar.h"

// "2013–2026", or "2013–2026, 2028" with a gap; "нет" for none. Any order, repeats allowed.
std::u16string CoveredYearsText(const std::vector<ProductionYear>& years);
