// The colours of the days' kinds as 0xRRGGBB, for every picture of days the program makes:
// the calendar view, the department schedule on screen and on paper, and its workbook. Plain
// numbers, so that the workbook, which draws no picture, paints with the same ones.
#pragma once

#include <cstdint>

namespace day_palette {

inline constexpr std::uint32_t kCountedFill = 0x2A62A8;    // a day of leave that counts
inline constexpr std::uint32_t kUncountedFill = 0xD6E4F5;  // a day of leave that does not
inline constexpr std::uint32_t kUncountedHatch = 0x4A7FC0;
inline constexpr std::uint32_t kDayOffFill = 0xEEEEEE;
inline constexpr std::uint32_t kDayOffText = 0xB3261E;
inline constexpr std::uint32_t kWeekendDots = 0x808080;
inline constexpr std::uint32_t kWeekendDotsOnLeave = 0xA8C4E8;
inline constexpr std::uint32_t kHolidayFill = 0xD32F2F;
inline constexpr std::uint32_t kHolidayLine = 0x7A1010;
inline constexpr std::uint32_t kMovedFill = 0xE07B00;
inline constexpr std::uint32_t kMovedLine = 0x7A4300;
inline constexpr std::uint32_t kWorkingFill = 0x2E7D32;
inline constexpr std::uint32_t kWorkingLine = 0x174A1A;
inline constexpr std::uint32_t kWorkDayFrame = 0x202020;
// A department's day with more of its people away than its limit allows.
inline constexpr std::uint32_t kOverLimitFill = 0xF6C6C6;
inline constexpr std::uint32_t kOverLimitLine = 0xB01010;

}  // namespace day_palette
