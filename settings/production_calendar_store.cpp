/*
 * Gathers production years from two sources, the XML files built into the program and the ones
 * imported into a subfolder of the settings folder, and writes the imported years and the on/off
 * switch back. Loading merges both by year number, and the result reaches a WorkCalendar only
 * through ApplyProductionCalendar. The shipped years are read once per process, while the switch
 * and the imported years are read again on each load. On the way out, the FileToWrite builders
 * only describe files; nothing touches the disk until Write passes them on.
 */
#include "settings/production_calendar_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <map>

#include "settings/production_calendar_file.h"
#include "settings/safe_write.h"
#include "settings/settings_file.h"

namespace {

// Where the build puts the shipped years (see settings/CMakeLists.txt).
constexpr char16_t kShippedFolder[] = u":/production-calendar";

constexpr char kSwitchKey[] = "enabled";

// Goes through UTF-16, so a Cyrillic path does not depend on the system's narrow encoding.
QString QtName(const std::filesystem::path& file) {
    return QString::fromStdU16String(file.u16string());
}

std::filesystem::path ImportedFolder(const std::filesystem::path& folder) {
    return folder / kProductionCalendarFolderName;
}

std::vector<ProductionYear> ReadShippedYears() {
    std::vector<ProductionYear> years;
    const QDir shipped(QString::fromUtf16(kShippedFolder));
    for (const QString& name : shipped.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QFile in(shipped.filePath(name));
        if (!in.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = in.readAll();
        // The build's own files; the tests read every one of them.
        try {
            for (ProductionYear& year : ParseProductionCalendar(bytes.toStdString())) {
                years.push_back(std::move(year));
            }
        } catch (const ProductionCalendarFileError&) {
        }
    }
    return years;
}

// A switch file that is missing or cannot be opened means on.
bool ReadSwitch(const std::filesystem::path& folder) {
    QFile in(QtName(folder / kProductionCalendarSwitchFileName));
    if (!in.open(QIODevice::ReadOnly)) return true;
    // Only "enabled=0" turns the calendar off; whatever else the file says leaves it on.
    for (const QByteArray& line : in.read(4096).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // The first line with the key decides and later ones are ignored. The "#" line that
        // ProductionCalendarSwitchFile writes holds no "=", so it is passed over here. Spaces
        // around key and value do not matter: "enabled = 0" is off.
        if (equals < 0 || line.left(equals).trimmed() != kSwitchKey) continue;
        return line.mid(equals + 1).trimmed() != "0";
    }
    return true;
}

QString Quoted(const std::filesystem::path& file) {
    return QStringLiteral("«%1»").arg(
        QDir::toNativeSeparators(QFileInfo(QtName(file)).absoluteFilePath()));
}

// The imported years of the folder by number; `problems` gets a text for each file that
// cannot be read.
std::map<int, ProductionYear> ReadImportedYears(const std::filesystem::path& folder,
                                                std::vector<std::u16string>& problems) {
    std::map<int, ProductionYear> years;
    // A folder that does not exist lists no files, so having imported nothing is not a problem to
    // report.
    const QDir imported(QtName(ImportedFolder(folder)));
    static const QRegularExpression kYearFile(QStringLiteral("^[0-9]{4}\\.xml$"));
    for (const QString& name : imported.entryList(QDir::Files, QDir::Name)) {
        if (!kYearFile.match(name).hasMatch()) continue;  // not ours, or a write under way
        const int number = name.left(4).toInt();
        const std::filesystem::path file = ImportedFolder(folder) / name.toStdU16String();
        QString trouble;
        try {
            std::vector<ProductionYear> read = ReadProductionCalendarFile(file);
            // The name and the contents must agree: a 2024.xml that holds 2025 is reported and not
            // loaded, so the map's key is always the year of its value.
            if (read.size() == 1 && read[0].year == number) {
                years[number] = std::move(read[0]);
                continue;
            }
            trouble = QStringLiteral("В нём календарь не на %1 год.").arg(number);
        } catch (const ProductionCalendarFileError& error) {
            trouble = QString::fromStdU16String(error.Text());
        }
        // Both kinds of trouble, a parse error and a wrong year, end up here, and the loop goes on
        // with the next file. The path and the trouble text are filled in by one two-argument arg
        // call, so a "%1" inside a path is not taken for a placeholder.
        problems.push_back(
            QStringLiteral("Производственный календарь на %1 год не учтён: файл %2 повреждён.\n%3\n"
                           "Загрузите календарь на этот год заново: «Настройки», кнопка "
                           "«Производственный календарь...».")
                .arg(number)
                .arg(Quoted(file), trouble)
                .toStdU16String());
    }
    return years;
}

// A save of the calendar's files alone answers as WriteSettingsFile does.
bool Write(const std::vector<FileToWrite>& files) {
    const std::optional<WriteFailure> failure = WriteFilesSafely(files);
    if (!failure) return true;
    // Callers meet two kinds of failure: false when the create step fails, an exception for a
    // failure at any other step.
    if (failure->step == WriteFailure::Step::create) return false;
    throw SettingsFileError::WriteFailed(*failure);
}

}  // namespace

// The reference stays valid until the program ends, and all callers share the one list.
const std::vector<ProductionYear>& ShippedProductionYears() {
    static const std::vector<ProductionYear> years = ReadShippedYears();
    return years;
}

ProductionCalendarSettings LoadProductionCalendar(const std::filesystem::path& folder,
                                                  std::vector<std::u16string>& problems) {
    ProductionCalendarSettings settings;
    settings.enabled = ReadSwitch(folder);
    std::map<int, ProductionYear> years = ReadImportedYears(folder, problems);
    // emplace leaves an existing key alone, so an imported 2024 wins over the shipped 2024. An
    // imported file that was refused never entered the map, so the shipped year, if there is one,
    // takes its place. Shipped years are copied, which keeps the move below away from the shared
    // list.
    for (const ProductionYear& year : ShippedProductionYears()) years.emplace(year.year, year);
    // The map hands the years over in ascending order.
    for (auto& [number, year] : years) settings.years.push_back(std::move(year));
    return settings;
}

// For callers that have no use for the texts about unreadable files; those years are still left
// out.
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
    file.bytes = QByteArray("# Учитывать производственный календарь (переносы выходных): 1 да, 0 нет\n") +
                 kSwitchKey + (enabled ? "=1\n" : "=0\n");
    return file;
}

std::vector<FileToWrite> ProductionYearFiles(const std::filesystem::path& folder,
                                             const std::vector<ProductionYear>& years) {
    std::vector<FileToWrite> files;
    for (const ProductionYear& year : years) {
        FileToWrite file;
        // ReadImportedYears takes only names of four digits, which holds for parsed years because
        // the parser limits them to 1900–9999.
        file.file = ImportedFolder(folder) / (std::to_string(year.year) + ".xml");
        file.bytes = QByteArray::fromStdString(ProductionYearToXml(year));
        file.makeFolder = true;
        files.push_back(std::move(file));
    }
    return files;
}

bool SaveProductionCalendarSwitch(const std::filesystem::path& folder, bool enabled) {
    return Write({ProductionCalendarSwitchFile(folder, enabled)});
}

bool StoreProductionYears(const std::filesystem::path& folder,
                          const std::vector<ProductionYear>& years) {
    return Write(ProductionYearFiles(folder, years));
}

std::optional<std::vector<int>> ImportProductionCalendar(const std::filesystem::path& folder,
                                                         const std::filesystem::path& file) {
    // The whole file is parsed before anything is written, so a refused file throws here and
    // leaves the stored years as they were.
    const std::vector<ProductionYear> years = ReadProductionCalendarFile(file);
    if (!StoreProductionYears(folder, years)) return std::nullopt;
    std::vector<int> numbers;
    // The numbers keep the order of the imported file, which need not be ascending.
    for (const ProductionYear& year : years) numbers.push_back(year.year);
    return numbers;
}

std::u16string CoveredYearsText(const std::vector<ProductionYear>& years) {
    std::vector<int> numbers;
    for (const ProductionYear& year : years) numbers.push_back(year.year);
    std::sort(numbers.begin(), numbers.end());
    // unique drops only neighbouring duplicates, hence the sort first. A duplicate left in would
    // break a run: 2021, 2021, 2022 would read "2021, 2021–2022".
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (numbers.empty()) return u"нет";

    QStringList ranges;
    for (std::size_t at = 0; at < numbers.size();) {
        std::size_t end = at;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
        // For 2021, 2022, 2023, 2025 the first pass stops with end at 2023 and adds "2021–2023";
        // the next starts at 2025, finds no neighbour and adds it alone, giving "2021–2023, 2025".
        ranges << (end == at ? QString::number(numbers[at])
                             : QStringLiteral("%1–%2").arg(numbers[at]).arg(numbers[end]));
        at = end + 1;
    }
    return ranges.join(QStringLiteral(", ")).toStdU16String();
}
