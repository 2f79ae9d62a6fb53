// A month calendar for picking one day between 1 January 100 and 31 December 9999. The
// selection comes and goes as a SYSTEMTIME record. Today is marked in the grid, and a line
// under it names today; a click on that line picks today.
//
// A click on a day (or Enter on the selected one) is an explicit selection, reported by
// Selected; moving the selection with the keys or paging through months is not.
#pragma once

#include <QCalendarWidget>
#include <optional>

#include "leave/system_time.h"

class QAbstractButton;

namespace platform {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // False, and the selection stays, when the record is not a date the calendar can show.
    bool SetCurSel(const SYSTEMTIME& time);
    // The selected day at midnight; nothing when no day is selected.
    std::optional<SYSTEMTIME> GetCurSel() const;

    // Today by the local clock, as the calendar marks it; invalid when the clock fails.
    QDate Today() const { return m_today; }
    // The line under the grid that names today.
    QAbstractButton* TodayLine() const { return m_todayLine; }

signals:
    void Selected(const SYSTEMTIME& day);

private:
    QDate m_today;
    QAbstractButton* m_todayLine = nullptr;
};

}  // namespace platform
