#include "app/leave_app.h"

#include "app/leave_dlg.h"
#include "platform/application_help.h"
#include "platform/message_box.h"

CLeaveApp::CLeaveApp() {
    platform::UseHtmlHelp();
}

bool CLeaveApp::InitInstance() {
    // The toolkit's controls need no preparing beyond the application object.
    CLeaveDlg dlg;
    platform::SetMainWindow(&dlg);
    dlg.DoModal();
    platform::SetMainWindow(nullptr);
    return false;  // no event loop: the process ends here
}
