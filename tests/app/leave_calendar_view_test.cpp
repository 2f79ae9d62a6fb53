// The calendar view of a leave: the marks of chosen days of leaves worked out by the real
// calculation with hand-made calendars (production calendar entries included), the months
// it shows, scrolling, keyboard use and the names screen readers read.
#include <QAccessible>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/leave_calendar_view.h"
#include "app/leave_days.h"
#include "app/leave_calculator.h"
#include "tests/moment.h"
#include "widget_test_support.h"

namespace {

struct LeaveSetup {
    std::vector<ProductionYear> productionYears = {};
    bool daysOffCounted = false;
    SYSTEMTIME first{};
    int days = 0;                     // with the pin pressed: counted days from `first`
    std::optional<SYSTEMTIME> last = std::nullopt;  // with the pin released: the last day
    bool twelfthOfJuneSwitchedOff = false;          // listed in the settings, but no day off
};

// The calculation itself, driven by its change events, over Saturday and Sunday off and
// the holidays of the shipped settings.
ShownLeave Calculate(const LeaveSetup& setup) {
    LeaveCalculator leave;
    leave.m_calendar.AddWeekendDay(1);
    leave.m_calendar.AddWeekendDay(7);
    const int holidays[][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6},  {1, 7},
                               {1, 8}, {2, 23}, {3, 8}, {5, 1}, {5, 9}, {6, 12}, {11, 4}};
    for (const auto& [month, day] : holidays) {
        if (setup.twelfthOfJuneSwitchedOff && month == 6 && day == 12) continue;
        leave.m_calendar.AddHoliday(DateValue::FromParts(2000, month, day, 0, 0, 0));
    }
    if (!setup.productionYears.empty())
        leave.m_calendar.SetProductionCalendar(setup.productionYears);
    leave.m_bIncludeDaysOff = setup.daysOffCounted ? 1 : 0;
    if (setup.last) {
        leave.m_bFixDays = 0;
        leave.OnDateFromChange(setup.first);
        leave.OnDateToChange(*setup.last);
    } else {
        leave.m_nDays = setup.days;
        leave.OnDateFromChange(setup.first);
    }
    ShownLeave shown = ShownLeave::Of(leave);
    // The settings list every holiday, switched off or not.
    for (const auto& [month, day] : holidays) shown.ListHoliday(month, day);
    return shown;
}

// Parts of the official calendars of 2024 and 2025.
const ProductionYear k2024{2024,
                           {{4, 27, DatedDayKind::workingWeekend},
                            {12, 28, DatedDayKind::workingWeekend},
                            {12, 30, DatedDayKind::dayOff},
                            {12, 31, DatedDayKind::dayOff}}};
const ProductionYear k2025{2025,
                           {{1, 1, DatedDayKind::dayOff},
                            {1, 8, DatedDayKind::dayOff},
                            {6, 11, DatedDayKind::shortened},
                            {6, 13, DatedDayKind::dayOff},
                            {11, 1, DatedDayKind::shortened}}};

// 9 June 2025 and ten counted days: 12 June a holiday, 13 June a moved day off.
ShownLeave OverTwelfthOfJune() {
    return Calculate({.productionYears = {k2025}, .first = Moment(2025, 6, 9), .days = 10});
}
ShownLeave OverTwelfthOfJuneDaysOffCounted() {
    return Calculate({.productionYears = {k2025}, .daysOffCounted = true,
                      .first = Moment(2025, 6, 9), .days = 10});
}
ShownLeave AfterTwelfthOfJune() {
    return Calculate({.productionYears = {k2025}, .first = Moment(2025, 6, 16), .days = 5});
}
// From Monday 30 December 2024, ten counted days: two moved days off, the eight days of
// the New Year holidays, a working Saturday as the last working day before.
ShownLeave OverNewYearHolidays() {
    return Calculate({.productionYears = {k2024, k2025}, .first = Moment(2024, 12, 30), .days = 10});
}
// 22 December 2025 to 11 January 2026 with the pin released and days off counted, no
// production calendar.
ShownLeave CrossingTheYear() {
    return Calculate({.daysOffCounted = true, .first = Moment(2025, 12, 22),
                      .last = Moment(2026, 1, 11)});
}
ShownLeave LongestLeave() {
    return Calculate({.first = Moment(2025, 6, 2), .days = LeaveCalculator::kMaxDays});
}
// 2025 as the production calendar has it, with its holiday on 12 June, which the settings
// list but do not make a day off.
const ProductionYear k2025WithHolidays{2025,
                                       {{1, 1, DatedDayKind::dayOff},
                                        {1, 8, DatedDayKind::dayOff},
                                        {6, 11, DatedDayKind::shortened},
                                        {6, 12, DatedDayKind::dayOff},
                                        {6, 13, DatedDayKind::dayOff},
                                        {11, 1, DatedDayKind::shortened}}};
ShownLeave TwelfthOfJuneSwitchedOff() {
    return Calculate({.productionYears = {k2025WithHolidays},
                      .first = Moment(2025, 6, 9),
                      .days = 10,
                      .twelfthOfJuneSwitchedOff = true});
}
ShownLeave TwelfthOfJuneSwitchedOffWithoutProductionCalendar() {
    return Calculate({.first = Moment(2025, 6, 9), .days = 10, .twelfthOfJuneSwitchedOff = true});
}
// From Wednesday 1 December 9999, a hundred working days: the leave runs past the last day
// the calendar has, and so does the first working day after it.
ShownLeave PastTheCalendarsEnd() {
    return Calculate({.first = Moment(9999, 12, 1), .days = 100});
}

const std::map<QString, std::function<ShownLeave()>> kLeaves = {
    {"over 12 June", OverTwelfthOfJune},
    {"over 12 June, days off counted", OverTwelfthOfJuneDaysOffCounted},
    {"after 12 June", AfterTwelfthOfJune},
    {"over the New Year holidays", OverNewYearHolidays},
    {"crossing the year", CrossingTheYear},
    {"12 June switched off", TwelfthOfJuneSwitchedOff},
    {"12 June switched off, no production calendar",
     TwelfthOfJuneSwitchedOffWithoutProductionCalendar},
    {"past the calendar's end", PastTheCalendarsEnd},
};

// The relative luminance of a colour and the contrast of two, as accessibility guidelines
// measure them: 1 for the same colour, 21 for black on white; 3 is what a frame needs to be
// seen against what is around it.
double Luminance(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How much of the line of pixels from `from` in steps of `step` stands out against the same
// pixels of `before`: the share whose contrast is 3 or more.
double ShareStandingOut(const QImage& before, const QImage& after, QPoint from, QPoint step,
                        int count) {
    int standing = 0;
    for (int i = 0; i < count; ++i) {
        const QPoint at = from + step * i;
        if (Contrast(before.pixel(at), after.pixel(at)) >= 3.0) ++standing;
    }
    return count > 0 ? static_cast<double>(standing) / count : 0.0;
}

// The pixels where two pictures of a cell differ.
QList<QPoint> Differing(const QImage& a, const QImage& b) {
    QList<QPoint> points;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                48)
                points << QPoint(x, y);
        }
    }
    return points;
}

QImage Cell(QSize size, const QFont& font, const DayMarks& marks, const QString& text) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    PaintDayCell(painter, QRect(QPoint(0, 0), size), marks, text, QPalette());
    return image;
}

}  // namespace

class LeaveCalendarViewTest : public QObject {
    Q_OBJECT

private slots:
    void eachDaySaysWhatItIs_data() {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        auto row = [](const char* leave, QDate day, const char* name) {
            QTest::addRow("%s, %s", leave, qPrintable(day.toString(Qt::ISODate)))
                << QString::fromUtf8(leave) << day << QString::fromUtf8(name);
        };
        row("over 12 June", {2025, 6, 5}, "5 июня 2025, рабочий день");
        row("over 12 June", {2025, 6, 6}, "6 июня 2025, последний рабочий день перед отпуском");
        row("over 12 June", {2025, 6, 9}, "9 июня 2025, день отпуска");
        row("over 12 June", {2025, 6, 11}, "11 июня 2025, день отпуска");
        row("over 12 June", {2025, 6, 12},
            "12 июня 2025, день отпуска, не входит в продолжительность, праздничный день");
        row("over 12 June", {2025, 6, 13},
            "13 июня 2025, день отпуска, не входит в продолжительность, перенесённый выходной");
        row("over 12 June", {2025, 6, 14},
            "14 июня 2025, день отпуска, не входит в продолжительность, выходной");
        row("over 12 June", {2025, 6, 24}, "24 июня 2025, день отпуска");
        row("over 12 June", {2025, 6, 25}, "25 июня 2025, первый рабочий день после отпуска");
        row("over 12 June", {2025, 6, 28}, "28 июня 2025, выходной");
        // Counting days off counts the moved day off like a weekend day; holidays never.
        row("over 12 June, days off counted", {2025, 6, 12},
            "12 июня 2025, день отпуска, не входит в продолжительность, праздничный день");
        row("over 12 June, days off counted", {2025, 6, 13},
            "13 июня 2025, день отпуска, перенесённый выходной");
        row("over 12 June, days off counted", {2025, 6, 14}, "14 июня 2025, день отпуска, выходной");
        row("after 12 June", {2025, 6, 11}, "11 июня 2025, последний рабочий день перед отпуском");
        row("after 12 June", {2025, 6, 13}, "13 июня 2025, перенесённый выходной");
        row("over the New Year holidays", {2024, 12, 28},
            "28 декабря 2024, рабочая суббота, последний рабочий день перед отпуском");
        row("over the New Year holidays", {2024, 12, 29}, "29 декабря 2024, выходной");
        row("over the New Year holidays", {2024, 12, 30},
            "30 декабря 2024, день отпуска, не входит в продолжительность, перенесённый выходной");
        row("over the New Year holidays", {2025, 1, 1},
            "1 января 2025, день отпуска, не входит в продолжительность, праздничный день");
        row("over the New Year holidays", {2025, 1, 4},
            "4 января 2025, день отпуска, не входит в продолжительность, праздничный день, "
            "выходной");
        row("over the New Year holidays", {2025, 1, 9}, "9 января 2025, день отпуска");
        row("over the New Year holidays", {2025, 1, 22}, "22 января 2025, день отпуска");
        row("over the New Year holidays", {2025, 1, 23},
            "23 января 2025, первый рабочий день после отпуска");
        row("crossing the year", {2025, 12, 19},
            "19 декабря 2025, последний рабочий день перед отпуском");
        row("crossing the year", {2025, 12, 27}, "27 декабря 2025, день отпуска, выходной");
        row("crossing the year", {2025, 12, 31}, "31 декабря 2025, день отпуска");
        row("crossing the year", {2026, 1, 1},
            "1 января 2026, день отпуска, не входит в продолжительность, праздничный день");
        row("crossing the year", {2026, 1, 11}, "11 января 2026, день отпуска, выходной");
        row("crossing the year", {2026, 1, 12}, "12 января 2026, первый рабочий день после отпуска");
        // A holiday switched off in the settings that the production calendar makes a day
        // off is that calendar's holiday, not a moved day; without it, a working day.
        row("12 June switched off", {2025, 6, 12},
            "12 июня 2025, день отпуска, не входит в продолжительность, праздничный день");
        row("12 June switched off", {2025, 6, 13},
            "13 июня 2025, день отпуска, не входит в продолжительность, перенесённый выходной");
        row("12 June switched off, no production calendar", {2025, 6, 12},
            "12 июня 2025, день отпуска");
        // The leave's days up to the calendar's last day are its days.
        row("past the calendar's end", {9999, 11, 30},
            "30 ноября 9999, последний рабочий день перед отпуском");
        row("past the calendar's end", {9999, 12, 1}, "1 декабря 9999, день отпуска");
        row("past the calendar's end", {9999, 12, 25},
            "25 декабря 9999, день отпуска, не входит в продолжительность, выходной");
        row("past the calendar's end", {9999, 12, 31}, "31 декабря 9999, день отпуска");
    }

    // The view's accessible items carry the names, so one check covers the marks and what
    // screen readers hear.
    void eachDaySaysWhatItIs() {
        QFETCH(QString, leave);
        QFETCH(QDate, day);
        QFETCH(QString, name);
        LeaveCalendarView view;
        view.ShowLeave(kLeaves.at(leave)());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        const int index = view.IndexOfDay(day);
        QVERIFY(index >= 0);
        QAccessibleInterface* item = list->child(index);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), name);
        QCOMPARE(list->indexOfChild(item), index);
    }

    void marksTellCountedDaysFromTheOthers() {
        const ShownLeave leave = OverTwelfthOfJune();
        const DayMarks counted = MarksOf(leave, {2025, 6, 11});
        QVERIFY(counted.inLeave && counted.counted && !counted.IsDayOff());
        const DayMarks holiday = MarksOf(leave, {2025, 6, 12});
        QVERIFY(holiday.inLeave && !holiday.counted && holiday.holiday && !holiday.weekend);
        const DayMarks working = MarksOf(OverNewYearHolidays(), {2024, 12, 28});
        QVERIFY(working.workingWeekend && !working.weekend && working.lastWorkDay);
        // A shortened weekday is just a working day.
        const DayMarks shortened = MarksOf(leave, {2025, 6, 11});
        QVERIFY(!shortened.workingWeekend && !shortened.movedDayOff);
    }

    void showsTheMonthsFromTheLastWorkingDayToTheFirst_data() {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<int>("months");
        QTest::newRow("over 12 June") << "over 12 June" << QDate(2025, 6, 1) << 1;
        QTest::newRow("over the New Year holidays")
            << "over the New Year holidays" << QDate(2024, 12, 1) << 2;
        QTest::newRow("crossing the year") << "crossing the year" << QDate(2025, 12, 1) << 2;
        QTest::newRow("past the calendar's end")
            << "past the calendar's end" << QDate(9999, 11, 1) << 2;
    }

    void showsTheMonthsFromTheLastWorkingDayToTheFirst() {
        QFETCH(QString, leave);
        QFETCH(QDate, firstMonth);
        QFETCH(int, months);
        LeaveCalendarView view;
        view.ShowLeave(kLeaves.at(leave)());
        QCOMPARE(view.FirstMonth(), firstMonth);
        QCOMPARE(view.MonthCount(), months);
        QCOMPARE(view.DayCount(), firstMonth.daysTo(firstMonth.addMonths(months)));
        QCOMPARE(QAccessible::queryAccessibleInterface(&view)->childCount(), view.DayCount());
    }

    // Up to twelve months fit without scrolling; the hint never asks for more than twelve.
    void sizesItselfToTwelveMonthsAtMost() {
        LeaveCalendarView one;
        one.ShowLeave(OverTwelfthOfJune());
        LeaveCalendarView two;
        two.ShowLeave(CrossingTheYear());
        LeaveCalendarView year;
        year.ShowLeave(Calculate({.first = Moment(2025, 1, 13), .days = 240}));
        QCOMPARE(year.MonthCount(), 12);
        LeaveCalendarView longest;
        longest.ShowLeave(LongestLeave());
        QVERIFY(longest.MonthCount() > 100);

        QVERIFY(two.sizeHint().width() > one.sizeHint().width());
        QCOMPARE(two.sizeHint().height(), one.sizeHint().height());
        QVERIFY(year.sizeHint().height() > two.sizeHint().height());
        QCOMPARE(longest.sizeHint().height(), year.sizeHint().height());

        year.resize(year.sizeHint());
        year.show();
        QVERIFY(QTest::qWaitForWindowExposed(&year));
        QCOMPARE(year.verticalScrollBar()->maximum(), 0);
        for (QDate day : {QDate(2025, 1, 10), QDate(2025, 12, 31)})
            QVERIFY(year.viewport()->rect().contains(year.DayRect(day)));
    }

    // A leave of 2800 days spans about eleven years: the keyboard reaches both ends, and the
    // view scrolls to keep the cursor in sight.
    void theLongestLeaveScrolls() {
        const ShownLeave leave = LongestLeave();
        LeaveCalendarView view;
        view.ShowLeave(leave);
        view.resize(view.sizeHint());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        QScrollBar* bar = view.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(view.CurrentDay(), QDate(2025, 6, 2));

        const QDate last = *ToQDate(leave.to);
        QTest::keyClick(&view, Qt::Key_End);
        QCOMPARE(view.CurrentDay(), last);
        QVERIFY(bar->value() > 0);
        QVERIFY(view.viewport()->rect().contains(view.DayRect(last)));
        QCOMPARE(view.DayAt(view.DayRect(last).center()), last);
        const QString name = QAccessible::queryAccessibleInterface(&view)
                                 ->child(view.IndexOfDay(last))
                                 ->text(QAccessible::Name);
        QVERIFY2(name.endsWith(QStringLiteral(", день отпуска")), qPrintable(name));

        // The cursor stops at the edge of the shown months.
        const QDate lastShown = view.DayAtIndex(view.DayCount() - 1);
        for (int i = 0; i < 4; ++i) QTest::keyClick(&view, Qt::Key_PageDown);
        QVERIFY(view.CurrentDay() <= lastShown);
        QTest::keyClick(&view, Qt::Key_Home);
        QCOMPARE(view.CurrentDay(), QDate(2025, 6, 2));
        QVERIFY(view.viewport()->rect().contains(view.DayRect(view.CurrentDay())));
        QVERIFY(bar->value() < bar->maximum() / 10);
    }

    void theKeyboardMovesAndChooses() {
        LeaveCalendarView view;
        view.ShowLeave(OverTwelfthOfJune());
        view.resize(view.sizeHint());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        QList<QDate> first, last;
        connect(&view, &LeaveCalendarView::FirstDayChosen, [&](QDate d) { first << d; });
        connect(&view, &LeaveCalendarView::LastDayChosen, [&](QDate d) { last << d; });

        QCOMPARE(view.CurrentDay(), QDate(2025, 6, 9));
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Down);
        QCOMPARE(view.CurrentDay(), QDate(2025, 6, 17));
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(first, QList<QDate>{QDate(2025, 6, 17)});
        QTest::keyClick(&view, Qt::Key_Left);
        QTest::keyClick(&view, Qt::Key_Up);
        QTest::keyClick(&view, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(last, QList<QDate>{QDate(2025, 6, 9)});
        QCOMPARE(first.size(), 1);

        // Only June is shown: the cursor does not leave it.
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.CurrentDay(), QDate(2025, 6, 9));
        QTest::keyClick(&view, Qt::Key_Up);
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(view.CurrentDay(), QDate(2025, 6, 2));

        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&view)->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("2 июня 2025, рабочий день"));
        QVERIFY(focused->state().focused);
    }

    void aClickChoosesTheFirstDayAndShiftClickTheLast() {
        LeaveCalendarView view;
        view.ShowLeave(CrossingTheYear());
        view.resize(view.sizeHint());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QList<QDate> first, last;
        connect(&view, &LeaveCalendarView::FirstDayChosen, [&](QDate d) { first << d; });
        connect(&view, &LeaveCalendarView::LastDayChosen, [&](QDate d) { last << d; });

        const QDate a(2025, 12, 3), b(2026, 1, 30);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.DayRect(a).center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          view.DayRect(b).center());
        // Between the months, and on the weekday names, there is no day to choose.
        const QRect december = view.DayRect(QDate(2025, 12, 31));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          december.topRight() + QPoint(december.width() / 2, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.DayRect(QDate(2025, 12, 1)).topLeft() - QPoint(0, 3));
        QCOMPARE(first, QList<QDate>{a});
        QCOMPARE(last, QList<QDate>{b});
        QCOMPARE(view.CurrentDay(), b);
    }

    // The keyboard cursor frames its day so that it stands out whatever the day's fill:
    // along every side of the cell a solid line inside the cell contrasts with what was
    // there before.
    void theCursorIsPlainOnEveryKindOfDay_data() {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QDate>("day");
        QTest::newRow("working day") << "over 12 June" << QDate(2025, 6, 5);
        QTest::newRow("counted day of the leave") << "over 12 June" << QDate(2025, 6, 10);
        QTest::newRow("weekend day of the leave") << "over 12 June" << QDate(2025, 6, 14);
        QTest::newRow("holiday in the leave") << "over 12 June" << QDate(2025, 6, 12);
        QTest::newRow("moved day off in the leave") << "over 12 June" << QDate(2025, 6, 13);
        QTest::newRow("weekend") << "over 12 June" << QDate(2025, 6, 28);
        QTest::newRow("last working day") << "over 12 June" << QDate(2025, 6, 6);
        QTest::newRow("first working day") << "over 12 June" << QDate(2025, 6, 25);
        QTest::newRow("holiday") << "after 12 June" << QDate(2025, 6, 12);
        QTest::newRow("moved day off") << "after 12 June" << QDate(2025, 6, 13);
        QTest::newRow("working Saturday") << "over the New Year holidays" << QDate(2024, 12, 28);
        QTest::newRow("counted day, days off counted")
            << "over 12 June, days off counted" << QDate(2025, 6, 14);
    }

    void theCursorIsPlainOnEveryKindOfDay() {
        QFETCH(QString, leave);
        QFETCH(QDate, day);
        LeaveCalendarView view;
        view.ShowLeave(kLeaves.at(leave)());
        view.resize(view.sizeHint());
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        QVERIFY(view.hasFocus());

        view.SetCurrentDay(view.DayAtIndex(view.IndexOfDay(day) >= 7 ? view.IndexOfDay(day) - 7
                                                                     : view.IndexOfDay(day) + 7));
        const QImage before = view.viewport()->grab().toImage();
        view.SetCurrentDay(day);
        const QImage after = view.viewport()->grab().toImage();
        QCOMPARE(after.size(), before.size());

        const QRect inner = view.DayRect(day).adjusted(1, 1, -1, -1);
        const auto best = [&](QPoint from, QPoint inward, QPoint along, int count) {
            double share = 0;
            for (int depth = 0; depth < std::min(inner.width(), inner.height()) / 3; ++depth)
                share = std::max(
                    share, ShareStandingOut(before, after, from + inward * depth, along, count));
            return share;
        };
        const double top = best(inner.topLeft(), {0, 1}, {1, 0}, inner.width());
        const double bottom = best(inner.bottomLeft(), {0, -1}, {1, 0}, inner.width());
        const double left = best(inner.topLeft(), {1, 0}, {0, 1}, inner.height());
        const double right = best(inner.topRight(), {-1, 0}, {0, 1}, inner.height());
        QVERIFY2(
            std::min({top, bottom, left, right}) >= 0.8,
            qPrintable(QStringLiteral("sides standing out: top %1, bottom %2, left %3, right %4")
                           .arg(top)
                           .arg(bottom)
                           .arg(left)
                           .arg(right)));
    }

    // The corner mark keeps at least a pixel away from the digits, bold two-digit days
    // included, at the size the view draws its cells in any font.
    void theCornerMarkKeepsClearOfTheDigits_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("digits");
        for (const int points : {0, 7, 9, 12, 16}) {
            for (const char* digits : {"30", "31", "11", "28", "8"}) {
                QTest::addRow("%s at %d pt", digits, points)
                    << points << QString::fromLatin1(digits);
            }
        }
    }

    void theCornerMarkKeepsClearOfTheDigits() {
        QFETCH(int, points);
        QFETCH(QString, digits);
        LeaveCalendarView view;
        QFont font = view.font();
        if (points > 0) font.setPointSize(points);
        view.setFont(font);
        view.ShowLeave(OverTwelfthOfJune());
        const QSize size = view.DayRect(QDate(2025, 6, 11)).size();
        QVERIFY(!size.isEmpty());

        // Days whose fill no corner mark changes: in the leave, counted or not, and a day off.
        const std::vector<DayMarks> days{
            {.inLeave = true, .counted = true}, {.inLeave = true}, {.weekend = true}};
        for (DayMarks day : days) {
            const QImage blank = Cell(size, font, day, QString());
            const QList<QPoint> text = Differing(blank, Cell(size, font, day, digits));
            QVERIFY(!text.isEmpty());
            for (int kind = 0; kind < 5; ++kind) {
                DayMarks marked = day;
                marked.holiday = kind == 0;
                marked.movedDayOff = kind == 1;
                marked.workingWeekend = kind == 2;
                marked.lastWorkDay = kind == 3;
                marked.firstWorkDay = kind == 4;
                const QList<QPoint> mark = Differing(blank, Cell(size, font, marked, QString()));
                QVERIFY(!mark.isEmpty());
                // The mark's pixels and those next to them: no digit may be among them.
                QImage near(size, QImage::Format_Mono);
                near.fill(0);
                for (const QPoint& q : mark) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            if (near.rect().contains(q + QPoint(dx, dy)))
                                near.setPixel(q + QPoint(dx, dy), 1);
                        }
                    }
                }
                for (const QPoint& p : text) {
                    QVERIFY2(near.pixelIndex(p) == 0,
                             qPrintable(QStringLiteral("%1: mark %2 by the digits at (%3, %4) in a "
                                                       "%5 x %6 cell")
                                            .arg(digits)
                                            .arg(kind)
                                            .arg(p.x())
                                            .arg(p.y())
                                            .arg(size.width())
                                            .arg(size.height())));
                }
            }
        }
    }

    // Every day of every shown month is drawn in its own cell, inside its month.
    void daysAndPointsAgree() {
        LeaveCalendarView view;
        view.ShowLeave(OverNewYearHolidays());
        view.resize(view.sizeHint());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = 0; i < view.DayCount(); ++i) {
            const QDate day = view.DayAtIndex(i);
            const QRect cell = view.DayRect(day);
            QVERIFY(!cell.isEmpty());
            QCOMPARE(view.DayAt(cell.center()), day);
        }
        QVERIFY(!view.DayAt(QPoint(1, 1)).isValid());
        QVERIFY(view.DayRect(QDate(2025, 2, 1)).isEmpty());
    }
};

LOMARIS_WIDGET_TEST_MAIN(LeaveCalendarViewTest)
#include "leave_calendar_view_test.moc"
