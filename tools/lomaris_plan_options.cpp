/*
 * Stores one settings option at a time in PlanOptions and puts command-line mistakes into words;
 * texts are returned for the caller to print.
 */
#include "tools/lomaris_plan_options.h"

std::optional<std::string> TakeSettingsOption(const GivenOption& given, PlanOptions& options) {
    const std::string name(given.name);
    if (given.name == "--dir") {
        options.folder = given.value;
    } else if (given.name == "--production-calendar") {
        // Checked before anything is stored, so a refused value leaves `options` unchanged.
        if (given.value != "on" && given.value != "off") return name + " takes on or off";
        options.productionCalendar = given.value == "on";
    } else {
        // Any name but the two above ends here, so callers must pass only options of the settings.
        if (given.value != "1" && given.value != "0") return name + " takes 0 or 1";
        options.includeDaysOff = given.value == "1";
    }
    return std::nullopt;
}

std::string MistakeText(const CommandLineFailure& failure) {
    switch (failure.mistake) {
        case CommandLineMistake::unknownOption:
        case CommandLineMistake::strayArgument:
            return "unknown argument '" + failure.argument + "'";
        case CommandLineMistake::missingValue: return failure.argument + " needs a value";
        case CommandLineMistake::repeatedOption: return failure.argument + " is given twice";
    }
    return {};
}
