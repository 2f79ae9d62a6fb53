// The application object: shows the main window and ends the process when it closes.
#pragma once

#include "platform/application.h"

class CLeaveApp : public platform::Application {
public:
    // Help for the windows other than the main one comes from the compiled HTML Help file
    // named after the executable.
    CLeaveApp();

protected:
    bool InitInstance() override;
};
