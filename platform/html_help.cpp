/*
 * Answers a help request by opening the compiled help file, checking that the topic is there and
 * only then handing it to a window: TextPopupWindow for short texts, HelpViewer for pages. Each
 * step that finds nothing returns false before a window is touched. The pop-up path finds its file
 * through LocateHelpFile, while the two page functions open the path as given. The owner is the
 * caller's top-level window, or none without a caller.
 */
#include "platform/html_help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/help_file.h"
#include "platform/help_popup_window.h"
#include "platform/help_text_popups.h"
#include "platform/help_viewer.h"

namespace platform {
namespace {

// Red is in the lowest byte: 0x000000FF gives pure red. A negative value gives an invalid colour,
// which TextPopupWindow replaces with the one for tool tips.
QColor ColourOf(std::int32_t colour) {
    if (colour < 0) return {};
    const auto value = static_cast<std::uint32_t>(colour);
    return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                  static_cast<int>((value >> 16) & 0xFFu));
}

// "Arial,10,,BOLD" sets the face, 10 points and bold. value() gives an empty string for a part
// that is not there, so a short description leaves the rest of the application's font as it was.
QFont FontOf(std::u16string_view description) {
    QFont font = QApplication::font();
    const QStringList parts =
        QString::fromUtf16(description.data(), static_cast<qsizetype>(description.size()))
            .split(u',');
    if (!parts.value(0).trimmed().isEmpty()) font.setFamily(parts.value(0).trimmed());
    bool ok = false;
    const int points = parts.value(1).trimmed().toInt(&ok);
    if (ok && points > 0) font.setPointSize(points);
    const QString styles = parts.value(3).toUpper();
    if (styles.contains(QStringLiteral("BOLD"))) font.setBold(true);
    if (styles.contains(QStringLiteral("ITALIC"))) font.setItalic(true);
    if (styles.contains(QStringLiteral("UNDERLINE"))) font.setUnderline(true);
    return font;
}

}  // namespace

QString LocateHelpFile(const QString& name) {
    if (name.isEmpty()) return {};
    // A name with a folder in it is not searched for: it exists as given or the result is empty.
    if (QFileInfo(name).fileName() != name) return QFileInfo::exists(name) ? name : QString();
    for (const QString& folder : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

bool HtmlHelpTextPopup(QWidget* caller, std::u16string_view file, const HelpPopup& popup) {
    const QString name = QString::fromUtf16(file.data(), static_cast<qsizetype>(file.size()));
    const qsizetype separator = name.indexOf(QStringLiteral("::"));
    if (separator < 0) return false;
    const std::unique_ptr<CompiledHelpFile> help =
        CompiledHelpFile::Open(LocateHelpFile(name.left(separator)));
    if (!help) return false;
    const std::optional<QByteArray> texts = help->Read(name.mid(separator + 2).toStdString());
    if (!texts) return false;
    const std::optional<QString> text = FindTextPopup(help->DecodeText(*texts), popup.idString);
    if (!text) return false;

    const TextPopupWindow::Look look{.font = FontOf(popup.pszFont),
                                     .foreground = ColourOf(popup.clrForeground),
                                     .background = ColourOf(popup.clrBackground),
                                     .margins = popup.rcMargins};
    TextPopupWindow::Show(caller ? caller->window() : nullptr, *text, popup.pt, look);
    return true;
}

bool HtmlHelpContext(QWidget* caller, const QString& file, std::uint32_t context) {
    std::unique_ptr<CompiledHelpFile> help = CompiledHelpFile::Open(file);
    if (!help) return false;
    const std::optional<QString> page = help->PageOfContext(context);
    if (!page) return false;
    // The page's path is already a string of its own, so the file can be moved into the call.
    HelpViewer::ShowPage(caller ? caller->window() : nullptr, file, *page, std::move(help));
    return true;
}

bool HtmlHelpTopic(QWidget* caller, const QString& file, const QString& topic) {
    std::unique_ptr<CompiledHelpFile> help = CompiledHelpFile::Open(file);
    if (!help) return false;
    // The part after "#" is cut off only for the check; the viewer gets the whole topic. A topic
    // that is only a part, "#part", is refused.
    const QString page = topic.section(u'#', 0, 0);
    if (page.isEmpty() || !help->Read((page.startsWith(u'/') ? page : u'/' + page).toStdString()))
        return false;
    HelpViewer::ShowPage(caller ? caller->window() : nullptr, file, topic, std::move(help));
    return true;
}

}  // namespace platform
