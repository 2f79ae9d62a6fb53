/*
 * Turns text into a 32-bit number in one left-to-right pass: cut to length, skip spaces, take a
 * sign, gather digits, clamp.
 */
#include "leave/duration_text.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kSignificantChars = 63;

constexpr bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::optional<std::int32_t> ParseDurationText(std::u16string_view text) {
    // Cutting first means leading white space and the sign use up the 63 characters too.
    text = text.substr(0, kSignificantChars);
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // Only one sign is taken, so "+-5" and a lone "-" give nothing.
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;

    // One past the largest magnitude either sign can hold; accumulation stops growing there.
    constexpr std::int64_t kCap = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Capping at every digit keeps the next product far within 64 bits: "-9999999999" stops at
        // 2147483649, then is negated and clamped to -2147483648.
        magnitude = std::min(kCap, magnitude * 10 + (text[i] - u'0'));
    }

    const std::int64_t value = negative ? -magnitude : magnitude;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}
