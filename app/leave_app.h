// The application object: shows the main window and ends the process when it closes.
#pragma once

#include "platform/application.h"

class CLeaveApp : public platform::Application {
protected:
    bool InitInstance() override;
};
