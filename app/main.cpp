/*
 * Hands the command line to the application object and returns its result as the exit code.
 */
#include "app/leave_app.h"

int main(int argc, char** argv) {
    CLeaveApp app;
    return app.Run(argc, argv);
}
