// The table of a department's leave schedule, as HR keeps it in a spreadsheet: one row per
// part of a leave. Read as spreadsheets save CSV: UTF-8 with or without a byte-order mark, or
// Windows-1251; commas or semicolons; headers in English or Russian, in any case and order:
//
//     department        Структурное подразделение
//     position          Должность
//     person            ФИО
//     personnel_number  Табельный номер
//     first_day         Дата начала          YYYY-MM-DD or DD.MM.YYYY
//     days              Количество дней      1 ... 2800
//     entitled_days     Положено дней        optional, 1 ... 2800
//
// A row that cannot be read is described and left out; the others are read. A table that
// cannot be read at all (not text, no header, a column missing) gives its problem and no
// rows. Memory grows with the rows kept, never with a damaged row's size.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string_view>

#include "leave/leave_schedule.h"

// The most rows read; the rest of a larger table is reported, not read.
inline constexpr long kMaxScheduleRows = 200000;
// The longest text a field may hold, in characters.
inline constexpr std::size_t kMaxScheduleFieldChars = 1000;

// The column's header names: English first, then Russian.
std::string_view ScheduleColumnKey(ScheduleColumn column);
std::u16string_view ScheduleColumnHeading(ScheduleColumn column);

ScheduleTable ReadScheduleTable(std::istream& in);
// Only a regular file is opened; a folder, a pipe or a device is a table that cannot be
// read (cannotRead, with the system's code nearest to it).
ScheduleTable ReadScheduleTableFile(const std::filesystem::path& file);
