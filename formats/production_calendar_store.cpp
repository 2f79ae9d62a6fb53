#include "formats/production_calendar_store.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>

#include "formats/folder_save.h"
#include "formats/production_calendar_file.h"
#include "formats/production_calendar_xml.h"
#include "formats/safe_write.h"
#include "formats/settings_file.h"
#include "formats/shipped_production_years.h"
#include "platform/regular_file.h"

namespace {

// The store's texts: ProductionCalendarStore::tr("...").
struct ProductionCalendarStore {
    Q_DECLARE_TR_FUNCTIONS(ProductionCalendarStore)
};

constexpr char kSwitchKey[] = "enabled";

QString QtName(const std::filesystem::path& file) {
    return QString::fromStdU16String(file.u16string());
}

std::filesystem::path ImportedFolder(const std::filesystem::path& folder) {
    return folder / kProductionCalendarFolderName;
}

// A switch file is a few lines; anything longer is not one.
constexpr qint64 kMaxSwitchFileSize = 4096;

// The covered years when there are none.

constexpr char kRemoveOrImportAgainText[] = QT_TRANSLATE_NOOP(
    "ProductionCalendarStore",
    "Загрузите календарь на этот год заново («Настройки», кнопка «Производственный "
    "календарь...») или удалите его (кнопка «Удалить загруженный год»).");

// What stands in a switch file; `trouble` says why it cannot be taken for an answer.
struct SwitchFile {
    bool enabled = true;
    QString trouble;
};

// A value as it may be quoted in a message: printable and short.
QString Shown(const QByteArray& value) {
    QString text = QString::fromUtf8(value.left(40));
    text.removeIf([](QChar c) { return !c.isPrint(); });
    return value.size() > 40 ? text + QStringLiteral("…") : text;
}

SwitchFile ReadSwitch(const std::filesystem::path& folder) {
    QFile in;
    switch (platform::OpenRegularFileForReading(
        in, QtName(folder / kProductionCalendarSwitchFileName))) {
        case platform::OpenOutcome::opened: break;
        case platform::OpenOutcome::missing: return {};  // never saved: the default
        case platform::OpenOutcome::folder:
            return {true, ProductionCalendarStore::tr("Это папка, а не файл.")};
        case platform::OpenOutcome::pipe:
            return {true, ProductionCalendarStore::tr("Это не файл, а именованный канал.")};
        case platform::OpenOutcome::device:
            return {true, ProductionCalendarStore::tr("Это не файл, а устройство.")};
        case platform::OpenOutcome::denied:
            return {true, ProductionCalendarStore::tr("Нет прав на чтение этого файла.")};
        case platform::OpenOutcome::failed:
            return {true, ProductionCalendarStore::tr("Не удалось открыть файл для чтения.")};
    }
    QByteArray bytes = in.read(kMaxSwitchFileSize + 1);
    if (in.error() != QFileDevice::NoError) {
        return {true, ProductionCalendarStore::tr("Не удалось прочитать файл.")};
    }
    if (bytes.size() > kMaxSwitchFileSize) {
        return {true, ProductionCalendarStore::tr(
                          "Файл слишком велик: в нём ожидается одна строка enabled=1 "
                          "или enabled=0.")};
    }

    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);  // as some editors save it

    // Lines of key=value; blank lines, comments (# or ;) and section headers are passed
    // over, and so are keys other than ours, which a later version may add.
    std::optional<bool> enabled;
    int number = 0;
    for (QByteArray line : bytes.split('\n')) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';') ||
            line.startsWith('[')) {
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            return {true,
                    ProductionCalendarStore::tr("Строка %1 не похожа на запись «ключ=значение».")
                        .arg(number)};
        }
        if (line.left(equals).trimmed() != kSwitchKey) continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (value != "0" && value != "1") {
            return {true, ProductionCalendarStore::tr(
                              "Строка %1: у enabled значение «%2», а ожидается 1 или 0.")
                              .arg(number)
                              .arg(Shown(value))};
        }
        if (enabled) {
            return {
                true,
                ProductionCalendarStore::tr("Строка %1: enabled указан второй раз.").arg(number)};
        }
        enabled = value == "1";
    }
    if (!enabled)
        return {true, ProductionCalendarStore::tr("В нём нет строки enabled=1 или enabled=0.")};
    return {*enabled, {}};
}

QString Quoted(const std::filesystem::path& file) {
    return QStringLiteral("«%1»").arg(
        QDir::toNativeSeparators(QFileInfo(QtName(file)).absoluteFilePath()));
}

// The imported years of the folder by number; `problems` gets a text for each file that
// cannot be read, and `numbers` the number of every year file, readable or not.
std::map<int, ProductionYear> ReadImportedYears(const std::filesystem::path& folder,
                                                std::vector<std::u16string>& problems,
                                                std::vector<int>& numbers) {
    std::map<int, ProductionYear> years;
    const QDir imported(QtName(ImportedFolder(folder)));
    static const QRegularExpression kYearFile(QStringLiteral("^[0-9]{4}\\.xml$"));
    // Pipes, devices and links that lead nowhere are listed too, to be reported rather than
    // passed over in silence; the reading refuses them unopened.
    for (const QString& name : imported.entryList(QDir::Files | QDir::System, QDir::Name)) {
        if (!kYearFile.match(name).hasMatch()) continue;  // not ours, or a write under way
        const int number = name.left(4).toInt();
        numbers.push_back(number);
        const std::filesystem::path file = ImportedFolder(folder) / name.toStdU16String();
        QString trouble;
        try {
            std::vector<ProductionYear> read = ReadProductionCalendarFile(file);
            if (read.size() == 1 && read[0].year == number) {
                years[number] = std::move(read[0]);
                continue;
            }
            trouble = ProductionCalendarStore::tr("В нём календарь не на %1 год.").arg(number);
        } catch (const ProductionCalendarFileError& error) {
            trouble = QString::fromStdU16String(error.Text());
        }
        problems.push_back(
            ProductionCalendarStore::tr(
                "Производственный календарь на %1 год не учтён: файл %2 повреждён.\n%3\n")
                .arg(number)
                .arg(Quoted(file), trouble)
                .append(ProductionCalendarStore::tr(kRemoveOrImportAgainText))
                .toStdU16String());
    }
    return years;
}

// A save of the calendar's files alone: false and `failure` filled when it failed.
bool Write(const std::filesystem::path& folder, const std::vector<FileToWrite>& files,
           std::optional<WriteFailure>& failure) {
    failure = SaveFolderFiles(folder, files);
    return !failure;
}

// A save's failure as WriteSettingsFile answers: false when a file could not be created,
// a SettingsFileError once something was written.
bool AnswerAsSettingsFile(const std::optional<WriteFailure>& failure) {
    if (!failure) return true;
    if (failure->step == WriteFailure::Step::create) return false;
    throw SettingsFileError::WriteFailed(*failure);
}

}  // namespace

const std::vector<ProductionYear>& ShippedProductionYears() {
    static const std::vector<ProductionYear> years = CompiledShippedYears();
    return years;
}

ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder,
                                                  std::vector<std::u16string>& problems) {
    // A save cut short by a crash is carried through or undone before anything is read.
    if (const std::optional<WriteFailure> unfinished = FinishInterruptedSave(folder)) {
        problems.push_back(
            ProductionCalendarStore::tr(
                "Прерванное сохранение настроек не завершено: файл %1 не удалось ни "
                "заменить новым, ни вернуть к прежнему (%2).\nНастройки прочитаны как "
                "есть; «ОК» в «Настройках» сохранит их заново.")
                .arg(Quoted(unfinished->file), QString::fromStdU16String(unfinished->Reason()))
                .toStdU16String());
    }
    ProductionCalendarSettings settings;
    const SwitchFile switchFile = ReadSwitch(folder);
    settings.enabled = switchFile.enabled;
    if (!switchFile.trouble.isEmpty()) {
        settings.switchDamaged = true;
        problems.push_back(
            ProductionCalendarStore::tr(
                "Переключатель производственного календаря не прочитан: файл %1 "
                "повреждён.\n%2\nПроизводственный календарь учитывается, как без "
                "этого файла; «ОК» в «Настройках» запишет файл заново.")
                .arg(Quoted(folder / kProductionCalendarSwitchFileName), switchFile.trouble)
                .toStdU16String());
    }
    std::map<int, ProductionYear> years = ReadImportedYears(folder, problems, settings.imported);
    for (const ProductionYear& year : ShippedProductionYears()) years.emplace(year.year, year);
    for (auto& [number, year] : years) settings.years.push_back(std::move(year));
    return settings;
}

ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder) {
    std::vector<std::u16string> problems;
    return LoadProductionCalendar(folder, problems);
}

void ApplyProductionCalendar(const ProductionCalendarSettings& settings, WorkCalendar& calendar) {
    if (settings.enabled) {
        calendar.SetProductionCalendar(settings.years);
    } else {
        calendar.ClearProductionCalendar();
    }
}

FileToWrite ProductionCalendarSwitchFile(const std::filesystem::path& folder, bool enabled) {
    FileToWrite file;
    file.file = folder / kProductionCalendarSwitchFileName;
    // untranslated: the file's own words, the same whatever language the windows speak
    file.bytes = QByteArray("# Учитывать производственный календарь (переносы выходных): 1 да, 0 нет\n") +
                 kSwitchKey + (enabled ? "=1\n" : "=0\n");
    return file;
}

std::vector<FileToWrite> ProductionYearFiles(const std::filesystem::path& folder,
                                             const std::vector<ProductionYear>& years) {
    std::vector<FileToWrite> files;
    for (const ProductionYear& year : years) {
        FileToWrite file;
        file.file = ImportedFolder(folder) / (std::to_string(year.year) + ".xml");
        file.bytes = QByteArray::fromStdString(ProductionYearToXml(year));
        file.makeFolder = true;
        files.push_back(std::move(file));
    }
    return files;
}

std::optional<WriteFailure> SaveProductionCalendarSwitch(const std::filesystem::path& folder,
                                                         bool enabled) {
    return SaveFolderFiles(folder, {ProductionCalendarSwitchFile(folder, enabled)});
}

std::optional<WriteFailure> StoreProductionYears(const std::filesystem::path& folder,
                                                 const std::vector<ProductionYear>& years) {
    return SaveFolderFiles(folder, ProductionYearFiles(folder, years));
}

std::vector<FileToWrite> ProductionYearRemovals(const std::filesystem::path& folder,
                                               const std::vector<int>& numbers) {
    std::vector<FileToWrite> files;
    for (const int number : numbers) {
        const std::filesystem::path file =
            ImportedFolder(folder) / (std::to_string(number) + ".xml");
        // A year named twice is one file: a second removal would find it gone and fail the
        // whole change.
        if (std::any_of(files.begin(), files.end(),
                        [&](const FileToWrite& removal) { return removal.file == file; })) {
            continue;
        }
        files.push_back(FileToWrite::Removal(file));
    }
    return files;
}

std::optional<WriteFailure> RemoveProductionYears(const std::filesystem::path& folder,
                                                  const std::vector<int>& numbers) {
    return SaveFolderFiles(folder, ProductionYearRemovals(folder, numbers));
}

std::vector<ProductionYear> ReadImportableProductionCalendar(const std::filesystem::path& file) {
    std::vector<ProductionYear> years = ReadProductionCalendarFile(file);
    for (const ProductionYear& year : years) {
        QString trouble;
        try {
            if (ParseProductionCalendar(ProductionYearToXml(year)) ==
                std::vector<ProductionYear>{year}) {
                continue;
            }
            trouble = ProductionCalendarStore::tr("он читается иначе, чем записан.");
        } catch (const ProductionCalendarFileError& error) {
            trouble = QString::fromStdU16String(error.Text());
        }
        throw ProductionCalendarFileError(
            ProductionCalendarStore::tr(
                "Календарь на %1 год прочитан, но сохранить его так, чтобы программа "
                "прочла его снова, не удаётся: %2")
                .arg(year.year)
                .arg(trouble)
                .toStdU16String());
    }
    return years;
}

namespace {

// What a year says of its days on the week it is published for, Saturday and Sunday off: an
// entry that makes a Saturday or Sunday a day off says nothing there. The XML layout names
// the holidays that fall on a weekend; the CSV layout cannot, as its month cells list every
// day off alike. So the same year read from either is one calendar, and so is a year whose
// file names a weekend holiday or leaves it out.
std::vector<DatedDay> DaysItChanges(const ProductionYear& year) {
    std::vector<DatedDay> days;
    for (const DatedDay& day : year.days) {
        const int weekday = QDate(year.year, day.month, day.day).dayOfWeek();
        if (day.kind == DatedDayKind::dayOff && (weekday == Qt::Saturday || weekday == Qt::Sunday))
            continue;
        days.push_back(day);
    }
    return days;
}

}  // namespace

std::vector<ImportedYear> CompareImportedYears(const std::vector<ProductionYear>& inForce,
                                               const std::vector<ProductionYear>& incoming) {
    std::vector<ImportedYear> outcomes;
    for (const ProductionYear& year : incoming) {
        const auto before =
            std::find_if(inForce.begin(), inForce.end(),
                         [&](const ProductionYear& y) { return y.year == year.year; });
        ImportedYearOutcome outcome = ImportedYearOutcome::added;
        if (before != inForce.end()) {
            outcome = DaysItChanges(*before) == DaysItChanges(year) ? ImportedYearOutcome::unchanged
                                                                    : ImportedYearOutcome::replaced;
        }
        outcomes.push_back({year.year, outcome});
    }
    return outcomes;
}

std::optional<std::vector<ImportedYear>> ImportProductionCalendar(
    const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::optional<WriteFailure> failure;
    std::optional<std::vector<ImportedYear>> outcomes =
        ImportProductionCalendar(folder, file, failure);
    AnswerAsSettingsFile(failure);
    return outcomes;
}

std::optional<std::vector<ImportedYear>> ImportProductionCalendar(
    const std::filesystem::path& folder, const std::filesystem::path& file,
    std::optional<WriteFailure>& failure) {
    const std::vector<ProductionYear> years = ReadImportableProductionCalendar(file);
    const std::vector<ImportedYear> outcomes =
        CompareImportedYears(LoadProductionCalendar(folder).years, years);
    if (!Write(folder, ProductionYearFiles(folder, years), failure)) return std::nullopt;
    return outcomes;
}
