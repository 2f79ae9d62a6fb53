// A date-time picker: one date and time of day, shown in the user's short date form, with
// a drop-down calendar. It always holds a date (there is no empty state) between
// 1 January 100 and 31 December 9999. Dates come and go as SYSTEMTIME records.
//
// The keys: Left and Right move between day, month and year; Up and Down step the part;
// F4 and Alt+Down open the drop-down calendar. The mouse wheel steps the date only while
// the picker has the keyboard focus; otherwise it scrolls whatever holds the picker.
//
// Typing: digits go into the part selected, a part typed in full hands over to the next,
// and a separator (".") ends a part early; one right after a part has handed over is
// taken as already typed. Backspace takes back a digit of the part under way. A day the
// month lacks becomes its last day, a month past 12 becomes 12. The date shows as it is
// typed, but it becomes the picker's (DateTimeChanged, GetSystemTime) only when a part is
// typed in full, when a separator, Enter or another key ends it, or when the picker loses
// the focus: "3" in the day may still become "30", so it changes nothing yet; Esc gives
// the part up. The parts typed one after another make one date, whatever the program
// shows in between: a part typed next goes onto the parts typed before it, not onto a
// date the program put there after the last one. A year of one or two digits is the
// nearest such year around today.
//
// The drop-down calendar opens on the date shown. Its arrows and keys browse, the field
// showing the day marked, without changing the picker's date; Enter, F4, Alt+Up or a click
// picks the day marked (the line naming today picks today) and closes it, Esc or a click
// elsewhere closes it and shows the date it opened with again. A date typed while it is
// open, from its first part, is browsed to as it is typed and picked with Enter. A
// double-click on a day picks it alone: the second click does nothing beneath.
//
// Screen readers meet the picker as a spin button called by its label whose text is the
// date; the date is not a number, so it offers no numeric value.
#pragma once

#include <QDateEdit>
#include <QDateTime>
#include <QPointer>
#include <optional>

#include "platform/system_time.h"

#include "platform/local_services.h"  // ToSystemTime

namespace platform {

class MonthCalendar;

class DateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget* parent = nullptr);

    // False, and the picker keeps its date, when the record is not a date it can show.
    // Typing under way is given up.
    bool SetSystemTime(const SYSTEMTIME& time);
    // The date shown; while a part is half typed or the drop-down is open, the date
    // before.
    SYSTEMTIME GetSystemTime() const;

    // Whether the drop-down calendar opens with its right edge under the picker's.
    void SetDropDownRightAligned(bool right) { m_dropDownRight = right; }

    // Opens the drop-down calendar, as a click on its arrow does.
    void OpenDropDown();
    // The drop-down calendar's window and the calendar in it; null until first opened.
    QWidget* DropDown() const;
    MonthCalendar* DropDownCalendar() const { return m_calendar; }

signals:
    // The user changed the date (or time of day); also raised when the program sets a
    // different one.
    void DateTimeChanged(const SYSTEMTIME& time);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab goes to the next control, not to the next part of the date: the picker is one
    // tab stop. The arrow keys move between day, month and year.
    bool focusNextPrevChild(bool next) override;

private:
    // A date being typed part by part.
    struct Typing {
        QDate base;  // the date shown when the typing began
        std::optional<int> day, month, year;  // the parts typed in full
        Section section = NoSection;  // the part whose digits are being typed
        QString digits;
        bool handedOver = false;  // the part came by itself, the one before typed in full
    };

    // Raises DateTimeChanged when the date shown is not the one last reported.
    void Report();
    // Shows a date without reporting it.
    void ShowQuietly(QDate date);
    // Tells a screen reader that the text shown has changed.
    void AnnounceText();

    // A key typed into a part of the date; false when it is none of typing's.
    bool TypeKey(const QKeyEvent& event);
    bool TypeDigit(int digit);
    bool TypeSeparator();
    bool TypeBackspace();
    // The date the parts typed make; the part under way counts when `ending`.
    QDate TypedDate(bool ending) const;
    // Shows the date typed so far, the part under way as typed.
    void ShowTyped();
    // The part under way taken as it stands; the date it makes is reported unless the
    // drop-down is open.
    void EndPart();
    // The typing ends: the part under way is taken, and what follows starts afresh.
    void EndTyping();
    // The next part comes selected; `byItself` when the part before was typed in full.
    void HandOverToNextPart(bool byItself);
    bool IsDroppedDown() const;

    void MakeDropDown();
    void PlaceDropDown();
    void DropDownClosed();

    bool m_dropDownRight = false;
    QDateTime m_reported;  // the date last reported
    int m_quiet = 0;       // while above 0, the date shown changes without a report
    int m_reporting = 0;   // while above 0, the date just typed is being reported
    std::optional<Typing> m_typing;
    QString m_announcedText;

    QPointer<QWidget> m_dropDown;
    MonthCalendar* m_calendar = nullptr;
    QDate m_openedWith;  // the date shown when the drop-down opened
    bool m_picked = false;
};

}  // namespace platform
