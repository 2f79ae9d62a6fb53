#include "platform/month_calendar.h"

#include "platform/date_time_picker.h"

namespace platform {

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    const auto select = [this](QDate day) { emit Selected(ToSystemTime(day.startOfDay())); };
    connect(this, &QCalendarWidget::clicked, this, select);
    connect(this, &QCalendarWidget::activated, this, select);
}

bool MonthCalendar::SetCurSel(const SYSTEMTIME& st) {
    const QDate day(st.wYear, st.wMonth, st.wDay);
    if (!day.isValid() || day < minimumDate() || day > maximumDate()) return false;
    setSelectedDate(day);
    return true;
}

std::optional<SYSTEMTIME> MonthCalendar::GetCurSel() const {
    const QDate day = selectedDate();
    if (!day.isValid()) return std::nullopt;
    return ToSystemTime(day.startOfDay());
}

}  // namespace platform
