/*
 * Drives dialogs, calendars and lists by sending them synthetic input. Modal dialogs are answered
 * from a timer that runs inside their own event loop. Calendar clicks go through a map from dates
 * to cell rectangles, worked out from the numbers the grid shows, because the cells themselves
 * give only a day number. List clicks aim at points computed from a row's rectangle.
 */
#include "settings_ui_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "platform/list_view.h"
#include "platform/month_calendar.h"

int WhileModal(const std::function<void()>& action, const std::function<void(QWidget*)>& handle) {
    int opened = 0;
    QSet<QWidget*> seen;
    QTimer watcher;
    watcher.setInterval(0);
    // A zero-interval timer fires whenever an event loop is idle, including the nested loop of a
    // dialog opened by `action`; that lets the dialog be answered while `action` is still blocked
    // in it.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog that is still visible on a later tick has already been counted and handled, so
        // it is skipped.
        if (!modal || !modal->isVisible() || seen.contains(modal)) return;
        seen.insert(modal);
        ++opened;
        if (handle) handle(modal);
        if (modal->isVisible()) QTest::keyClick(modal, Qt::Key_Escape);
    });
    watcher.start();
    action();
    watcher.stop();
    return opened;
}

QWidget* DayGrid(platform::MonthCalendar* calendar) {
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    return view ? view->viewport() : nullptr;
}

QList<std::pair<QDate, QRect>> DayCells(platform::MonthCalendar* calendar) {
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view) return {};
    // The first "1" of the page is the first of its month: the days before it are the
    // previous month's last ones.
    QAbstractItemModel* model = view->model();
    QList<QModelIndex> days;
    int first = -1;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            bool number = false;
            const int day = model->data(cell).toString().toInt(&number);
            if (!number) continue;
            // The index counts only the numeric cells gathered so far, not grid positions, so
            // skipped cells such as weekday names do not shift the dates.
            if (day == 1 && first < 0) first = static_cast<int>(days.size());
            days << cell;
        }
    }
    const QDate firstOfMonth(calendar->yearShown(), calendar->monthShown(), 1);
    QList<std::pair<QDate, QRect>> cells;
    for (int i = 0; i < days.size(); ++i) {
        // If 29, 30 and 31 precede the 1, `first` is 3: index 0 falls three days before the first
        // of the month and index 3 on it.
        cells.append({firstOfMonth.addDays(i - first), view->visualRect(days[i])});
    }
    return cells;
}

QRect DayCell(platform::MonthCalendar* calendar, QDate day) {
    for (const auto& [date, cell] : DayCells(calendar)) {
        if (date == day) return cell;
    }
    return {};
}

void ClickDay(platform::MonthCalendar* calendar, QDate day) {
    calendar->setCurrentPage(day.year(), day.month());
    // Looked up after the page change, since the rectangles belong to the page being shown.
    const QRect cell = DayCell(calendar, day);
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(DayGrid(calendar), Qt::LeftButton, {}, cell.center());
}

void ClickAt(QWidget* target, QPoint at, unsigned long moment, bool second) {
    const QPointF local(at);
    const QPointF global = target->mapToGlobal(local);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons, unsigned long when) {
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        // The given moment replaces real time, so a test can set the gap between two clicks
        // without waiting.
        event.setTimestamp(when);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, moment);
    // The first click of a pair needs its own call. With `moment` 1000, the press and the double
    // click both carry 1000 and the release 1030.
    if (second) send(QEvent::MouseButtonDblClick, Qt::LeftButton, moment);
    send(QEvent::MouseButtonRelease, Qt::NoButton, moment + 30);
}

void ClickRow(platform::ListView* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 4, rect.center().y()));
}

void ClickCheckBox(platform::ListView* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // The box is taken to be centred half a row height from the left edge: in a row 20 pixels
    // high, 10 pixels in.
    const QPoint box(rect.left() + rect.height() / 2, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
}

SYSTEMTIME Moment(int year, int month, int day, int hour, int minute) {
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    // Qt numbers Monday 1 to Sunday 7, while SYSTEMTIME has Sunday as 0; the remainder turns 7
    // into 0 and leaves the other days alone.
    time.wDayOfWeek = static_cast<std::uint16_t>(QDate(year, month, day).dayOfWeek() % 7);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    return time;
}
