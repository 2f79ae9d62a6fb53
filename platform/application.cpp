#include "platform/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/accessibility.h"
#include "platform/local_services.h"

namespace platform {

int Application::Run(int& argc, char** argv) {
    QApplication toolkit(argc, argv);
    UseSystemLocalServices();
    InstallToolkitTranslations(QLocale::system());
    InstallAccessibleInterfaces();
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

}  // namespace platform
