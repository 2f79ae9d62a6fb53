// The application object: it owns the toolkit for the life of the process and runs the
// program's start-up entry.
#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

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

// The language of the program's windows, and of the toolkit's own texts in them (file
// dialogs, standard buttons), whatever the system's locale: `language` (LOMARIS_LANGUAGE,
// "en") where `folder` has the program's translation into it (InstallProgramTranslation),
// Russian, the sources' language, otherwise. Where the system names no real locale (C or
// POSIX, as a new machine without a session has), dates and names take the interface
// language's form ("18.12.2026" in Russian); a real locale keeps its own. The language in
// force, "ru" or the one given.
QString InstallInterfaceLanguage(const QString& name, const QString& language,
                                 const QString& folder);

// Puts the program's own texts, Russian in the sources, into another language: installs
// `folder`/`name`_`language`.qm where that file is. The language is a code of letters and
// "_" ("en", "en_GB"); anything else, or an empty one, installs nothing. The translator
// installed, owned by the application object; null when none was.
QTranslator* InstallProgramTranslation(const QString& name, const QString& language,
                                       const QString& folder);

}  // namespace platform
