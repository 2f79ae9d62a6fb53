/*
 * Builds the warning shown when saving the settings fails, as three lines: the general failure,
 * the file with its reason, and the state the files were left in.
 */
#include "formats/settings_messages.h"

#include <QString>
#include <QStringList>

#include "formats/safe_write.h"

namespace {

constexpr char16_t kFileNotWrittenText[] = u"Файл «%1» не записан: %2.";
constexpr char16_t kFileNotRemovedText[] = u"Файл «%1» не удалён: %2.";
constexpr char16_t kNothingChangedText[] = u"Настройки остались прежними.";
constexpr char16_t kNotRestoredText[] =
    u"Прежнее содержимое не удалось вернуть файлам %1: настройки сохранены не полностью.";

}  // namespace

std::u16string SaveSettingsFailedText(const WriteFailure& failure) {
    QString text = QString::fromUtf16(kSaveSettingsFailedText) + QLatin1Char('\n');
    // Both values go in through one arg call, so a "%1" or "%2" inside a file name is not taken
    // for a placeholder.
    text += QString::fromUtf16(failure.removing ? kFileNotRemovedText : kFileNotWrittenText)
                .arg(failure.ShownFile(), QString::fromStdU16String(failure.Reason()));
    text += QLatin1Char('\n');
    // An empty list means every file kept its old contents; otherwise the files are named, as in
    // «a», «b».
    if (failure.notRestored.empty()) {
        text += QString::fromUtf16(kNothingChangedText);
    } else {
        QStringList files;
        for (const std::filesystem::path& file : failure.notRestored) {
            files << QStringLiteral("«%1»").arg(ShownFileName(file));
        }
        text += QString::fromUtf16(kNotRestoredText).arg(files.join(QStringLiteral(", ")));
    }
    return text.toStdU16String();
}
