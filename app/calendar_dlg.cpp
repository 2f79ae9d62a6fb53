#include "app/calendar_dlg.h"

#include "platform/data_exchange.h"
#include "platform/event_dispatch.h"
#include "platform/month_calendar.h"
#include "res/resources.h"

namespace {

constexpr int kCalendarDialog = 130;
constexpr int kCalendar = 1015;
// The picker has no caption to name it by; a screen reader says this when it opens.
constexpr char16_t kCalendarDialogName[] = u"Выбор даты";

}  // namespace

CCalendarDlg::CCalendarDlg()
    : platform::Dialog(res::Dialog(kCalendarDialog)), m_date(DateValue::Now()) {
    setAccessibleName(QString::fromUtf16(kCalendarDialogName));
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
