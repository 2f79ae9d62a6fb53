#include "platform/month_calendar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <utility>

#include "platform/date_time_picker.h"
#include "platform/local_services.h"

namespace platform {
namespace {

QDate LocalToday() {
    SYSTEMTIME now;
    if (!LocalNow(now)) return {};
    return QDate(now.wYear, now.wMonth, now.wDay);
}

QTableView* GridOf(const QCalendarWidget* calendar) {
    return calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

// Drops the second click of a double-click, from its press to its release, when it comes
// soon enough and near enough to the first to make one; anything else ends the watch.
class RestOfDoubleClick : public QObject {
public:
    RestOfDoubleClick(ulong firstPress, QPointF at, Qt::MouseButton button)
        : QObject(QCoreApplication::instance()), m_firstPress(firstPress), m_at(at),
          m_button(button) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                if (m_dropping) return true;
                const auto* press = static_cast<QMouseEvent*>(event);
                const QStyleHints* hints = QGuiApplication::styleHints();
                m_dropping =
                    press->button() == m_button &&
                    press->timestamp() - m_firstPress <
                        static_cast<ulong>(hints->mouseDoubleClickInterval()) &&
                    (press->globalPosition() - m_at).manhattanLength() <=
                        hints->mouseDoubleClickDistance();
                if (!m_dropping) Finish();
                return m_dropping;
            }
            case QEvent::MouseButtonRelease:
                if (!m_dropping) return false;
                Finish();
                return true;
            default: return false;
        }
    }

private:
    void Finish() {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    ulong m_firstPress;
    QPointF m_at;
    Qt::MouseButton m_button;
    bool m_dropping = false;
};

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

    // The month arrows show only pictures, and the year field nothing but the year: a
    // screen reader needs their words.
    for (const auto& [name, text] :
         {std::pair{"qt_calendar_prevmonth", u"Предыдущий месяц"},
          std::pair{"qt_calendar_nextmonth", u"Следующий месяц"},
          std::pair{"qt_calendar_yearedit", u"Год"}}) {
        if (auto* part = findChild<QWidget*>(QLatin1String(name))) {
            part->setAccessibleName(QString::fromUtf16(text));
        }
    }
    if (QTableView* grid = GridOf(this)) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

    if (m_today.isValid()) {
        const std::optional<std::u16string> date =
            ShortDateText(m_today.year(), m_today.month(), m_today.day());
        if (auto* column = qobject_cast<QBoxLayout*>(layout()); column && date) {
            auto* line = new QToolButton(this);
            line->setAutoRaise(true);
            line->setFocusPolicy(Qt::NoFocus);
            // One line of text and no more: the grid keeps its six weeks in the height given.
            line->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px 2px; }"));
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

    connect(this, &QCalendarWidget::clicked, this, [this](QDate day) {
        const Press press = m_lastPress;
        QWidget* shownIn = window();
        emit Selected(ToSystemTime(day.startOfDay()));
        if (!shownIn->isVisible() && press.button != Qt::NoButton) {
            new RestOfDoubleClick(press.timestamp, press.globalPosition, press.button);
        }
    });
    connect(this, &QCalendarWidget::activated, this,
            [this](QDate day) { emit Selected(ToSystemTime(day.startOfDay())); });
}

QColor MonthCalendar::TodayMarkColour() {
    return QColor(0xC0, 0x00, 0x00);
}

void MonthCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    QCalendarWidget::paintCell(painter, rect, date);
    if (date != m_today) return;
    painter->save();
    painter->setPen(TodayMarkColour());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

void MonthCalendar::keyPressEvent(QKeyEvent* event) {
    // Enter here comes from the year field, which has shown the year typed: it belongs to
    // the calendar, not to the dialog's buttons. The grid takes the keyboard again.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (QTableView* grid = GridOf(this)) grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    QCalendarWidget::keyPressEvent(event);
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    QTableView* grid = GridOf(this);
    if (event->type() == QEvent::MouseButtonPress && grid && watched == grid->viewport()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        m_lastPress = {press->timestamp(), press->globalPosition(), press->button()};
    }
    if (event->type() == QEvent::KeyPress && watched == grid) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The grid marks the day its cursor is on, which paging moves while the selection
        // stays behind: Enter picks the day marked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const QDate marked = CursorDate(); marked.isValid() && marked != selectedDate()) {
                setSelectedDate(marked);
            }
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

QDate MonthCalendar::CursorDate() const {
    QTableView* grid = GridOf(this);
    if (!grid) return {};
    const QModelIndex cursor = grid->currentIndex();
    // The page's day cells in reading order; the first "1" among them is the first of the
    // month shown, the cells before it the previous month's.
    const QAbstractItemModel* model = grid->model();
    int place = 0, first = -1, cursorPlace = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            bool isDay = false;
            const int day = model->data(cell).toString().toInt(&isDay);
            if (!isDay) continue;
            if (day == 1 && first < 0) first = place;
            if (cell == cursor) cursorPlace = place;
            ++place;
        }
    }
    if (first < 0 || cursorPlace < 0) return {};
    return QDate(yearShown(), monthShown(), 1).addDays(cursorPlace - first);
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
