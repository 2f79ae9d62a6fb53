// The application object: it owns the toolkit for the life of the process and runs the
// program's start-up entry.
#pragma once

#include <QLocale>

namespace platform {

class Application {
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Starts the toolkit, puts its own texts into the user's language, gives screen readers
    // the platform's accessible objects (platform/accessibility.h) and calls InitInstance; runs an event loop only when that asks for one. The process's exit code.
    int Run(int& argc, char** argv);

protected:
    // The start-up entry. False: the process ends as soon as it returns.
    virtual bool InitInstance() = 0;
};

// Makes the toolkit's own texts (edit menus, standard buttons) speak the locale's language
// where its translations are installed. False when there are none for that language.
bool InstallToolkitTranslations(const QLocale& locale);

}  // namespace platform
