#include "texts/covered_years_text.h"

#include <string_view>

#include "leave/year_runs.h"
#include "texts/leave_notes_text.h"

namespace {

constexpr std::u16string_view kNoYears = u"нет";

}  // namespace

std::u16string CoveredYearsText(const std::vector<ProductionYear>& years) {
    std::vector<int> numbers;
    numbers.reserve(years.size());
    for (const ProductionYear& year : years) numbers.push_back(year.year);
    if (numbers.empty()) return std::u16string(kNoYears);
    return YearRunsText(YearRunsOf(std::move(numbers)));
}
