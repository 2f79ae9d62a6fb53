#include "app/leave_app.h"

#include <QCoreApplication>
#include <QDir>

#include "app/leave_dlg.h"
#include "platform/application.h"
#include "platform/application_help.h"
#include "platform/message_box.h"

CLeaveApp::CLeaveApp() {
    platform::UseHtmlHelp();
}

bool CLeaveApp::InitInstance() {
    // The texts are Russian; LOMARIS_LANGUAGE=en shows them in English where the program's
    // translations folder has that language, the toolkit's own texts with them. Before the
    // first window: texts made once, such as the notes' words, are made in the language
    // installed then.
    platform::InstallInterfaceLanguage(
        QStringLiteral("lomaris"), qEnvironmentVariable("LOMARIS_LANGUAGE"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")));
    // The toolkit's controls need no preparing beyond the application object.
    CLeaveDlg dlg;
    platform::SetMainWindow(&dlg);
    dlg.DoModal();
    platform::SetMainWindow(nullptr);
    return false;  // no event loop: the process ends here
}
