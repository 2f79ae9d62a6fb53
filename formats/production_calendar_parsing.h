// What the readers of the production calendar's layouts share: the errors that say where a
// file is wrong, the year's limits and the entries of one year as they are read.
// Inside the formats library only.
#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringView>
#include <map>
#include <utility>

#include "formats/production_calendar_error.h"
#include "leave/day_number.h"

namespace production_calendar {

// The readers' texts: ProductionCalendarFile::tr("...").
struct ProductionCalendarFile {
    Q_DECLARE_TR_FUNCTIONS(ProductionCalendarFile)
};

inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 9999;

[[noreturn]] void Fail(const QString& text);
// "Строка 12: ", the start of an error about that line.
QString AtLine(qint64 line);
[[noreturn]] void FailTooLarge();

// Saturday or Sunday: the days off a production calendar's year has without a decree.
inline bool IsWeekend(int year, int month, int day) {
    const int weekday = day_number::WeekdayOf(
        day_number::FromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    return weekday == 7 || weekday == 1;  // 1 = Sunday ... 7 = Saturday
}

// The year of a file, checked; `where` starts the error text.
int ParseYear(QStringView text, const QString& where);

// The entries of one year as they are read, one per day at most.
class YearEntries {
public:
    explicit YearEntries(int year) : m_year(year) {}

    // False when the day already has an entry.
    bool Add(int month, int day, DatedDayKind kind) {
        return m_days.emplace(std::pair{month, day}, kind).second;
    }

    ProductionYear Take() const {
        ProductionYear year{m_year, {}};
        for (const auto& [date, kind] : m_days) year.days.push_back({date.first, date.second, kind});
        return year;
    }

private:
    int m_year;
    std::map<std::pair<int, int>, DatedDayKind> m_days;  // sorted by month, then day
};

}  // namespace production_calendar
