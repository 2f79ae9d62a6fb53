// lomaris-plan balance: how many days of leave each person of a table has on a date, or is
// paid out on leaving, with the settings of a working folder (the same calendar and counting
// mode as a plan of leaves, for the days the leaves taken use).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs `lomaris-plan balance` with the arguments after "balance"; the balances go to `out`,
// usage errors, the rows that cannot be read and warnings to `errors`. Returns the exit
// status: 0 with every person answered, 1 when some rows were bad (their people are left
// out), 2 when nothing could be answered.
int RunBalance(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors);
