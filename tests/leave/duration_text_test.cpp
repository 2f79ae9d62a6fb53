#include "leave/duration_text.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Row {
    std::u16string text;
    std::optional<std::int32_t> expected;
};

TEST(DurationText, ReadsLikeAFormattedIntegerField) {
    const Row rows[] = {
        {u" 14 ", 14},
        {u"014", 14},
        {u"+14", 14},
        {u"14a", 14},
        {u"1 4", 1},
        {u"0x10", 0},
        {u"-0", 0},
        {u"-3", -3},
        {u"\t\r\n\v\f 7", 7},
        {u"2800", 2800},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"abc", std::nullopt},
        {u"-", std::nullopt},
        {u"+", std::nullopt},
        {u"+-1", std::nullopt},
        {u"- 1", std::nullopt},
        {u"１４", std::nullopt},      // full-width digits are not decimal digits here
        {u"\u00A014", std::nullopt},  // nor is a no-break space white space
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseDurationText(row.text), row.expected)
            << std::string(row.text.begin(), row.text.end());
    }
}

// Numbers beyond 32 bits are held at the limit instead of wrapping into a small number.
TEST(DurationText, SaturatesAtThe32BitLimits) {
    const Row rows[] = {
        {u"2147483647", INT_MAX},
        {u"2147483648", INT_MAX},
        {u"4294967297", INT_MAX},
        {u"99999999999", INT_MAX},
        {u"99999999999999999999999999999999999999", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"-2147483649", INT_MIN},
        {u"-99999999999", INT_MIN},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ParseDurationText(row.text), row.expected)
            << std::string(row.text.begin(), row.text.end());
    }
}

TEST(DurationText, OnlyTheFirst63CharactersCount) {
    EXPECT_EQ(ParseDurationText(std::u16string(62, u' ') + u"7"), 7);
    EXPECT_EQ(ParseDurationText(std::u16string(63, u' ') + u"7"), std::nullopt);
    EXPECT_EQ(ParseDurationText(std::u16string(60, u' ') + u"12345"), 123);
}

}  // namespace
