// The command line of lomaris-schedule without its window and PDF, as a program of its own,
// so that the tests run it as a user does: a process with its own output, status and
// limits.
#include <iostream>

#include "tools/schedule_command.h"

int main(int argc, char** argv) {
    constexpr int kNoWindowHere = 3;
    return ScheduleProgramMain(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                               std::cerr, {}, [](const ScheduleCommand&) { return kNoWindowHere; });
}
