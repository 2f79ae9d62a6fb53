#include "app/calendar_dlg.h"

#include <QCoreApplication>

#include "platform/data_exchange.h"
#include "platform/event_dispatch.h"
#include "platform/month_calendar.h"
#include "res/control_ids.h"
#include "res/resources.h"

namespace {

using namespace ids::date_picker;
// The picker has no caption to name it by; a screen reader says this when it opens.
constexpr char kCalendarDialogName[] = QT_TRANSLATE_NOOP("DatePicker", "Выбор даты");

}  // namespace

CCalendarDlg::CCalendarDlg() : platform::Dialog(res::Dialog(kDialog)), m_date(DateValue::Now()) {
    setAccessibleName(QCoreApplication::translate("DatePicker", kCalendarDialogName));
    if (auto* calendar = ControlAs<platform::MonthCalendar>(kCalendar)) {
        connect(calendar, &platform::MonthCalendar::Selected, this, [this] {
            if (!ExchangeRunning()) platform::Dispatch([this] { OnSelect(); });
        });
    }
}

CCalendarDlg::~CCalendarDlg() = default;

bool CCalendarDlg::ExchangeData(ExchangeDirection direction) {
    platform::DataExchange dx(*this, direction);
    auto* calendar = ControlAs<platform::MonthCalendar>(kCalendar);
    if (!calendar) return true;
    if (dx.IsShow()) {
        SYSTEMTIME day;
        if (m_date.ToSystemTime(day)) calendar->SetCurSel(day);
        return true;
    }
    if (std::optional<SYSTEMTIME> day = calendar->GetCurSel()) {
        day->wHour = day->wMinute = day->wSecond = day->wMilliseconds = 0;
        m_date = DateValue::FromSystemTime(*day);
    }
    return true;
}

void CCalendarDlg::OnSelect() {
    // The day comes from the calendar's selection, which the click has just moved there.
    ExchangeData(ExchangeDirection::read);
    EndDialog(platform::kIdOK);
}
