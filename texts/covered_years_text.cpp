/*
 * Gathers the calendar's year numbers, then lets YearRunsOf group them and YearRunsText write
 * them.
 */
#include "texts/covered_years_text.h"

#include <QCoreApplication>

#include "leave/year_runs.h"
#include "texts/leave_notes_text.h"

namespace {

// The covered years when there are none.
struct CoveredYears {
    Q_DECLARE_TR_FUNCTIONS(CoveredYears)
};

}  // namespace

std::u16string CoveredYearsText(const std::vector<ProductionYear>& years) {
    std::vector<int> numbers;
    numbers.reserve(years.size());
    for (const ProductionYear& year : years) numbers.push_back(year.year);
    // Needs a word of its own: YearRunsText writes nothing when there are no runs.
    if (numbers.empty()) return CoveredYears::tr("нет").toStdU16String();
    return YearRunsText(YearRunsOf(std::move(numbers)));
}
