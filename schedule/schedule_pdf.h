// The schedule printed for signing: the form T-7 "График отпусков" on landscape A4 pages
// (the form's header on the first page, the table's headings on every page, the head of
// HR's signature after the last row), then the picture of the year, a department after
// another, with its headings on every page.
#pragma once

#include <QByteArray>
#include <filesystem>
#include <optional>

#include "formats/safe_write.h"
#include "leave/leave_schedule.h"

// The PDF's bytes. Needs a QGuiApplication (for the fonts); no display.
QByteArray SchedulePdf(const Schedule& schedule);

// Writes the PDF with the program's one safe write: whole or not at all, and an existing
// file kept when it cannot.
std::optional<WriteFailure> WriteSchedulePdf(const Schedule& schedule,
                                             const std::filesystem::path& file);
