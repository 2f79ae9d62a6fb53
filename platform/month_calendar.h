// A month calendar for picking one day. The selection comes and goes as a SYSTEMTIME
// record; a click on a day (or Enter on the selected one) is an explicit selection.
#pragma once

#include <QCalendarWidget>
#include <optional>

#include "leave/system_time.h"

namespace platform {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // False, and the selection stays, when the record is not a date the calendar can show.
    bool SetCurSel(const SYSTEMTIME& time);
    // The selected day at midnight; nothing when no day is selected.
    std::optional<SYSTEMTIME> GetCurSel() const;

signals:
    void Selected(const SYSTEMTIME& day);
};

}  // namespace platform
