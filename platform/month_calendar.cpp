#include "platform/month_calendar.h"

#include <QBoxLayout>
#include <QTextCharFormat>
#include <QToolButton>

#include "platform/date_time_picker.h"
#include "platform/local_services.h"

namespace platform {
namespace {

QDate LocalToday() {
    SYSTEMTIME now;
    if (!LocalNow(now)) return {};
    return QDate(now.wYear, now.wMonth, now.wDay);
}

}  // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent), m_today(LocalToday()) {
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    // The range of the program's dates, so that any day picked is one of them.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // Which weekdays are days off is the user's setting, not the locale's: no weekend colour.
    const QTextCharFormat plain = weekdayTextFormat(Qt::Monday);
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);

    if (m_today.isValid()) {
        QTextCharFormat mark = dateTextFormat(m_today);
        mark.setFontWeight(QFont::Bold);
        mark.setFontUnderline(true);
        setDateTextFormat(m_today, mark);

        const std::optional<std::u16string> date =
            ShortDateText(m_today.year(), m_today.month(), m_today.day());
        if (auto* column = qobject_cast<QBoxLayout*>(layout()); column && date) {
            auto* line = new QToolButton(this);
            line->setAutoRaise(true);
            line->setFocusPolicy(Qt::NoFocus);
            // One line of text and no more: the grid keeps its six weeks in the height given.
            line->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px 2px; }"));
            QFont bold = line->font();
            bold.setBold(true);
            line->setFont(bold);
            line->setText(QStringLiteral("Сегодня: ") + QString::fromStdU16String(*date));
            line->setObjectName(QStringLiteral("todayLine"));
            column->addWidget(line, 0, Qt::AlignLeft);
            m_todayLine = line;
            connect(line, &QToolButton::clicked, this, [this] {
                setSelectedDate(m_today);
                emit Selected(ToSystemTime(m_today.startOfDay()));
            });
        }
    }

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
