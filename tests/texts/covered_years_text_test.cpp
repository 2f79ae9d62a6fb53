// The covered years in short, as the options dialog and lomaris-settings show them.
#include "texts/covered_years_text.h"

#include <gtest/gtest.h>

namespace {

// Both ends are included, so Range(2013, 2026) gives fourteen years; a first year after the last
// gives none.
std::vector<int> Range(int first, int last) {
    std::vector<int> years;
    for (int year = first; year <= last; ++year) years.push_back(year);
    return years;
}

struct Covered {
    std::vector<int> years;
    std::u16string text;
};

TEST(CoveredYearsText, ShowsRunsOfYears) {
    // Input need not be sorted or free of repeats: 2027, 2024, 2025, 2024 reads as one run and one
    // single year.
    const Covered cases[] = {
        {{}, u"нет"},
        {{2027}, u"2027"},
        {Range(2013, 2026), u"2013–2026"},
        {{2013, 2014, 2015, 2017, 2026, 2027, 2028}, u"2013–2015, 2017, 2026–2028"},
        {{2027, 2024, 2025, 2024}, u"2024–2025, 2027"},
    };
    for (const Covered& c : cases) {
        std::vector<ProductionYear> years;
        // Only the number is filled in.
        for (int number : c.years) years.push_back({number, {}});
        EXPECT_EQ(CoveredYearsText(years), c.text);
    }
}

}  // namespace
