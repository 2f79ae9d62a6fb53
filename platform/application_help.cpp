/*
 * Opens the application's help at a context number or a page, using settings shared by the whole
 * process. The file is worked out anew for each request, so a path set later takes effect at the
 * next one.
 */
#include "platform/application_help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/html_help.h"
#include "platform/message_box.h"

namespace platform {
namespace {

struct HelpSettings {
    bool htmlHelp = false;
    QString file;
};

HelpSettings& Settings() {
    static HelpSettings settings;
    return settings;
}

}  // namespace

void UseHtmlHelp() {
    Settings().htmlHelp = true;
}

QString ApplicationHelpFile() {
    if (!Settings().file.isEmpty()) return Settings().file;
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // Only the last suffix is cut: "app.exe" gives "app.CHM", "app.1.exe" gives "app.1.CHM".
    const QString name =
        executable.suffix().isEmpty() ? executable.fileName() : executable.completeBaseName();
    return executable.dir().filePath(name + QStringLiteral(".CHM"));
}

void SetApplicationHelpFile(const QString& path) {
    // An empty path brings the default beside the executable back.
    Settings().file = path;
}

void ShowApplicationHelp(QWidget* caller, std::uint32_t context) {
    // Without UseHtmlHelp the viewer is not even tried, and the message follows directly.
    if (Settings().htmlHelp && HtmlHelpContext(caller, ApplicationHelpFile(), context)) return;
    MessageBox(u"Failed to launch help.", MessageIcon::warning);
}

void ShowApplicationHelp(QWidget* caller, const QString& topic) {
    if (Settings().htmlHelp && HtmlHelpTopic(caller, ApplicationHelpFile(), topic)) return;
    MessageBox(caller, u"Failed to launch help.", MessageIcon::warning);
}

}  // namespace platform
