// A department's leave schedule as a workbook for spreadsheets (Office Open XML), with three
// sheets: "График отпусков", the form T-7 with its header, one row per part; "Проверка", the
// findings; "По дням", a row per person and a column per day of the year, leave days, days
// off and holidays shaded as the calendar view shades them, and each department's count of
// people away below its people, days over the limit marked. Dates are date cells.
#pragma once

#include <filesystem>
#include <optional>

#include <QByteArray>

#include "formats/safe_write.h"
#include "leave/leave_schedule.h"

// Writes the workbook to `file` with the program's safe write: whole or not at all, an
// existing file kept when anything fails. It is written in one pass straight into the new
// file beside `file`, with no other file anywhere. Nothing on success.
std::optional<WriteFailure> WriteScheduleWorkbook(const Schedule& schedule,
                                                  const std::filesystem::path& file);
