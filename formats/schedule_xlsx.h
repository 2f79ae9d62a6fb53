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

// The workbook's bytes; nothing when the library that writes it fails (it works through
// temporary files: a full temporary folder), with what the system said in `failure`.
std::optional<QByteArray> ScheduleWorkbook(const Schedule& schedule, WriteFailure& failure);

// Writes the workbook to `file` with the program's safe write: whole or not at all, an
// existing file kept when anything fails. Nothing on success.
std::optional<WriteFailure> WriteScheduleWorkbook(const Schedule& schedule,
                                                  const std::filesystem::path& file);
