#include "platform/date_time_picker.h"

#include "platform/local_services.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace platform {

DateTimePicker::DateTimePicker(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(ShortDatePicture());
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setCalendarPopup(true);
    // A picker has no menu of its own: a right click on it is the dialog's to answer.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Connected last: setting up raises no notification.
    connect(this, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { emit DateTimeChanged(ToSystemTime(value)); });
}

bool DateTimePicker::SetSystemTime(const SYSTEMTIME& st) {
    const QDate date(st.wYear, st.wMonth, st.wDay);
    const QTime time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    if (!date.isValid() || !time.isValid() || date < minimumDate() || date > maximumDate()) {
        return false;
    }
    setDateTime(QDateTime(date, time, timeSpec()));
    return true;
}

SYSTEMTIME DateTimePicker::GetSystemTime() const {
    return ToSystemTime(dateTime());
}

// The calendar drop-down is made on first use; it is watched from then on so that it can
// be moved under the picker's right edge each time it opens.
void DateTimePicker::WatchDropDown() {
    if (m_watchingDropDown || !m_dropDownRight) return;
    if (QCalendarWidget* calendar = calendarWidget()) {
        calendar->window()->installEventFilter(this);
        m_watchingDropDown = true;
    }
}

void DateTimePicker::mousePressEvent(QMouseEvent* event) {
    WatchDropDown();
    m_firstDigit = -1;
    QDateEdit::mousePressEvent(event);
}

void DateTimePicker::OpenDropDown() {
    WatchDropDown();
    // The toolkit opens the calendar only from a click on the arrow: one is made there.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
            .center();
    QMouseEvent click(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&click);
}

void DateTimePicker::focusInEvent(QFocusEvent* event) {
    m_firstDigit = -1;
    QDateEdit::focusInEvent(event);
}

void DateTimePicker::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}

bool DateTimePicker::TypeDigit(int digit) {
    const Section section = currentSection();
    const bool day = section == DaySection;
    // A month shown by its name is typed as text, the toolkit's way.
    if (!day && (section != MonthSection || displayFormat().contains(QLatin1String("MMM")))) {
        return false;
    }
    if (section != m_typedSection) m_firstDigit = -1;
    m_typedSection = section;
    const int highest = day ? 31 : 12;
    int value = digit;
    if (m_firstDigit >= 0) {
        value = m_firstDigit * 10 + digit;
        m_firstDigit = -1;
    } else if (digit * 10 <= highest) {
        m_firstDigit = digit;  // a second digit may follow
    }
    const QDate shown = date();
    QDate typed = shown;
    if (value > 0) {
        const int month = day ? shown.month() : std::min(value, highest);
        const int lastDay = QDate(shown.year(), month, 1).daysInMonth();
        typed = QDate(shown.year(), month, std::min(day ? value : shown.day(), lastDay));
    }
    if (typed != shown && typed >= minimumDate() && typed <= maximumDate()) setDate(typed);
    // A part typed in full hands over to the next one, as the toolkit's own typing does.
    const bool complete = m_firstDigit < 0 && value > 0;
    const int index = currentSectionIndex();
    if (complete && index + 1 < sectionCount()) setCurrentSectionIndex(index + 1);
    setSelectedSection(currentSection());
    return true;
}

void DateTimePicker::keyPressEvent(QKeyEvent* event) {
    WatchDropDown();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
        (key == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        m_firstDigit = -1;
        OpenDropDown();
        event->accept();
        return;
    }
    if (key == Qt::Key_Up && modifiers == Qt::AltModifier) {
        event->accept();  // Alt with the arrows never steps the date
        return;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && modifiers == Qt::NoModifier &&
        TypeDigit(key - Qt::Key_0)) {
        event->accept();
        return;
    }
    m_firstDigit = -1;
    const bool right = key == Qt::Key_Right;
    if ((right || key == Qt::Key_Left) && event->modifiers() == Qt::NoModifier) {
        // Whole parts, not characters: the next part comes selected, ready to be typed over.
        const int index = currentSectionIndex() + (right ? 1 : -1);
        if (index >= 0 && index < sectionCount()) {
            setCurrentSectionIndex(index);
            setSelectedSection(currentSection());
        }
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool DateTimePicker::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* dropDown = static_cast<QWidget*>(watched);
        QPoint topLeft = mapToGlobal(rect().bottomRight());
        topLeft.rx() -= dropDown->width() - 1;
        topLeft.ry() += 1;
        if (const QScreen* where = screen()) {
            const QRect area = where->availableGeometry();
            topLeft.setX(
                std::max(area.left(), std::min(topLeft.x(), area.right() - dropDown->width() + 1)));
            if (topLeft.y() + dropDown->height() > area.bottom() + 1) {
                topLeft.setY(mapToGlobal(QPoint(0, 0)).y() - dropDown->height());
            }
        }
        dropDown->move(topLeft);
    }
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace platform
