#include "platform/date_time_picker.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <utility>

#include "platform/accessibility.h"
#include "platform/double_click.h"
#include "platform/local_services.h"
#include "platform/month_calendar.h"

namespace platform {
namespace {

bool IsDropDownKey(int key, Qt::KeyboardModifiers modifiers) {
    return (key == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (key == Qt::Key_Down && modifiers == Qt::AltModifier);
}

bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A key that only changes what the next key means.
bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: return true;
        default: return false;
    }
}

// The year a user means by the digits typed for it: three or four digits as they stand,
// one or two the nearest year ending in them, around this year. Nothing when that is no
// year of the program's range.
std::optional<int> YearOfDigits(const QString& digits, int thisYear) {
    const int value = digits.toInt();
    int year = value;
    if (digits.size() <= 2) {
        year = thisYear - thisYear % 100 + value;
        if (year > thisYear + 50) year -= 100;
        if (year <= thisYear - 50) year += 100;
    }
    if (year < 100 || year > 9999) return std::nullopt;
    return year;
}

int ThisYear(QDate fallback) {
    SYSTEMTIME now;
    return LocalNow(now) ? now.wYear : fallback.year();
}

// The window of the drop-down calendar: a pop-up that closes at a click elsewhere, as the
// toolkit's pop-ups do. A click on the picker closes it and does nothing more, so that
// the click on the arrow that would close it does not open it again.
class DropDownFrame : public QFrame {
public:
    DropDownFrame(QWidget* picker, std::function<void()> closed)
        : QFrame(picker, Qt::Popup), m_picker(picker), m_closed(std::move(closed)) {
        setObjectName(QStringLiteral("dropDownCalendar"));
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Plain);
        setLineWidth(1);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->globalPosition().toPoint();
        if (!rect().contains(mapFromGlobal(at)) && m_picker->rect().contains(m_picker->mapFromGlobal(at))) {
            setAttribute(Qt::WA_NoMouseReplay);
        }
        QFrame::mousePressEvent(event);
    }

    void hideEvent(QHideEvent* event) override {
        QFrame::hideEvent(event);
        setAttribute(Qt::WA_NoMouseReplay, false);
        m_closed();
    }

private:
    QWidget* m_picker;
    std::function<void()> m_closed;
};

// The picker as a screen reader meets it: a spin button whose text is the date. It has no
// numeric value, since a date is none; its text is read instead.
class DatePickerAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DatePickerAccessible(DateTimePicker* picker)
        : QAccessibleWidget(picker, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Picker()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !Picker()->isReadOnly();
        s.readOnly = Picker()->isReadOnly();
        s.hasPopup = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction(), showMenuAction()} +
               QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == increaseAction()) {
            Picker()->stepUp();
        } else if (action == decreaseAction()) {
            Picker()->stepDown();
        } else if (action == showMenuAction()) {
            Picker()->OpenDropDown();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    // The text: the toolkit gives the editor inside a spin box no accessible object of
    // its own, so the picker reads it out itself.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && Editor()->hasSelectedText()) {
            *start = Editor()->selectionStart();
            *end = *start + static_cast<int>(Editor()->selectedText().size());
        }
    }
    int selectionCount() const override { return Editor()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Editor()->deselect(); }
    void setSelection(int, int start, int end) override {
        Editor()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Editor()->cursorPosition(); }
    void setCursorPosition(int position) override { Editor()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        const QString all = Editor()->text();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        Piece(offset, type, start, end);
        if (*start <= 0) {
            *start = *end = 0;
            return {};
        }
        Piece(*start - 1, type, start, end);
        return text(*start, *end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        Piece(offset, type, start, end);
        if (*end >= characterCount()) {
            *start = *end = characterCount();
            return {};
        }
        Piece(*end, type, start, end);
        return text(*start, *end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        Piece(offset, type, start, end);
        return text(*start, *end);
    }
    int characterCount() const override { return static_cast<int>(Editor()->text().size()); }
    QRect characterRect(int offset) const override {
        // From where the editor shows its cursor, by the widths of the characters between.
        const QRect cursor = Editor()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(Editor()->font());
        const QString all = Editor()->text();
        const int x = cursor.left() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(Editor()->cursorPosition()));
        const QRect character(x, cursor.top(), metrics.horizontalAdvance(all.mid(offset, 1)),
                              cursor.height());
        return QRect(Editor()->mapToGlobal(character.topLeft()), character.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Editor()->cursorPositionAt(Editor()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    DateTimePicker* Picker() const { return static_cast<DateTimePicker*>(widget()); }
    QLineEdit* Editor() const {
        return Picker()->findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"));
    }
    // The piece of the text around the offset: a character, a word (a part of the date),
    // or the whole of it.
    void Piece(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        const QString all = Editor()->text();
        const int size = static_cast<int>(all.size());
        offset = std::clamp(offset, 0, size);
        switch (type) {
            case QAccessible::CharBoundary:
                *start = offset;
                *end = std::min(offset + 1, size);
                return;
            case QAccessible::WordBoundary: {
                *start = *end = offset;
                while (*start > 0 && all[*start - 1].isLetterOrNumber()) --*start;
                while (*end < size && all[*end].isLetterOrNumber()) ++*end;
                if (*start == *end) *end = std::min(offset + 1, size);
                return;
            }
            default:
                *start = 0;
                *end = size;
                return;
        }
    }
};

QAccessibleInterface* CreatePickerAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("platform::DateTimePicker") || !object) return nullptr;
    auto* picker = qobject_cast<DateTimePicker*>(object);
    return picker ? new DatePickerAccessible(picker) : nullptr;
}

}  // namespace

DateTimePicker::DateTimePicker(QWidget* parent) : QDateEdit(parent) {
    InstallAccessibleFactory(CreatePickerAccessible);
    FollowClicksForDoubleClicks();
    setDisplayFormat(ShortDatePicture());
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    // The toolkit draws the arrow of a picker with a calendar; the calendar is the
    // picker's own.
    setCalendarPopup(true);
    // A picker has no menu of its own: a right click on it is the dialog's to answer.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Connected last: setting up raises no notification.
    m_reported = dateTime();
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_quiet == 0 && !IsDroppedDown()) Report();
        AnnounceText();
    });
    m_announcedText = text();
    // A click into the text ends a part under way, as a key does.
    lineEdit()->installEventFilter(this);
    RenewAccessibleInterface(this);
}

bool DateTimePicker::SetSystemTime(const SYSTEMTIME& st) {
    const QDate date(st.wYear, st.wMonth, st.wDay);
    const QTime time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    if (!date.isValid() || !time.isValid() || date < minimumDate() || date > maximumDate()) {
        return false;
    }
    // A date from elsewhere ends the typing; the answer to a date just typed does not, so
    // that the next part goes onto what was typed.
    if (m_reporting == 0) m_typing.reset();
    setDateTime(QDateTime(date, time, timeSpec()));
    return true;
}

SYSTEMTIME DateTimePicker::GetSystemTime() const {
    // A date half typed, or browsed to in the calendar, is not the picker's yet.
    const bool provisional = (m_typing && !m_typing->digits.isEmpty()) || IsDroppedDown();
    return ToSystemTime(provisional ? m_reported : dateTime());
}

void DateTimePicker::Report() {
    const QDateTime shown = dateTime();
    if (shown == m_reported) return;
    m_reported = shown;
    ++m_reporting;
    emit DateTimeChanged(ToSystemTime(shown));
    --m_reporting;
}

void DateTimePicker::ShowQuietly(QDate date) {
    ++m_quiet;
    setDate(date);
    --m_quiet;
}

void DateTimePicker::AnnounceText() {
    const QString shown = lineEdit()->text();
    if (shown == m_announcedText) return;
    const QString before = std::exchange(m_announcedText, shown);
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent update(this, 0, before, shown);
    QAccessible::updateAccessibility(&update);
}

QWidget* DateTimePicker::DropDown() const {
    return m_dropDown;
}

bool DateTimePicker::IsDroppedDown() const {
    return m_dropDown && m_dropDown->isVisible();
}

// Typing.

bool DateTimePicker::TypeKey(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return TypeDigit(key - Qt::Key_0);
    if (key == Qt::Key_Backspace) return TypeBackspace();
    const QString text = event.text();
    if (text.size() != 1) return false;
    const QChar typed = text.front();
    const bool separator = QStringLiteral("./-, ").contains(typed) ||
                           (!typed.isLetterOrNumber() && typed.isPrint() &&
                            displayFormat().contains(typed));
    return separator && TypeSeparator();
}

bool DateTimePicker::TypeDigit(int digit) {
    const Section section = currentSection();
    // A month shown by its name is typed as text, the toolkit's way.
    const bool numericMonth =
        section == MonthSection && !displayFormat().contains(QLatin1String("MMM"));
    if (section != DaySection && section != YearSection && !numericMonth) return false;
    if (!m_typing) {
        m_typing.emplace();
        m_typing->base = date();
    }
    Typing& typing = *m_typing;
    if (typing.section != section) {
        // A part half typed elsewhere (the editor clicked meanwhile) ends as it stands.
        if (!typing.digits.isEmpty()) EndPart();
        typing.section = section;
        typing.digits.clear();
    }
    typing.handedOver = false;
    typing.digits += QChar(u'0' + digit);

    const bool year = section == YearSection;
    const int highest = section == DaySection ? 31 : 12;
    const int value = typing.digits.toInt();
    const bool complete =
        typing.digits.size() == (year ? 4 : 2) || (!year && value * 10 > highest);
    if (complete && !year && value == 0) {
        typing.digits.clear();  // "00" is no day and no month
        ShowTyped();
        return true;
    }
    if (!complete) {
        ShowTyped();
        return true;
    }
    EndPart();
    HandOverToNextPart(true);
    return true;
}

bool DateTimePicker::TypeSeparator() {
    if (!m_typing) {
        m_typing.emplace();
        m_typing->base = date();
    }
    Typing& typing = *m_typing;
    // Typed right after the part before handed over by itself: already where it leads.
    if (typing.handedOver) {
        typing.handedOver = false;
        return true;
    }
    if (!typing.digits.isEmpty()) EndPart();
    HandOverToNextPart(false);
    return true;
}

bool DateTimePicker::TypeBackspace() {
    // Only a digit of the part under way is taken back; the key changes nothing else.
    if (m_typing && !m_typing->digits.isEmpty()) {
        m_typing->digits.chop(1);
        ShowTyped();
    }
    return true;
}

QDate DateTimePicker::TypedDate(bool ending) const {
    const Typing& typing = *m_typing;
    int year = typing.year.value_or(typing.base.year());
    int month = typing.month.value_or(typing.base.month());
    int day = typing.day.value_or(typing.base.day());
    if (!typing.digits.isEmpty()) {
        const int value = typing.digits.toInt();
        switch (typing.section) {
            case DaySection:
                if (value > 0) day = value;
                break;
            case MonthSection:
                if (value > 0) month = std::min(value, 12);
                break;
            case YearSection:
                if (ending) year = YearOfDigits(typing.digits, ThisYear(typing.base)).value_or(year);
                break;
            default: break;
        }
    }
    day = std::min(day, QDate(year, month, 1).daysInMonth());
    return std::clamp(QDate(year, month, day), minimumDate(), maximumDate());
}

void DateTimePicker::ShowTyped() {
    const Typing& typing = *m_typing;
    const QDate shown = TypedDate(false);
    if (IsDroppedDown()) m_calendar->setSelectedDate(shown);
    ShowQuietly(shown);
    const QString format = displayFormat();
    const qsizetype at = format.indexOf(QLatin1String("yyyy"));
    if (typing.section == YearSection && !typing.digits.isEmpty() && at >= 0) {
        // The year under way as typed so far: "27.04.20".
        const QString before = locale().toString(shown, format.left(at));
        const QString after = locale().toString(shown, format.mid(at + 4));
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(before + typing.digits + after);
        lineEdit()->setSelection(static_cast<int>(before.size()), static_cast<int>(typing.digits.size()));
        AnnounceText();
    } else {
        setSelectedSection(currentSection());
    }
}

void DateTimePicker::EndPart() {
    Typing& typing = *m_typing;
    if (!typing.digits.isEmpty()) {
        const int value = typing.digits.toInt();
        switch (typing.section) {
            case DaySection:
                if (value > 0) typing.day = value;  // kept as typed: the month may follow
                break;
            case MonthSection:
                if (value > 0) typing.month = std::min(value, 12);
                break;
            case YearSection:
                if (const auto year = YearOfDigits(typing.digits, ThisYear(typing.base)))
                    typing.year = *year;
                break;
            default: break;
        }
        typing.digits.clear();
    }
    const QDate typed = TypedDate(true);
    if (IsDroppedDown()) {
        ShowTyped();
        return;
    }
    ShowQuietly(typed);
    Report();
}

void DateTimePicker::EndTyping() {
    if (m_typing && !m_typing->digits.isEmpty()) EndPart();
    m_typing.reset();
}

void DateTimePicker::HandOverToNextPart(bool byItself) {
    const int index = currentSectionIndex();
    if (index + 1 < sectionCount()) {
        setCurrentSectionIndex(index + 1);
        if (m_typing) m_typing->handedOver = byItself;
    }
    setSelectedSection(currentSection());
}

// Events.

void DateTimePicker::mousePressEvent(QMouseEvent* event) {
    EndTyping();
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    if (event->button() == Qt::LeftButton && arrow.contains(event->position().toPoint())) {
        event->accept();
        OpenDropDown();
        return;
    }
    // Clicks on the text go to the editor inside. The toolkit would take a click on the
    // picker's edge around it for one on a spin box's down arrow, and step the date back.
    QWidget::mousePressEvent(event);
}

void DateTimePicker::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (IsDropDownKey(key, modifiers)) {
        OpenDropDown();
        event->accept();
        return;
    }
    if (key == Qt::Key_Up && modifiers == Qt::AltModifier) {
        event->accept();  // Alt with the arrows never steps the date
        return;
    }
    if (TypeKey(*event)) {
        event->accept();
        return;
    }
    if (IsModifierKey(key)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape && m_typing) {
        // The typing is given up: the date last reported shows again.
        m_typing.reset();
        ShowQuietly(m_reported.date());
    }
    EndTyping();
    const bool right = key == Qt::Key_Right;
    if ((right || key == Qt::Key_Left) && event->modifiers() == Qt::NoModifier) {
        // Whole parts, not characters: the next part comes selected, ready to be typed over.
        const int index = currentSectionIndex() + (right ? 1 : -1);
        if (index >= 0 && index < sectionCount()) {
            setCurrentSectionIndex(index);
            setSelectedSection(currentSection());
        }
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateTimePicker::focusInEvent(QFocusEvent* event) {
    m_typing.reset();
    QDateEdit::focusInEvent(event);
}

void DateTimePicker::focusOutEvent(QFocusEvent* event) {
    EndTyping();
    QDateEdit::focusOutEvent(event);
}

void DateTimePicker::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    EndTyping();
    QDateEdit::wheelEvent(event);
}

bool DateTimePicker::focusNextPrevChild(bool next) {
    return QWidget::focusNextPrevChild(next);
}

// The drop-down calendar.

void DateTimePicker::MakeDropDown() {
    if (m_dropDown) return;
    auto* frame = new DropDownFrame(this, [this] { DropDownClosed(); });
    m_calendar = new MonthCalendar(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(frame->lineWidth(), frame->lineWidth(), frame->lineWidth(),
                               frame->lineWidth());
    column->addWidget(m_calendar);
    m_dropDown = frame;
    // Typed into the grid, a date is typed into the picker; watched after the calendar
    // itself, so that the picker sees the keys first.
    m_calendar->Grid()->installEventFilter(this);
    // Browsing shows the day marked, without changing the date.
    connect(m_calendar->Grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] {
                if (!IsDroppedDown()) return;
                if (const QDate marked = m_calendar->CursorDate(); marked.isValid()) ShowQuietly(marked);
            });
    connect(m_calendar, &MonthCalendar::Selected, this, [this](const SYSTEMTIME& day) {
        if (!IsDroppedDown()) return;
        m_picked = true;
        ShowQuietly(QDate(day.wYear, day.wMonth, day.wDay));
        m_dropDown->close();
    });
}

void DateTimePicker::OpenDropDown() {
    if (isReadOnly() || IsDroppedDown()) return;
    EndTyping();
    MakeDropDown();
    m_openedWith = date();
    m_picked = false;
    m_calendar->setSelectedDate(m_openedWith);
    m_calendar->setCurrentPage(m_openedWith.year(), m_openedWith.month());
    // A date typed while the calendar is open begins with its first part.
    setCurrentSectionIndex(0);
    PlaceDropDown();
    m_dropDown->show();
    m_calendar->Grid()->setFocus(Qt::PopupFocusReason);
}

void DateTimePicker::PlaceDropDown() {
    m_dropDown->ensurePolished();
    m_dropDown->layout()->activate();
    m_dropDown->adjustSize();
    const QSize size = m_dropDown->size();
    QPoint at = mapToGlobal(QPoint(m_dropDownRight ? width() - size.width() : 0, height()));
    if (const QScreen* where = screen()) {
        const QRect area = where->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - size.width() + 1)));
        if (at.y() + size.height() > area.bottom() + 1) {
            at.setY(std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - size.height()));
        }
    }
    // Where the window itself goes: a pop-up has no frame around it.
    m_dropDown->setGeometry(QRect(at, size));
}

void DateTimePicker::DropDownClosed() {
    m_typing.reset();
    if (m_picked) {
        m_picked = false;
        // Closed by a click on a day: the rest of a double-click stays in the calendar.
        DropRestOfDoubleClick(m_dropDown);
        Report();
    } else {
        ShowQuietly(m_openedWith);
    }
    setSelectedSection(currentSection());
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) EndTyping();
    if (m_calendar && watched == m_calendar->Grid() && event->type() == QEvent::KeyPress &&
        IsDroppedDown()) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (TypeKey(*press)) return true;
        const int key = press->key();
        if (IsModifierKey(key)) return QDateEdit::eventFilter(watched, event);
        const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
        // The keys that open the calendar close it again with the day marked, as Enter does.
        if (IsDropDownKey(key, modifiers) || (key == Qt::Key_Up && modifiers == Qt::AltModifier)) {
            const QDate marked = m_calendar->CursorDate();
            m_calendar->Pick(marked.isValid() ? marked : m_calendar->selectedDate());
            return true;
        }
        // Enter takes the part under way and picks the date typed; any other key browses
        // on from the day marked, and typing begins afresh.
        if (IsEnter(key) && m_typing && !m_typing->digits.isEmpty()) {
            EndPart();
        } else if (!IsEnter(key)) {
            setCurrentSectionIndex(0);
        }
        m_typing.reset();
    }
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace platform
