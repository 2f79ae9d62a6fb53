#include "formats/settings_messages.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "formats/safe_write.h"

namespace {

constexpr char kContext[] = "SettingsMessages";
constexpr char kFileNotWrittenText[] =
    QT_TRANSLATE_NOOP("SettingsMessages", "Файл «%1» не записан: %2.");
constexpr char kFileNotRemovedText[] =
    QT_TRANSLATE_NOOP("SettingsMessages", "Файл «%1» не удалён: %2.");
constexpr char kNothingChangedText[] =
    QT_TRANSLATE_NOOP("SettingsMessages", "Настройки остались прежними.");
constexpr char kNotRestoredText[] = QT_TRANSLATE_NOOP(
    "SettingsMessages",
    "Прежнее содержимое не удалось вернуть файлам %1: настройки сохранены не полностью.");

QString Tr(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

}  // namespace

std::u16string SaveSettingsFailedText(const WriteFailure& failure) {
    QString text = kSaveSettingsFailedText.ToQString() + QLatin1Char('\n');
    text += Tr(failure.removing ? kFileNotRemovedText : kFileNotWrittenText)
                .arg(failure.ShownFile(), QString::fromStdU16String(failure.Reason()));
    text += QLatin1Char('\n');
    if (failure.notRestored.empty()) {
        text += Tr(kNothingChangedText);
    } else {
        QStringList files;
        for (const std::filesystem::path& file : failure.notRestored) {
            files << QStringLiteral("«%1»").arg(ShownFileName(file));
        }
        text += Tr(kNotRestoredText).arg(files.join(QStringLiteral(", ")));
    }
    return text.toStdU16String();
}
