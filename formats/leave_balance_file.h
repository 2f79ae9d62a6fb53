// What one person enters in the leave balance window, kept in a file of its own beside
// calc.cfg: the hire date, the annual days, the periods that do not count towards the leave
// service and the leaves taken. Plain UTF-8 text, a line a fact, dates as YYYY-MM-DD:
//
//     hire 2021-03-15
//     annual 28
//     unpaid 2022-01-10 2022-01-29
//     child_care 2023-02-01 2025-01-31
//     absence 2024-05-06 2024-05-06
//     leave 2021-10-01 2021-10-14 14
//
// A leave keeps the days it was counted with when it was added, so that a later change of
// the settings does not rewrite the past. Lines starting with '#' are comments.
#pragma once

#include <QByteArray>
#include <filesystem>
#include <optional>

#include "leave/leave_balance.h"

inline constexpr char kLeaveBalanceFileName[] = "leave-balance.txt";

// What reading the file gave: the history, or nothing where there is no such file yet; a
// damaged file gives the line that could not be read (counted from 1) and no history.
struct LeaveBalanceFile {
    std::optional<LeaveHistory> history;
    long badLine = 0;
};

LeaveBalanceFile ReadLeaveBalanceFile(const std::filesystem::path& file);
LeaveBalanceFile ParseLeaveBalance(const QByteArray& text);
QByteArray LeaveBalanceText(const LeaveHistory& history);
