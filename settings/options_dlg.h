// The options dialog: the whole settings file in one list, a row with a check box for each
// weekday (Sunday first) and each holiday; a checked row is a day off. Holidays are added
// with the date picker and deleted one at a time; weekday rows stay. A check box says
// whether days off count in a leave's duration. Built from dialog template 129.
//
// It reads "calc.cfg" afresh when it opens and writes it whole on "ОК"; "Отмена" writes
// nothing. End codes: OK, Cancel, or kEndNoSettings when the file cannot be opened, in
// which case the dialog is never shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "leave/date_value.h"
#include "platform/dialog.h"

class QAbstractButton;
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

    // Binds the list and "Удалить"; exchanges check box 1019 with m_bIncludeDaysOff.
    bool ExchangeData(ExchangeDirection direction) override;

    // The locale's full name of a weekday, 1 = Sunday ... 7 = Saturday; empty for any other
    // number.
    static std::u16string GetWeekdayName(int weekday);

protected:
    bool OnOpen() override;
    void OnOK() override;

private:
    void OnAdd();
    void OnDelete();
    void OnItemChanged(int row, std::uint32_t newState, std::uint32_t changed);

    // Appends a row; its index, or -1 when the list refuses it.
    int AddRow(std::u16string_view text, bool dayOff, std::uint32_t data);
    void FillRows(const SettingsData& data, bool weekdaysComplete);
    // Whether rows 0 to 6 are the weekday rows, Sunday to Saturday.
    bool HasAllWeekdayRows() const;
    SettingsData Settings() const;
    void FitColumn();

    platform::ListView* m_listDays = nullptr;
    QAbstractButton* m_btnDelete = nullptr;
    std::uint32_t m_bIncludeDaysOff = 1;
    std::int32_t m_nDeleteRow = -1;
};

// The day and month in the locale's words, "8 марта"; never the year. "Invalid DateTime"
// for a date without calendar parts.
std::u16string FormatDayMonth(const DateValue& date);
