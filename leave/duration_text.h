// How the text of the duration box becomes a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads a whole number the way a "%d" field of formatted input does: only the first 63
// characters count, leading white space is skipped, an optional sign, then at least one
// decimal digit; reading stops at the first non-digit and the rest is ignored ("14a" is
// 14, "1 4" is 1, "0x10" is 0). Nothing when no digit follows. A number beyond the 32-bit
// range is held at the nearest 32-bit limit rather than wrapping around.
std::optional<std::int32_t> ParseDurationText(std::u16string_view text);
