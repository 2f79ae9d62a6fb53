// Every command-line tool answers --version alike: its name and the version of the package
// it came with, on standard output, and nothing else is done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether the arguments ask for the version and nothing else.
inline bool AsksForVersion(const std::vector<std::string>& arguments) {
    return arguments.size() == 1 && arguments.front() == "--version";
}

// "lomaris-plan 1.0.0\n".
inline std::string VersionLine(std::string_view tool) {
    return std::string(tool) + " " LOMARIS_VERSION "\n";
}
