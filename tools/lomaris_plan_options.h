// What the commands of lomaris-plan (the plan, best, balance) read alike from their command
// lines: the options of the settings, and the words of a mistake.
#pragma once

#include <optional>
#include <string>

#include "tools/command_line.h"
#include "tools/lomaris_plan.h"

// The entry the commands other than the plan give the options of the settings in their
// usage: the plan's usage tells what they do.
inline constexpr char kSettingsOptionsHelp[] = "as for a plan of leaves";

// Takes one of the options of the settings (--dir, --production-calendar, --include-days-off)
// into `options`; what is wrong with its value, for the user, when something is.
std::optional<std::string> TakeSettingsOption(const GivenOption& given, PlanOptions& options);

// A mistake in the command line in the words lomaris-plan says it in: "unknown argument
// '--week'", "--days needs a value".
std::string MistakeText(const CommandLineFailure& failure);
