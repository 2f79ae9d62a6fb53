// A date-time picker: one date and time of day, shown in the user's short date form, with
// a drop-down calendar. It always holds a date (there is no empty state) between
// 1 January 100 and 31 December 9999. Dates come and go as SYSTEMTIME records.
//
// The keys: Left and Right move between day, month and year; Up and Down step the part;
// F4 and Alt+Down open the drop-down calendar. The mouse wheel steps the date only while
// the picker has the keyboard focus; otherwise it scrolls whatever holds the picker.
//
// Typing: digits go into the part selected, a part typed in full (two digits of a day or
// a month, four of a year) hands over to the next, and a separator (".") ends a part
// early; one right after a part has handed over is taken as already typed. Left and Right
// move between the parts without ending the typing; Backspace takes back the last digit,
// of the part before once the part under way is empty, and Delete empties the part. The
// date shows as it is typed, but it becomes the picker's (DateTimeChanged, GetSystemTime)
// only once it is whole, its last part typed in full or ended, or when Enter, another key,
// a click or the focus leaving ends the typing: the result is then the one the drop-down
// gives for that date. A day or month that does not make a date with the others (31.02,
// month 13) or a year outside 100-9999 is shown as typed and marked as no date; nothing
// changes until it is one (leaving the picker then gives the typing up). While a date is
// being typed, Enter ends it and goes no further; Esc gives it up. A year of one or two
// digits is the nearest such year around today.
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
#include <map>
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
    // A date being typed part by part: the digits of each part typed (an empty string for
    // a part emptied), the parts not typed as they were when the typing began.
    struct Typing {
        QDate base;          // the date shown when the typing began
        QDateTime reported;  // the date last reported then
        std::map<Section, QString> digits;
        Section section = NoSection;  // the part the next digit goes into
        bool replacing = true;        // the next digit replaces the part instead of going on
        bool handedOver = false;  // the part came by itself, the one before typed in full
    };

    // Raises DateTimeChanged when the date shown is not the one last reported.
    void Report();
    // Shows a date without reporting it.
    void ShowQuietly(QDate date);
    // Tells a screen reader that the text shown has changed.
    void AnnounceText();

    // The typing under way, or one begun now in the part given.
    Typing& StartTyping(Section section);
    // A key typed into a part of the date; false when it is none of typing's.
    bool TypeKey(const QKeyEvent& event);
    bool TypeDigit(int digit);
    bool TypeSeparator();
    bool TypeBackspace();
    bool TypeDelete();
    // Left or Right during the typing: the next or the previous part, the typing going on.
    bool MoveWhileTyping(bool right);
    // The date the parts typed make: invalid when they make none of the picker's range;
    // with `ending`, a year of one or two digits is taken as the nearest such year.
    QDate TypedDate(bool ending) const;
    // Shows the parts as typed, the part under way selected, marked as no date when they
    // make none once whole.
    void ShowTyped(bool whole = false);
    // The last part was typed in full or ended: the date is reported when it is one.
    void Whole(bool byItself);
    // The typing ends, by a key, a click or the focus leaving: the date typed is reported
    // when it is one, and otherwise given up.
    void EndTyping();
    // The typing is given up: the date last reported shows again.
    void GiveUpTyping();
    // Shows and announces whether the text is no date.
    void MarkNoDate(bool noDate);
    // The index of a part of the date in the display format; -1 when it has none.
    int IndexOf(Section section) const;
    bool IsDroppedDown() const;

    void MakeDropDown();
    void PlaceDropDown();
    void DropDownClosed();

    bool m_dropDownRight = false;
    QDateTime m_reported;  // the date last reported
    int m_quiet = 0;       // while above 0, the date shown changes without a report
    int m_reporting = 0;   // while above 0, the date just typed is being reported
    std::optional<Typing> m_typing;
    // The typing of a date that has just become whole by its last digit: a digit right
    // after it goes on with it (a fifth digit of a year is no year).
    std::optional<Typing> m_justWhole;
    bool m_noDate = false;  // the text shown is no date
    QString m_announcedText;

    QPointer<QWidget> m_dropDown;
    MonthCalendar* m_calendar = nullptr;
    QDate m_openedWith;  // the date shown when the drop-down opened
    bool m_picked = false;
};

}  // namespace platform
