// lomaris-schedule: with a file to write (--xlsx, --pdf) the command line writes it and
// opens no window; otherwise the window opens, with the table given loaded.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/application.h"
#include "platform/message_box.h"
#include "platform/window_placement.h"
#include "schedule/schedule_pdf.h"
#include "schedule/schedule_window.h"
#include "tools/schedule_command.h"

namespace {

int g_argc = 0;
char** g_argv = nullptr;

int OpenWindow(const ScheduleCommand& command) {
    QApplication app(g_argc, g_argv);
    // The interface's language, the toolkit's file dialogs with it, as the planner's.
    platform::InstallInterfaceLanguage(
        QStringLiteral("lomaris"), qEnvironmentVariable("LOMARIS_LANGUAGE"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")));
    platform::InstallAccessibleInterfaces();
    ScheduleWindow window(ScheduleSource{command.folder, command.year, command.maxAway});
    platform::SetMainWindow(&window);
    window.resize(window.sizeHint());
    // Inside the screen with its frame, title bar and all, as the planner's windows are.
    new platform::ScreenPlacement(&window, true);
    window.show();
    if (!command.table.empty())
        window.OpenTable(QString::fromStdU16String(command.table.u16string()));
    const int status = app.exec();
    platform::SetMainWindow(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // Drawing a PDF needs fonts, not a display: the command line draws offscreen unless
    // told otherwise. The application ends before main() does, while Qt's own data lives.
    std::unique_ptr<QGuiApplication> app;
    // Run outside a desktop session (a scheduled job, a remote shell), the process has no
    // runtime folder, and the toolkit would warn of that on every run and use a shared one in
    // /tmp: it gets a private one for the run, removed after.
    std::unique_ptr<QTemporaryDir> runtime;
    const auto writePdf = [&app, &runtime](const Schedule& schedule,
                                           const std::filesystem::path& file) {
        if (!QCoreApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
                runtime = std::make_unique<QTemporaryDir>();
                if (runtime->isValid())
                    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
            }
            app = std::make_unique<QGuiApplication>(g_argc, g_argv);
        }
        return WriteSchedulePdf(schedule, file);
    };
    const int status = ScheduleProgramMain(arguments, std::cout, std::cerr, writePdf, OpenWindow);
    app.reset();
    if (runtime) qunsetenv("XDG_RUNTIME_DIR");
    return status;
}
