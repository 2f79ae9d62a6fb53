// lomaris-plan best: the best dates for a leave, or for its parts, as CSV, with the settings
// of a working folder (the same calendar and counting mode as a plan of leaves).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Runs `lomaris-plan best` with the arguments after "best"; the list goes to `out`, usage
// errors, refusals and warnings to `errors`. Returns the exit status: 0 with a list, 1 when
// nothing fits (the parts in the period), 2 when the request or the settings are refused.
int RunBestDates(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors);
