// Production calendar files as a user hands them over: the layout (XML or CSV, see
// production_calendar_xml.h and production_calendar_csv.h) and the encoding (UTF-8, or UTF-16
// with its byte-order mark as a spreadsheet saves "Unicode text") told by the contents, and
// the Russian error that says what is wrong and where.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/production_calendar_error.h"
#include "leave/production_calendar.h"

// The years a file's contents hold, in the order they stand, each with its entries sorted by
// date; the layout is told by the contents. Throws ProductionCalendarFileError.
std::vector<ProductionYear> ParseProductionCalendar(std::string_view contents);

// The same for a file on disk; a file larger than kMaxProductionCalendarFileSize, or one
// that cannot be read, is refused with the error too.
std::vector<ProductionYear> ReadProductionCalendarFile(const std::filesystem::path& file);
