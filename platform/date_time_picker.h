// A date-time picker: one date and time of day, shown in the user's short date form, with
// a drop-down calendar. It always holds a date (there is no empty state) between
// 1 January 100 and 31 December 9999. Dates come and go as SYSTEMTIME records.
//
// The keys: Left and Right move between day, month and year; Up and Down step the part;
// F4 and Alt+Down open the drop-down calendar. Digits typed into the day or the month
// change that part alone: a day the month lacks becomes its last day, a month past 12
// becomes 12 (and the day, where the month is shorter, its last one); a part typed in full
// hands over to the next. The mouse wheel
// steps the date only while the picker has the keyboard focus; otherwise it scrolls
// whatever holds the picker.
#pragma once

#include <QDateEdit>

#include "platform/system_time.h"

#include "platform/local_services.h"  // ToSystemTime

namespace platform {

class DateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget* parent = nullptr);

    // False, and the picker keeps its date, when the record is not a date it can show.
    bool SetSystemTime(const SYSTEMTIME& time);
    SYSTEMTIME GetSystemTime() const;

    // Whether the drop-down calendar opens with its right edge under the picker's.
    void SetDropDownRightAligned(bool right) { m_dropDownRight = right; }

    // Opens the drop-down calendar, as a click on its arrow does.
    void OpenDropDown();

signals:
    // The user changed the date (or time of day); also raised when the program sets a
    // different one.
    void DateTimeChanged(const SYSTEMTIME& time);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab goes to the next control, not to the next part of the date: the picker is one
    // tab stop. The arrow keys move between day, month and year.
    bool focusNextPrevChild(bool next) override;

private:
    void WatchDropDown();
    // A digit typed into the day or the month; false when the part is another one.
    bool TypeDigit(int digit);

    bool m_dropDownRight = false;
    bool m_watchingDropDown = false;
    // The first digit of a two-digit day or month, while the second may follow.
    Section m_typedSection = NoSection;
    int m_firstDigit = -1;
};


}  // namespace platform
