/*
 * Starts the toolkit, hands control to the program's start-up entry, and installs translations for
 * the program's texts and the toolkit's. The program's translation is tried first, since whether
 * it loads decides the language everything after it follows. Translators belong to the application
 * object, so that object must exist before any of them is installed.
 */
#include "platform/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>

#include "platform/accessibility.h"
#include "platform/local_services.h"

namespace platform {

int Application::Run(int& argc, char** argv) {
    QApplication toolkit(argc, argv);
    UseSystemLocalServices();
    InstallAccessibleInterfaces();
    // A refusal still gives exit code 0, and the event loop is never entered.
    if (!InitInstance()) return 0;
    return QApplication::exec();
}

bool InstallToolkitTranslations(const QLocale& locale) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString InstallInterfaceLanguage(const QString& name, const QString& language,
                                 const QString& folder) {
    // Asked for "de" without a usable file for it, this gives "ru", so the toolkit's texts and the
    // returned code do not disagree with the program's windows.
    const QString inForce =
        InstallProgramTranslation(name, language, folder) ? language : QStringLiteral("ru");
    const QLocale interface = inForce == QLatin1String("ru")
                                  ? QLocale(QLocale::Russian, QLocale::Russia)
                                  : QLocale(inForce);
    InstallToolkitTranslations(interface);
    if (QLocale::system().language() == QLocale::C) QLocale::setDefault(interface);
    SetInterfaceLanguage(inForce);
    return inForce;
}

QTranslator* InstallProgramTranslation(const QString& name, const QString& language,
                                       const QString& folder) {
    // The language only chooses among the files of the folder: no path goes through it.
    const bool isCode =
        !language.isEmpty() && language.size() <= 8 && language.front() != u'_' &&
        std::all_of(language.begin(), language.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        });
    // "en_GB" passes; "../en" fails at the dot, "_en" at its first character, and nine letters are
    // too long.
    if (!isCode) return nullptr;
    // That file and no other: the toolkit's loader would try shorter names when it is missing.
    const QString file = QDir(folder).filePath(name + u'_' + language + QStringLiteral(".qm"));
    if (!QFileInfo(file).isFile()) return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Deleted here on failure, since the application object would otherwise keep the useless
    // translator until it is destroyed itself.
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace platform
