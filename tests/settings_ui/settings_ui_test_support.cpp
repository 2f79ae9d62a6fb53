/*
 * Drives Qt widgets from a test with simulated mouse and key events. One helper watches for modal
 * dialogs while an action blocks in their event loops; the click helpers turn a day or a row into
 * a point inside a viewport, so the widget must be laid out first. The last one fills a
 * SYSTEMTIME, working the weekday out from the date.
 */
#include "settings_ui_test_support.h"

#include <QAbstractItemView>
#include <QApplication>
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
    // A zero interval fires on each pass of the event loop, so the watcher runs inside the loop of
    // a dialog that keeps `action` from returning.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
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

void ClickDay(platform::MonthCalendar* calendar, QDate day) {
    calendar->setCurrentPage(day.year(), day.month());
    auto* view = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    // The first "1" of the page is the first of its month: the days before it are the
    // previous month's last ones.
    QAbstractItemModel* model = view->model();
    QModelIndex first;
    for (int row = 0; row < model->rowCount() && !first.isValid(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            if (model->data(cell).toString() == QLatin1String("1")) {
                first = cell;
                break;
            }
        }
    }
    QVERIFY(first.isValid());
    // Counts cells from the top left, seven to a week: with the "1" at row 1, column 5, day 10 is
    // cell 7 + 5 + 9 = 21, that is row 3, column 0.
    const int at = first.row() * 7 + first.column() + day.day() - 1;
    const QModelIndex cell = model->index(at / 7, at % 7);
    QCOMPARE(model->data(cell).toString(), QString::number(day.day()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

void ClickRow(platform::ListView* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 4, rect.center().y()));
}

void ClickCheckBox(platform::ListView* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // Half the row's height in from the left edge: 10 pixels in a row 20 high.
    const QPoint box(rect.left() + rect.height() / 2, rect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
}

SYSTEMTIME Moment(int year, int month, int day, int hour, int minute) {
    SYSTEMTIME time;
    time.wYear = static_cast<std::uint16_t>(year);
    time.wMonth = static_cast<std::uint16_t>(month);
    time.wDay = static_cast<std::uint16_t>(day);
    // Qt numbers Monday 1 to Sunday 7, SYSTEMTIME Sunday 0 to Saturday 6; the remainder turns 7
    // into 0 and keeps the rest.
    time.wDayOfWeek = static_cast<std::uint16_t>(QDate(year, month, day).dayOfWeek() % 7);
    time.wHour = static_cast<std::uint16_t>(hour);
    time.wMinute = static_cast<std::uint16_t>(minute);
    return time;
}
