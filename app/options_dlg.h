// The options dialog: the whole settings file in one list, a row with a check box for each
// weekday (Sunday first) and each holiday; a checked row is a day off. Holidays are added
// with the date picker and deleted one at a time; weekday rows stay. A check box says
// whether days off count in a leave's duration. Below them, the production calendar: a
// check box that turns it on and off, the years it covers, "Производственный
// календарь..." to import years from a file and "Удалить загруженный год", a menu of the
// imported years to take one away again. An import says which years it added and which it
// replaced. Built from dialog template 129.
//
// It reads "calc.cfg" and the production calendar afresh when it opens and writes them on
// "ОК" (the calendar's switch when it changed or its file was damaged, the years imported
// and removed when there are any), as one save: all the files or none. A save that fails
// says which file and why and leaves the dialog open with its edits; "Отмена" writes
// nothing. End codes: OK, Cancel, or kEndNoSettings when the file cannot be opened, in which
// case the dialog is never shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "leave/date_value.h"
#include "leave/production_calendar.h"
#include "platform/dialog.h"

class QAbstractButton;
class QMenu;
struct SettingsData;

namespace platform {
class ListView;
}

class COptionsDlg : public platform::Dialog {
    Q_OBJECT

public:
    static constexpr int kEndNoSettings = 3;

    // Runs over the active window, the main window.
    COptionsDlg();
    ~COptionsDlg() override;

    // Binds the list and "Удалить"; exchanges check box 1019 with m_bIncludeDaysOff, check
    // box 1020 with m_bUseProductionCalendar and shows the covered years in 1021.
    bool ExchangeData(ExchangeDirection direction) override;

    // The locale's full name of a weekday, 1 = Sunday ... 7 = Saturday; empty for any other
    // number.
    static std::u16string GetWeekdayName(int weekday);

    // Whether the files on disk changed while the dialog ran: after "ОК", and after a failed
    // save that could not give every file its old contents back.
    bool FilesChanged() const { return m_bFilesChanged; }

protected:
    bool OnOpen() override;
    void OnOK() override;

private:
    void OnAdd();
    void OnDelete();
    void OnItemChanged(int row, std::uint32_t newState, std::uint32_t changed);
    void OnImportCalendar();
    void OnRemoveYear(int year);
    void FillRemoveMenu();

    // Appends a row; its index, or -1 when the list refuses it.
    int AddRow(std::u16string_view text, bool dayOff, std::uint32_t data);
    void FillRows(const SettingsData& data, bool weekdaysComplete);
    // Whether rows 0 to 6 are the weekday rows, Sunday to Saturday.
    bool HasAllWeekdayRows() const;
    SettingsData Settings() const;
    void FitColumn();
    void ReadProductionCalendar();
    void ShowCoveredYears();
    // The imported years as they will be once saved: stored ones not removed, and the
    // years imported since opening; sorted.
    std::vector<int> RemovableYears() const;

    platform::ListView* m_listDays = nullptr;
    QAbstractButton* m_btnDelete = nullptr;
    QMenu* m_menuRemoveYear = nullptr;
    std::uint32_t m_bIncludeDaysOff = 1;
    std::int32_t m_nDeleteRow = -1;

    std::uint32_t m_bUseProductionCalendar = 1;
    // As the folder holds it; kSwitchDamaged when its file cannot be read, so that "ОК"
    // writes it whatever the box says.
    std::uint32_t m_bStoredUseProductionCalendar = 1;
    std::vector<ProductionYear> m_productionYears;     // in force once saved, sorted
    std::vector<ProductionYear> m_importedYears;       // imported since opening, to store
    std::vector<int> m_storedImportedYears;            // imported files in the folder
    std::vector<int> m_removedYears;                   // stored ones to remove
    std::u16string m_strCoveredYears;
    bool m_bFilesChanged = false;
};

// The day and month in the locale's words, "8 марта"; never the year. "Invalid DateTime"
// for a date without calendar parts.
std::u16string FormatDayMonth(const DateValue& date);
