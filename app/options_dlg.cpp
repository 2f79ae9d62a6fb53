#include "app/options_dlg.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "app/calendar_dlg.h"
#include "formats/folder_save.h"
#include "formats/production_calendar_file.h"
#include "formats/production_calendar_store.h"
#include "formats/safe_write.h"
#include "formats/settings_file.h"
#include "formats/settings_messages.h"
#include "platform/data_exchange.h"
#include "platform/event_dispatch.h"
#include "platform/list_view.h"
#include "platform/message_box.h"
#include "platform/translated_text.h"
#include "platform/window_placement.h"
#include "res/control_ids.h"
#include "res/resources.h"
#include "texts/covered_years_text.h"

namespace {

// The context of the dialog's texts, its template's included.
constexpr char kContext[] = "OptionsDialog";

using namespace ids::options;

constexpr std::uint32_t kSwitchDamaged = 2;

// The production calendar lives beside calc.cfg: in the current directory.
const std::filesystem::path kWorkingFolder;

constexpr int kWeekdayRows = 7;  // rows 0 to 6, Sunday to Saturday; holidays follow
constexpr std::uint32_t kWeekdayRowMark = 0xFFFF0000;
constexpr std::uint32_t kSelectedAndFocused = platform::kItemSelected | platform::kItemFocused;

constexpr platform::TranslatedText kDateAlreadySetText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Эта дата уже установлена!")};
constexpr platform::TranslatedText kAddDateFailedText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Не удалось добавить дату.")};
constexpr platform::TranslatedText kCoveredYearsText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Загружены годы: ")};
constexpr platform::TranslatedText kImportFailedText{
    kContext,
    QT_TRANSLATE_NOOP("OptionsDialog",
                      "Не удалось загрузить производственный календарь из файла «%1».\n%2")};
constexpr platform::TranslatedText kImportedFromText{
    kContext,
    QT_TRANSLATE_NOOP("OptionsDialog", "Производственный календарь прочитан из файла «%1».")};
// What an import did to each year: one line an outcome, one year or several.
constexpr platform::TranslatedText kYearAddedText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Добавлен год: %1.")};
constexpr platform::TranslatedText kYearsAddedText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Добавлены годы: %1.")};
constexpr platform::TranslatedText kYearReplacedText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Заменён год: %1.")};
constexpr platform::TranslatedText kYearsReplacedText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Заменены годы: %1.")};
constexpr platform::TranslatedText kYearsUnchangedText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Без изменений: %1.")};
constexpr platform::TranslatedText kRemovedShippedBackText{
    kContext,
    QT_TRANSLATE_NOOP("OptionsDialog",
                      "Загруженный календарь на %1 год удалён: вместо него действует встроенный.")};
constexpr platform::TranslatedText kRemovedUncoveredText{
    kContext,
    QT_TRANSLATE_NOOP(
        "OptionsDialog",
        "Загруженный календарь на %1 год удалён: этот год больше не охвачен производственным "
        "календарём.")};
constexpr platform::TranslatedText kSavedOnOKText{
    kContext, QT_TRANSLATE_NOOP("OptionsDialog", "Изменения будут сохранены при нажатии «ОК».")};
constexpr platform::TranslatedText kWeekdaysMissingText{
    kContext,
    QT_TRANSLATE_NOOP(
        "OptionsDialog",
        "Не удалось сохранить настройки: файл настроек повреждён, и дни недели прочитаны не "
        "полностью. Пожалуйста, переустановите программу.")};

// A holiday row's data: the month in the high half, the day in the low one; a part the
// date does not have is 0xFFFF.
std::uint32_t HolidayRowData(const DateValue& date) {
    const auto month = static_cast<std::uint16_t>(date.Month());
    const auto day = static_cast<std::uint16_t>(date.Day());
    return std::uint32_t{month} << 16 | day;
}

}  // namespace

COptionsDlg::COptionsDlg() : platform::Dialog(res::Dialog(kDialog)) {
    OnClicked(kButtonAdd, [this] { OnAdd(); });
    OnClicked(kButtonDelete, [this] { OnDelete(); });
    OnClicked(kButtonImportCalendar, [this] { OnImportCalendar(); });
    // The years to remove are offered as a menu under the button, made when it opens.
    if (auto* button = ControlAs<QPushButton>(kButtonRemoveYear)) {
        m_menuRemoveYear = new QMenu(button);
        button->setMenu(m_menuRemoveYear);
        connect(m_menuRemoveYear, &QMenu::aboutToShow, this, [this] { FillRemoveMenu(); });
    }
    if (auto* list = ControlAs<platform::ListView>(kListDays)) {
        connect(list, &platform::ListView::ItemChanged, this,
                [this](int row, std::uint32_t newState, std::uint32_t changed) {
                    if (ExchangeRunning()) return;
                    platform::Dispatch([&] { OnItemChanged(row, newState, changed); });
                });
    }
}

COptionsDlg::~COptionsDlg() = default;

bool COptionsDlg::ExchangeData(ExchangeDirection direction) {
    platform::DataExchange dx(*this, direction);
    dx.Bind(kListDays, m_listDays);
    dx.Bind(kButtonDelete, m_btnDelete);
    dx.Check(kCheckIncludeDaysOff, m_bIncludeDaysOff);
    dx.Check(kCheckProductionCalendar, m_bUseProductionCalendar);
    if (dx.IsShow()) dx.Text(kTextCoveredYears, m_strCoveredYears);
    return true;
}

bool COptionsDlg::OnOpen() {
    // The production calendar first: its files are its own, and a damaged calc.cfg ends
    // the opening early.
    ReadProductionCalendar();
    platform::Dialog::OnOpen();
    m_btnDelete->setEnabled(false);

    // A damaged file may break off before its switch: the box then keeps its state from
    // construction rather than showing a value nobody stored.
    SettingsData data;
    data.bIncludeDaysOff = m_bIncludeDaysOff;
    bool opened = false;
    try {
        opened = ReadSettingsFile(data);
    } catch (const SettingsFileError&) {
        // The dialog opens with what was read before the damage; the error goes on to be
        // shown by the event dispatch.
        FillRows(data, false);
        throw;
    }
    if (!opened) {
        platform::MessageBox(kReadSettingsFailedText.ToU16String(), platform::MessageIcon::warning);
        EndDialog(kEndNoSettings);
        return false;
    }
    FillRows(data, true);
    return true;
}

void COptionsDlg::FillRows(const SettingsData& data, bool weekdaysComplete) {
    // Any nonzero word means the days off count, as the main window reads it.
    m_bIncludeDaysOff = data.bIncludeDaysOff != 0 ? 1 : 0;

    // One row per weekday, as the main window's calendar sees the entries: a weekday named
    // twice is a day off when either entry says so, and numbers outside 1 to 7 mean
    // nothing. A weekday the whole file leaves out is a working day; when the file broke
    // off early, only the weekdays read get a row, so the list lacks the others.
    std::array<std::optional<bool>, kWeekdayRows> dayOff;
    for (const WeekdayEntry& entry : data.weekdays) {
        if (entry.nWeekday < 1 || entry.nWeekday > kWeekdayRows) continue;
        std::optional<bool>& day = dayOff[entry.nWeekday - 1];
        day = day.value_or(false) || entry.bChecked != 0;
    }
    for (int weekday = 1; weekday <= kWeekdayRows; ++weekday) {
        const std::optional<bool>& day = dayOff[static_cast<std::size_t>(weekday - 1)];
        if (!day && !weekdaysComplete) continue;
        AddRow(GetWeekdayName(weekday), day.value_or(false),
               kWeekdayRowMark | static_cast<std::uint32_t>(weekday));
    }

    for (const HolidayEntry& entry : data.holidays) {
        const DateValue date = DateValue::FromSystemTime(entry.date);
        AddRow(FormatDayMonth(date), entry.bChecked != 0, HolidayRowData(date));
    }

    FitColumn();
    ExchangeData(ExchangeDirection::show);
}

int COptionsDlg::AddRow(std::u16string_view text, bool dayOff, std::uint32_t data) {
    const int index = m_listDays->InsertItem(m_listDays->GetItemCount(), text);
    if (index == -1) return -1;
    m_listDays->SetCheck(index, dayOff);
    m_listDays->SetItemData(index, data);
    return index;
}

void COptionsDlg::FitColumn() {
    m_listDays->SetColumnWidth(m_listDays->ClientWidth());
}

std::u16string COptionsDlg::GetWeekdayName(int weekday) {
    if (weekday < 1 || weekday > kWeekdayRows) return {};
    // The toolkit counts from Monday = 1 to Sunday = 7.
    const int day = weekday == 1 ? 7 : weekday - 1;
    return QLocale().dayName(day, QLocale::LongFormat).toStdU16String();
}

void COptionsDlg::OnAdd() {
    CCalendarDlg calendar;
    if (calendar.DoModal() != platform::kIdOK) return;

    // The text holds day and month only, so this finds the holiday whatever its year.
    const std::u16string text = FormatDayMonth(calendar.m_date);
    if (m_listDays->FindItem(text) != -1) {
        platform::MessageBox(kDateAlreadySetText.ToU16String(), platform::MessageIcon::warning);
        return;
    }
    const int index = AddRow(text, true, HolidayRowData(calendar.m_date));
    if (index == -1) {
        platform::MessageBox(kAddDateFailedText.ToU16String(), platform::MessageIcon::warning);
        return;
    }
    FitColumn();
    m_listDays->SetItemState(index, kSelectedAndFocused, kSelectedAndFocused);
    m_listDays->EnsureVisible(index);
}

void COptionsDlg::OnDelete() {
    // The list reports that the row lost its selection and focus, which disables the
    // button and forgets the row. A disabled button would hand the keyboard focus on to the
    // next control, which a screen reader announces before the focus moves on again: the
    // focus goes back to the list first, where the next row to delete is chosen, and its
    // cursor to the row that takes the deleted one's place, in view.
    const bool buttonFocused = m_btnDelete->hasFocus();
    const int row = m_nDeleteRow;
    if (buttonFocused) m_listDays->setFocus(Qt::OtherFocusReason);
    m_listDays->DeleteItem(row);
    if (buttonFocused && m_listDays->GetItemCount() > 0) {
        const int next = std::min(row, m_listDays->GetItemCount() - 1);
        m_listDays->SetItemState(next, platform::kItemFocused, platform::kItemFocused);
        m_listDays->EnsureVisible(next);
    }
}

void COptionsDlg::OnItemChanged(int row, std::uint32_t newState, std::uint32_t changed) {
    if ((changed & platform::kItemChangedState) == 0) return;
    if ((newState & kSelectedAndFocused) == kSelectedAndFocused && row >= kWeekdayRows) {
        m_btnDelete->setEnabled(true);
        m_nDeleteRow = row;
    }
    if ((newState & kSelectedAndFocused) == 0) {
        m_btnDelete->setEnabled(false);
        m_nDeleteRow = -1;
    }
}

bool COptionsDlg::HasAllWeekdayRows() const {
    if (m_listDays->GetItemCount() < kWeekdayRows) return false;
    for (int row = 0; row < kWeekdayRows; ++row) {
        if (m_listDays->GetItemData(row) !=
            (kWeekdayRowMark | static_cast<std::uint32_t>(row + 1))) {
            return false;
        }
    }
    return true;
}

SettingsData COptionsDlg::Settings() const {
    SettingsData data;
    data.bIncludeDaysOff = m_bIncludeDaysOff;
    for (int row = 0; row < kWeekdayRows; ++row) {
        data.weekdays.push_back({static_cast<std::uint32_t>(row + 1),
                                 static_cast<std::uint8_t>(m_listDays->GetCheck(row))});
    }
    for (int row = kWeekdayRows; row < m_listDays->GetItemCount(); ++row) {
        const std::uint32_t rowData = m_listDays->GetItemData(row);
        HolidayEntry holiday;
        holiday.date.wMonth = static_cast<std::uint16_t>(rowData >> 16);
        holiday.date.wDay = static_cast<std::uint16_t>(rowData);
        holiday.bChecked = static_cast<std::uint8_t>(m_listDays->GetCheck(row));
        data.holidays.push_back(holiday);
    }
    return data;
}

void COptionsDlg::OnOK() {
    // Rows 0 to 6 are written as Sunday to Saturday; without all seven, other rows' check
    // boxes would become weekdays in the file.
    if (!HasAllWeekdayRows()) {
        platform::MessageBox(kWeekdaysMissingText.ToU16String(), platform::MessageIcon::warning);
        return;
    }
    ExchangeData(ExchangeDirection::read);

    // Every file the dialog writes, as one save: all of them or none, so that the main
    // window, which reloads only after "ОК", always calculates with what the files hold.
    std::vector<FileToWrite> files{SettingsFileToWrite(kSettingsFileName, Settings())};
    const bool switchChanged = m_bUseProductionCalendar != m_bStoredUseProductionCalendar;
    if (switchChanged) {
        files.push_back(ProductionCalendarSwitchFile(kWorkingFolder, m_bUseProductionCalendar != 0));
    }
    for (FileToWrite& year : ProductionYearFiles(kWorkingFolder, m_importedYears)) {
        files.push_back(std::move(year));
    }
    for (FileToWrite& removal : ProductionYearRemovals(kWorkingFolder, m_removedYears)) {
        files.push_back(std::move(removal));
    }
    if (const std::optional<WriteFailure> failure = SaveFolderFiles(kWorkingFolder, files)) {
        // Some files kept new contents they could not give back: the main window has to
        // read them whatever way the dialog ends.
        if (!failure->notRestored.empty()) m_bFilesChanged = true;
        // The dialog stays open with the edits, to try again or cancel.
        platform::MessageBox(SaveSettingsFailedText(*failure), platform::MessageIcon::warning);
        return;
    }
    m_bFilesChanged = true;
    m_bStoredUseProductionCalendar = m_bUseProductionCalendar;
    m_importedYears.clear();
    m_removedYears.clear();
    platform::Dialog::OnOK();
}

void COptionsDlg::ReadProductionCalendar() {
    // A damaged imported year is the main window's to report, when it loads the calendar.
    const ProductionCalendarSettings stored = LoadProductionCalendar(kWorkingFolder);
    m_bUseProductionCalendar = stored.enabled ? 1 : 0;
    m_bStoredUseProductionCalendar =
        stored.switchDamaged ? kSwitchDamaged : m_bUseProductionCalendar;
    m_productionYears = stored.years;
    m_importedYears.clear();
    m_storedImportedYears = stored.imported;
    m_removedYears.clear();
    ShowCoveredYears();
}

void COptionsDlg::ShowCoveredYears() {
    m_strCoveredYears = kCoveredYearsText.ToU16String() + CoveredYearsText(m_productionYears);
    // Only the line: a whole exchange would put back check boxes the user has changed.
    if (QWidget* line = Control(kTextCoveredYears)) platform::SetControlText(line, m_strCoveredYears);
    if (QWidget* remove = Control(kButtonRemoveYear)) remove->setEnabled(!RemovableYears().empty());
}

std::vector<int> COptionsDlg::RemovableYears() const {
    std::vector<int> years;
    for (const int year : m_storedImportedYears) {
        if (std::find(m_removedYears.begin(), m_removedYears.end(), year) == m_removedYears.end()) {
            years.push_back(year);
        }
    }
    for (const ProductionYear& year : m_importedYears) years.push_back(year.year);
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

void COptionsDlg::FillRemoveMenu() {
    m_menuRemoveYear->clear();
    for (const int year : RemovableYears()) {
        connect(m_menuRemoveYear->addAction(QString::number(year)), &QAction::triggered, this,
                [this, year] { platform::Dispatch([&] { OnRemoveYear(year); }); });
    }
}

namespace {

QString YearsText(const std::vector<int>& years) {
    QStringList numbers;
    for (const int year : years) numbers << QString::number(year);
    return numbers.join(QStringLiteral(", "));
}

// The report of an import: the file, then a line for each outcome that some year had.
QString ImportReport(const QString& file, const std::vector<ImportedYear>& outcomes) {
    QStringList lines{kImportedFromText.ToQString().arg(QDir::toNativeSeparators(file))};
    const auto line = [&](ImportedYearOutcome outcome, const platform::TranslatedText& one,
                          const platform::TranslatedText& several) {
        std::vector<int> years;
        for (const ImportedYear& year : outcomes) {
            if (year.outcome == outcome) years.push_back(year.year);
        }
        if (years.empty()) return false;
        lines << (years.size() == 1 ? one : several).ToQString().arg(YearsText(years));
        return true;
    };
    const bool added = line(ImportedYearOutcome::added, kYearAddedText, kYearsAddedText);
    const bool replaced =
        line(ImportedYearOutcome::replaced, kYearReplacedText, kYearsReplacedText);
    line(ImportedYearOutcome::unchanged, kYearsUnchangedText, kYearsUnchangedText);
    if (added || replaced) lines << kSavedOnOKText.ToQString();
    return lines.join(u'\n');
}

const ProductionYear* ShippedYear(int number) {
    for (const ProductionYear& year : ShippedProductionYears()) {
        if (year.year == number) return &year;
    }
    return nullptr;
}

void SortByYear(std::vector<ProductionYear>& years) {
    std::sort(years.begin(), years.end(),
              [](const ProductionYear& a, const ProductionYear& b) { return a.year < b.year; });
}

}  // namespace

void COptionsDlg::OnImportCalendar() {
    // The platform's own dialog may live in another process that tests and the keyboard
    // cannot reach; the toolkit's looks the same everywhere.
    QFileDialog dialog(this,
                       QCoreApplication::translate("OptionsDialog", "Производственный календарь"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(
        {QCoreApplication::translate("OptionsDialog",
                                     "Производственный календарь (*.xml *.csv *.txt)"),
         QStringLiteral("XML (*.xml)"), QStringLiteral("CSV (*.csv)"),
         QCoreApplication::translate("OptionsDialog", "Текст с табуляциями (*.txt)"),
         QCoreApplication::translate("OptionsDialog", "Все файлы (*)")});
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    dialog.setDirectory(QDir(downloads).exists() ? downloads : QDir::homePath());
    platform::PlaceLikeOwnDialogs(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString file = dialog.selectedFiles().constFirst();

    std::vector<ProductionYear> years;
    try {
        years = ReadImportableProductionCalendar(file.toStdU16String());
    } catch (const ProductionCalendarFileError& error) {
        const QString text = kImportFailedText.ToQString().arg(
            QDir::toNativeSeparators(file), QString::fromStdU16String(error.Text()));
        platform::MessageBox(text.toStdU16String(), platform::MessageIcon::warning);
        return;
    }
    const std::vector<ImportedYear> outcomes = CompareImportedYears(m_productionYears, years);

    // A year imported again replaces the one before it, here and in the years shown, and
    // is no longer to be removed.
    for (ProductionYear& year : years) {
        for (auto* list : {&m_importedYears, &m_productionYears}) {
            std::erase_if(*list, [&](const ProductionYear& y) { return y.year == year.year; });
            list->push_back(year);
        }
        std::erase(m_removedYears, year.year);
    }
    SortByYear(m_productionYears);
    ShowCoveredYears();
    platform::MessageBox(ImportReport(file, outcomes).toStdU16String(),
                         platform::MessageIcon::information);
}

void COptionsDlg::OnRemoveYear(int year) {
    std::erase_if(m_importedYears, [&](const ProductionYear& y) { return y.year == year; });
    const bool stored = std::find(m_storedImportedYears.begin(), m_storedImportedYears.end(),
                                  year) != m_storedImportedYears.end();
    if (stored &&
        std::find(m_removedYears.begin(), m_removedYears.end(), year) == m_removedYears.end()) {
        m_removedYears.push_back(year);
    }
    std::erase_if(m_productionYears, [&](const ProductionYear& y) { return y.year == year; });
    const ProductionYear* shipped = ShippedYear(year);
    if (shipped) {
        m_productionYears.push_back(*shipped);
        SortByYear(m_productionYears);
    }
    ShowCoveredYears();
    const QString text =
        (shipped ? kRemovedShippedBackText : kRemovedUncoveredText).ToQString().arg(year) + u'\n' +
        kSavedOnOKText.ToQString();
    platform::MessageBox(text.toStdU16String(), platform::MessageIcon::information);
}

std::u16string FormatDayMonth(const DateValue& date) {
    SYSTEMTIME day;
    if (!date.ToSystemTime(day)) return kInvalidDateText;
    return QLocale().toString(QDate(day.wYear, day.wMonth, day.wDay), u"d MMMM").toStdU16String();
}
