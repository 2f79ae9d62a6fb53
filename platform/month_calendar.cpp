#include "platform/month_calendar.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <array>
#include <utility>

#include "platform/accessibility.h"
#include "platform/local_services.h"
#include "platform/view_item_accessible.h"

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

// Where the page's days begin in the grid's model: a row of weekday names above them, a
// column of week numbers before them, when shown.
int HeaderRows(const QCalendarWidget* calendar) {
    return calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
}
int WeekNumberColumns(const QCalendarWidget* calendar) {
    return calendar->verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers ? 1 : 0;
}

QModelIndex IndexOfPlace(const QCalendarWidget* calendar, int place) {
    const QTableView* grid = GridOf(calendar);
    if (!grid || place < 0 || place >= MonthCalendar::kPlaces) return {};
    return grid->model()->index(HeaderRows(calendar) + place / 7,
                                WeekNumberColumns(calendar) + place % 7);
}

int PlaceOfIndex(const QCalendarWidget* calendar, const QModelIndex& index) {
    if (!index.isValid()) return -1;
    const int week = index.row() - HeaderRows(calendar);
    const int column = index.column() - WeekNumberColumns(calendar);
    if (week < 0 || week >= MonthCalendar::kWeeks || column < 0 || column >= 7) return -1;
    return week * 7 + column;
}

// The seven weekday names above the days, as column headers.
class WeekdayHeaderAccessible : public ViewItemAccessible {
public:
    WeekdayHeaderAccessible(MonthCalendar* calendar, int column)
        : ViewItemAccessible(calendar->Grid(), QAccessible::ColumnHeader),
          m_calendar(calendar),
          m_column(column) {}

    QRect rect() const override {
        return isValid() && HeaderRows(m_calendar) > 0 ? ViewItemAccessible::rect() : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invalid = !isValid();
        s.readOnly = true;
        return s;
    }

protected:
    bool IsThere() const override { return true; }
    QString Name() const override {
        return InterfaceLocale().standaloneDayName(m_calendar->DayOfColumn(m_column),
                                                   QLocale::LongFormat);
    }
    QRect Place() const override {
        const QTableView* grid = m_calendar->Grid();
        return grid->visualRect(grid->model()->index(0, WeekNumberColumns(m_calendar) + m_column));
    }
    bool IsSelected() const override { return false; }

private:
    MonthCalendar* m_calendar;  // while the header is valid
    int m_column;
};

// A day of the page, named in full. It stands for its date, not its place, so that a
// screen reader that keeps what it has read is not misled when the page turns.
class CalendarDayAccessible : public ViewItemAccessible,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
public:
    CalendarDayAccessible(MonthCalendar* calendar, QDate day)
        : ViewItemAccessible(calendar->Grid(), QAccessible::Cell),
          m_calendar(calendar),
          m_day(day) {}

    QDate Day() const { return m_day; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return InterfaceLocale().toString(m_day, QStringLiteral("d MMMM yyyy"));
    }
    // Days outside the calendar's range are there, and cannot be picked.
    QAccessible::State state() const override {
        QAccessible::State s = ViewItemAccessible::state();
        if (s.invalid) return s;
        const bool inRange =
            m_day >= m_calendar->minimumDate() && m_day <= m_calendar->maximumDate();
        s.disabled = !inRange;
        s.focusable = inRange;
        s.selectable = inRange;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A cell of the table.
    bool isSelected() const override { return isValid() && IsSelected(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* grid = table();
        if (!grid || !isValid()) return {};
        return {grid->child(columnIndex())};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return isValid() ? m_calendar->PlaceOf(m_day) % 7 : -1; }
    int rowIndex() const override { return isValid() ? m_calendar->PlaceOf(m_day) / 7 : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // Pressing a day picks it, as a click does.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid() && state().selectable) m_calendar->Pick(m_day);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    bool IsThere() const override { return m_calendar->PlaceOf(m_day) >= 0; }
    QString Name() const override { return text(QAccessible::Name); }
    QRect Place() const override {
        return m_calendar->Grid()->visualRect(IndexOfPlace(m_calendar, m_calendar->PlaceOf(m_day)));
    }
    bool IsSelected() const override { return m_calendar->selectedDate() == m_day; }
    bool HasFocus() const override { return m_calendar->CursorDate() == m_day; }

private:
    MonthCalendar* m_calendar;  // while the day is valid
    QDate m_day;
};

// The grid: the weekday headers first, then the page's days in reading order.
class CalendarGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit CalendarGridAccessible(QTableView* grid)
        : QAccessibleWidget(grid, QAccessible::Table) {}

    // The month and year shown, as the calendar's title bar names them.
    QString text(QAccessible::Text t) const override {
        const MonthCalendar* calendar = Calendar();
        if (t != QAccessible::Name || !calendar) return QAccessibleWidget::text(t);
        return InterfaceLocale().standaloneMonthName(calendar->monthShown(), QLocale::LongFormat) +
               QLatin1Char(' ') + QString::number(calendar->yearShown());
    }

    int childCount() const override { return Calendar() ? 7 + MonthCalendar::kPlaces : 0; }

    QAccessibleInterface* child(int index) const override {
        MonthCalendar* calendar = Calendar();
        if (!calendar || index < 0 || index >= childCount()) return nullptr;
        if (index < 7)
            return m_headers.Get(index,
                                 [&] { return new WeekdayHeaderAccessible(calendar, index); });
        return Day(calendar->DateAt(index - 7));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const MonthCalendar* calendar = Calendar();
        if (!calendar || !child) return -1;
        if (const std::optional<int> column = m_headers.KeyOf(child)) return *column;
        const auto* day = dynamic_cast<const CalendarDayAccessible*>(child);
        if (!day) return -1;
        const int place = calendar->PlaceOf(day->Day());
        return place >= 0 && Day(calendar->DateAt(place)) == child ? 7 + place : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const MonthCalendar* calendar = Calendar();
        if (!calendar) return nullptr;
        const QTableView* grid = calendar->Grid();
        const QModelIndex index = grid->indexAt(grid->viewport()->mapFromGlobal(QPoint(x, y)));
        if (index.row() < HeaderRows(calendar)) {
            const int column = index.column() - WeekNumberColumns(calendar);
            return index.isValid() && column >= 0 ? child(column) : nullptr;
        }
        const int place = PlaceOfIndex(calendar, index);
        return place >= 0 ? child(7 + place) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const MonthCalendar* calendar = Calendar();
        if (!calendar || !calendar->Grid()->hasFocus()) return nullptr;
        const int place = calendar->PlaceOf(calendar->CursorDate());
        return place >= 0 ? child(7 + place) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= 7) return nullptr;
        return child(7 + row * 7 + column);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        const MonthCalendar* calendar = Calendar();
        if (!calendar) return {};
        const int place = calendar->PlaceOf(calendar->selectedDate());
        if (place < 0) return {};
        return {child(7 + place)};
    }
    QString columnDescription(int column) const override {
        QAccessibleInterface* header = column >= 0 && column < 7 ? child(column) : nullptr;
        return header ? header->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return 7; }
    int rowCount() const override { return Calendar() ? MonthCalendar::kWeeks : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    MonthCalendar* Calendar() const {
        return qobject_cast<MonthCalendar*>(widget()->parentWidget());
    }

    QAccessibleInterface* Day(QDate day) const {
        MonthCalendar* calendar = Calendar();
        if (!calendar || !day.isValid()) return nullptr;
        const qint64 key = day.toJulianDay();
        if (QAccessibleInterface* found = m_days.Find(key)) return found;
        // The days of pages left behind are let go of, a page's worth at a time.
        if (m_days.Size() >= 2 * MonthCalendar::kPlaces)
            m_days.Forget([calendar](qint64 gone) {
                return calendar->PlaceOf(QDate::fromJulianDay(gone)) < 0;
            });
        return m_days.Get(key, [&] { return new CalendarDayAccessible(calendar, day); });
    }

    mutable ViewItems<int> m_headers;  // by column
    mutable ViewItems<qint64> m_days;  // by Julian day
};

QAccessibleInterface* CreateGridAccessible(const QString& className, QObject* object) {
    // The toolkit's own grid of a calendar of ours.
    if (className != QLatin1String("QCalendarView") || !object || !object->isWidgetType())
        return nullptr;
    auto* grid = qobject_cast<QTableView*>(object);
    if (!grid || !qobject_cast<MonthCalendar*>(grid->parentWidget())) return nullptr;
    return new CalendarGridAccessible(grid);
}

}  // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent), m_today(LocalToday()) {
    InstallAccessibleFactory(CreateGridAccessible);
    // Months and weekdays named in the interface's language, the week as the user's begins.
    const Qt::DayOfWeek firstDay = QLocale().firstDayOfWeek();
    setLocale(InterfaceLocale());
    setFirstDayOfWeek(firstDay);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    // The range of the program's dates, so that any day picked is one of them.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // Which weekdays are days off is the user's setting, not the locale's: no weekend colour.
    const QTextCharFormat plain = weekdayTextFormat(Qt::Monday);
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
    // Typing a date into the grid is the date picker's business, where it is one.
    setDateEditEnabled(false);

    // The month arrows show only pictures, and the year field nothing but the year: a
    // screen reader needs their words.
    for (const auto& [name, text] :
         {std::pair{"qt_calendar_prevmonth", QT_TR_NOOP("Предыдущий месяц")},
          std::pair{"qt_calendar_nextmonth", QT_TR_NOOP("Следующий месяц")},
          std::pair{"qt_calendar_yearedit", QT_TR_NOOP("Год")}}) {
        if (auto* part = findChild<QWidget*>(QLatin1String(name))) {
            part->setAccessibleName(tr(text));
        }
    }
    if (QTableView* grid = GridOf(this)) {
        RenewAccessibleInterface(grid);
        grid->installEventFilter(this);
        // The toolkit's grid tells screen readers of every move of its cursor, seen or not,
        // numbering its days past the hidden headers it keeps; the calendar tells them
        // itself, in the numbering of its table, and only while the grid has the focus.
        QItemSelectionModel* selection = grid->selectionModel();
        disconnect(selection, &QItemSelectionModel::currentChanged, grid, nullptr);
        disconnect(selection, &QItemSelectionModel::selectionChanged, grid, nullptr);
        QWidget* days = grid->viewport();
        connect(selection, &QItemSelectionModel::currentChanged, this, [this, days] {
            days->update();
            AnnounceCursor();
        });
        connect(selection, &QItemSelectionModel::selectionChanged, days,
                qOverload<>(&QWidget::update));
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
            line->setText(tr("Сегодня: %1").arg(QString::fromStdU16String(*date)));
            line->setObjectName(QStringLiteral("todayLine"));
            column->addWidget(line, 0, Qt::AlignLeft);
            m_todayLine = line;
            connect(line, &QToolButton::clicked, this, [this] { Pick(m_today); });
        }
    }

    connect(this, &QCalendarWidget::clicked, this,
            [this](QDate day) { emit Selected(ToSystemTime(day.startOfDay())); });
    connect(this, &QCalendarWidget::activated, this,
            [this](QDate day) { emit Selected(ToSystemTime(day.startOfDay())); });
}

QSize MonthCalendar::minimumSizeHint() const {
    QSize size = QCalendarWidget::minimumSizeHint();
    if (m_todayLine) {
        const QSize line = m_todayLine->sizeHint();
        const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
        size.rheight() += line.height() + spacing;
        size.setWidth(std::max(size.width(), line.width()));
    }
    return size;
}

QSize MonthCalendar::sizeHint() const {
    return minimumSizeHint();
}

QColor MonthCalendar::TodayMarkColour() {
    return QColor(0xC0, 0x00, 0x00);
}

QTableView* MonthCalendar::Grid() const {
    return GridOf(this);
}

void MonthCalendar::Pick(QDate day) {
    if (!day.isValid() || day < minimumDate() || day > maximumDate()) return;
    setSelectedDate(day);
    emit Selected(ToSystemTime(day.startOfDay()));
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

bool MonthCalendar::TypeDate(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    if (key.key() == Qt::Key_Backspace) {
        if (m_typed.isEmpty()) return false;
        m_typed.chop(1);
        BrowseToTyped();
        return true;
    }
    const QString text = key.text();
    if (text.size() != 1) return false;
    const QChar typed = text.front();
    if (typed.isDigit()) {
        m_typed += typed;
    } else if (QStringLiteral("./-, ").contains(typed) && !m_typed.isEmpty()) {
        if (!m_typed.endsWith(u'.')) m_typed += u'.';
    } else {
        return false;
    }
    BrowseToTyped();
    return true;
}

void MonthCalendar::BrowseToTyped() {
    // The parts in the order the short date writes them: "dd.MM.yyyy" day, month, year.
    QString order;
    for (const QChar letter : ShortDatePicture()) {
        if (QStringLiteral("dMy").contains(letter) && !order.contains(letter)) order += letter;
    }
    QStringList parts;
    if (m_typed.contains(u'.')) {
        parts = m_typed.split(u'.');
    } else {
        // Without separators: two digits a day and a month, four a year.
        QString rest = m_typed;
        for (const QChar letter : order) {
            const int width = letter == u'y' ? 4 : 2;
            parts << rest.left(width);
            rest = rest.mid(width);
        }
    }
    const QDate marked = CursorDate().isValid() ? CursorDate() : selectedDate();
    int day = marked.day(), month = marked.month(), year = marked.year();
    for (qsizetype at = 0; at < std::min(parts.size(), order.size()); ++at) {
        const QString& part = parts[at];
        if (part.isEmpty()) continue;
        switch (order[at].toLatin1()) {
            case 'd': day = part.toInt(); break;
            case 'M': month = part.toInt(); break;
            default:
                if (part.size() == 4) year = part.toInt();  // a year only once whole
                break;
        }
    }
    const QDate typed(year, month, day);
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) setSelectedDate(typed);
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    QTableView* grid = GridOf(this);
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (TypeDate(*press)) return true;
        const int key = press->key();
        const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control ||
                              key == Qt::Key_Alt || key == Qt::Key_Meta;
        if (!modifier) m_typed.clear();  // any other key: the next date typed starts afresh
        // The grid marks the day its cursor is on, which paging moves while the selection
        // stays behind: Enter picks the day marked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (const QDate marked = CursorDate(); marked.isValid() && marked != selectedDate()) {
                setSelectedDate(marked);
            }
        }
    }
    const bool handled = QCalendarWidget::eventFilter(watched, event);
    // Once the grid has the focus, the day it marks is what a screen reader reads next:
    // after the grid itself, which the toolkit announces once the focus has moved.
    if (watched == grid && event->type() == QEvent::FocusIn) {
        m_announceAgain = true;
        QMetaObject::invokeMethod(this, &MonthCalendar::AnnounceCursor, Qt::QueuedConnection);
    }
    return handled;
}

void MonthCalendar::AnnounceCursor() {
    QTableView* grid = GridOf(this);
    if (!QAccessible::isActive() || !grid || !grid->hasFocus() || !grid->isVisible()) return;
    const int place = PlaceOf(CursorDate());
    if (place < 0) return;
    // Paging moves the cursor twice, to the new page and onto its day: one day, said once.
    if (CursorDate() == m_announced && !m_announceAgain) return;
    m_announced = CursorDate();
    m_announceAgain = false;
    QAccessibleEvent focus(grid, QAccessible::Focus);
    focus.setChild(7 + place);
    QAccessible::updateAccessibility(&focus);
}

QDate MonthCalendar::FirstShownDate() const {
    const QTableView* grid = GridOf(this);
    if (!grid) return {};
    // The first "1" of the page is the first of the month shown; the days before it are
    // the previous month's.
    for (int place = 0; place < kPlaces; ++place) {
        if (grid->model()->data(IndexOfPlace(this, place)).toString() == QLatin1String("1"))
            return QDate(yearShown(), monthShown(), 1).addDays(-place);
    }
    return {};
}

QDate MonthCalendar::DateAt(int place) const {
    if (place < 0 || place >= kPlaces) return {};
    const QDate first = FirstShownDate();
    return first.isValid() ? first.addDays(place) : QDate();
}

int MonthCalendar::PlaceOf(QDate day) const {
    const QDate first = FirstShownDate();
    if (!first.isValid() || !day.isValid()) return -1;
    const qint64 place = first.daysTo(day);
    return place >= 0 && place < kPlaces ? static_cast<int>(place) : -1;
}

QDate MonthCalendar::CursorDate() const {
    const QTableView* grid = GridOf(this);
    return grid ? DateAt(PlaceOfIndex(this, grid->currentIndex())) : QDate();
}

Qt::DayOfWeek MonthCalendar::DayOfColumn(int column) const {
    return static_cast<Qt::DayOfWeek>((firstDayOfWeek() - 1 + column % 7 + 7) % 7 + 1);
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
