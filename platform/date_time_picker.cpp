#include "platform/date_time_picker.h"

#include "platform/local_services.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>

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
    QDateEdit::mousePressEvent(event);
}

void DateTimePicker::keyPressEvent(QKeyEvent* event) {
    WatchDropDown();
    const bool right = event->key() == Qt::Key_Right;
    if ((right || event->key() == Qt::Key_Left) && event->modifiers() == Qt::NoModifier) {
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
