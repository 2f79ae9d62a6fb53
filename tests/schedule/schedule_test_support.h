// Schedules for the window's and the printout's tests, worked out by the real planning over
// the shipped settings: Saturday and Sunday off, the Russian public holidays, days off
// counted in a leave's length, and the shipped production calendar.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "leave/leave_schedule.h"

struct PartRow {
    std::string department;
    std::string person;
    std::string number;
    int year, month, day;
    int days;
    std::string position = "Бухгалтер";
};

std::shared_ptr<const Schedule> PlanRows(const std::vector<PartRow>& rows,
                                         std::optional<std::int32_t> maxAway = std::nullopt,
                                         std::optional<int> year = std::nullopt);

// A department's year: five people of "Бухгалтерия", three of them away on the same days
// with a limit of two, one with parts 10 + 10 + 8 (no part of 14 days), one whose two parts
// touch; and "Склад" with 14 + 7 + 7 (nothing to say).
std::shared_ptr<const Schedule> DepartmentYear();

// The text of a PDF (pdftotext -layout), of its page `page` (1 ...) or of all pages (0).
QString PdfText(const QString& file, int page = 0);
// pdfinfo's "Pages:" and "Page size:".
int PdfPages(const QString& file);
QString PdfPageSize(const QString& file);
