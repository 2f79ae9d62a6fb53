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
#include <QValidator>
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
    if (m_reporting == 0) {
        m_typing.reset();
        m_justWhole.reset();
        MarkNoDate(false);
    }
    setDateTime(QDateTime(date, time, timeSpec()));
    return true;
}

SYSTEMTIME DateTimePicker::GetSystemTime() const {
    // A date half typed, or browsed to in the calendar, is not the picker's yet.
    const bool provisional = m_typing.has_value() || IsDroppedDown();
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

int DateTimePicker::IndexOf(Section section) const {
    for (int index = 0; index < sectionCount(); ++index) {
        if (sectionAt(index) == section) return index;
    }
    return -1;
}

DateTimePicker::Typing& DateTimePicker::StartTyping(Section section) {
    if (!m_typing) {
        m_typing.emplace();
        m_typing->base = date();
        m_typing->reported = m_reported;
        m_typing->section = section;
    }
    return *m_typing;
}

bool DateTimePicker::TypeKey(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return TypeDigit(key - Qt::Key_0);
    if (key == Qt::Key_Backspace) return TypeBackspace();
    if (key == Qt::Key_Delete) return TypeDelete();
    const QString text = event.text();
    if (text.size() != 1) return false;
    const QChar typed = text.front();
    const bool separator = QStringLiteral("./-, ").contains(typed) ||
                           (!typed.isLetterOrNumber() && typed.isPrint() &&
                            displayFormat().contains(typed));
    return separator && TypeSeparator();
}

bool DateTimePicker::TypeDigit(int digit) {
    // A digit right after a date became whole by its last digit goes on with it.
    if (!m_typing && m_justWhole && m_justWhole->section == currentSection()) {
        m_typing = std::move(m_justWhole);
        m_typing->replacing = false;
        // What became whole is no longer: the date before the typing stands again.
        ShowQuietly(m_typing->reported.date());
        Report();
    }
    m_justWhole.reset();
    const Section section = m_typing ? m_typing->section : currentSection();
    // A month shown by its name is typed as text, the toolkit's way.
    const bool numericMonth =
        section == MonthSection && !displayFormat().contains(QLatin1String("MMM"));
    if (section != DaySection && section != YearSection && !numericMonth) return false;
    StartTyping(section);
    Typing& typing = *m_typing;
    QString& digits = typing.digits[section];
    if (typing.replacing) digits.clear();
    typing.replacing = false;
    typing.handedOver = false;
    digits += QChar(u'0' + digit);

    const qsizetype full = section == YearSection ? 4 : 2;
    if (digits.size() < full) {
        ShowTyped();
        return true;
    }
    const int index = IndexOf(section);
    if (index + 1 >= sectionCount() || digits.size() > full) {
        Whole(true);
        return true;
    }
    typing.section = sectionAt(index + 1);
    typing.replacing = true;
    typing.handedOver = true;
    ShowTyped();
    return true;
}

bool DateTimePicker::TypeSeparator() {
    m_justWhole.reset();
    StartTyping(currentSection());
    Typing& typing = *m_typing;
    // Typed right after the part before handed over by itself: already where it leads.
    if (typing.handedOver) {
        typing.handedOver = false;
        return true;
    }
    const int index = IndexOf(typing.section);
    if (index + 1 >= sectionCount()) {
        Whole(false);
        return true;
    }
    typing.section = sectionAt(index + 1);
    typing.replacing = true;
    ShowTyped();
    return true;
}

bool DateTimePicker::TypeBackspace() {
    m_justWhole.reset();
    StartTyping(currentSection());
    Typing& typing = *m_typing;
    typing.handedOver = false;
    // As in a text box: the digit before the cursor goes, in the part before once this one
    // is empty; a part not yet typed into is taken as it shows.
    auto digitsOf = [&](Section section) -> QString& {
        auto [at, made] = typing.digits.try_emplace(section);
        if (made) at->second = sectionText(section);
        return at->second;
    };
    QString* digits = &digitsOf(typing.section);
    if (typing.replacing || digits->isEmpty()) {
        // Nothing typed into this part yet: the cursor stands after the part before.
        if (const int index = IndexOf(typing.section); index > 0) {
            typing.section = sectionAt(index - 1);
            digits = &digitsOf(typing.section);
        }
    }
    typing.replacing = false;
    digits->chop(1);
    ShowTyped();
    return true;
}

bool DateTimePicker::TypeDelete() {
    m_justWhole.reset();
    StartTyping(currentSection());
    m_typing->handedOver = false;
    m_typing->replacing = false;
    m_typing->digits[m_typing->section].clear();
    ShowTyped();
    return true;
}

bool DateTimePicker::MoveWhileTyping(bool right) {
    Typing& typing = *m_typing;
    const int index = IndexOf(typing.section) + (right ? 1 : -1);
    if (index < 0 || index >= sectionCount()) return true;
    typing.section = sectionAt(index);
    typing.replacing = true;
    typing.handedOver = false;
    ShowTyped();
    return true;
}

QDate DateTimePicker::TypedDate(bool ending) const {
    const Typing& typing = *m_typing;
    auto typed = [&](Section section) -> std::optional<QString> {
        const auto at = typing.digits.find(section);
        if (at == typing.digits.end()) return std::nullopt;
        return at->second;
    };
    int day = typing.base.day();
    int month = typing.base.month();
    int year = typing.base.year();
    if (const auto digits = typed(DaySection)) {
        if (digits->isEmpty()) return {};
        day = digits->toInt();
    }
    if (const auto digits = typed(MonthSection)) {
        if (digits->isEmpty()) return {};
        month = digits->toInt();
    }
    if (const auto digits = typed(YearSection)) {
        if (digits->isEmpty() || digits->size() > 4) return {};
        if (digits->size() <= 2 && !ending) {
            // Still to become the nearest such year; shown as it stands meanwhile.
        } else if (const auto whole = YearOfDigits(*digits, ThisYear(typing.base))) {
            year = *whole;
        } else {
            return {};
        }
    }
    const QDate made(year, month, day);
    if (!made.isValid() || made < minimumDate() || made > maximumDate()) return {};
    return made;
}

void DateTimePicker::ShowTyped(bool whole) {
    const Typing& typing = *m_typing;
    const QDate made = TypedDate(whole);
    if (made.isValid()) {
        if (IsDroppedDown()) m_calendar->setSelectedDate(made);
        ShowQuietly(made);
    }
    // The part under way is the editor's current one: the keys that move between parts
    // go on from it. Set before the text, which the editor would otherwise read back.
    setCurrentSectionIndex(IndexOf(typing.section));
    // The text, each part as typed (a day or month of one digit with its leading zero once
    // the part is left), the others as they were.
    const QString format = displayFormat();
    QString text;
    int selectFrom = -1, selectLength = 0;
    for (qsizetype at = 0; at < format.size();) {
        const QChar letter = format[at];
        qsizetype run = 1;
        while (at + run < format.size() && format[at + run] == letter) ++run;
        Section section = NoSection;
        if (letter == u'd' && run <= 2) section = DaySection;
        if (letter == u'M' && run <= 2) section = MonthSection;
        if (letter == u'y') section = YearSection;
        if (section == NoSection) {
            text += format.mid(at, run);
            at += run;
            continue;
        }
        QString part = locale().toString(typing.base, format.mid(at, run));
        if (const auto digits = typing.digits.find(section); digits != typing.digits.end()) {
            part = digits->second;
            if (run == 2 && part.size() == 1 && section != typing.section) part.prepend(u'0');
        }
        if (section == typing.section) {
            selectFrom = static_cast<int>(text.size());
            selectLength = static_cast<int>(part.size());
        }
        text += part;
        at += run;
    }
    const QSignalBlocker quiet(lineEdit());
    // The editor's own check would put a date in place of what is typed: a day the month
    // lacks becomes its last, a single digit gets its zero.
    const QPointer<const QValidator> check = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
    lineEdit()->setText(text);
    lineEdit()->setValidator(check);
    if (selectFrom >= 0) {
        if (typing.replacing) {
            lineEdit()->setSelection(selectFrom, selectLength);
        } else {
            lineEdit()->setCursorPosition(selectFrom + selectLength);
        }
    }
    MarkNoDate(whole && !made.isValid());
    AnnounceText();
}

void DateTimePicker::Whole(bool byItself) {
    Typing& typing = *m_typing;
    const QDate made = TypedDate(true);
    if (!made.isValid()) {
        ShowTyped(true);  // shown as typed, marked as no date, until it is one
        return;
    }
    if (IsDroppedDown()) {
        ShowTyped(true);  // browsed to; Enter picks it
        return;
    }
    if (byItself) m_justWhole = typing;
    m_typing.reset();
    MarkNoDate(false);
    ShowQuietly(made);
    setCurrentSectionIndex(sectionCount() - 1);
    setSelectedSection(currentSection());
    Report();
}

void DateTimePicker::EndTyping() {
    m_justWhole.reset();
    if (!m_typing) return;
    const QDate made = TypedDate(true);
    const Section section = m_typing->section;
    m_typing.reset();
    MarkNoDate(false);
    ShowQuietly(made.isValid() ? made : m_reported.date());
    if (!made.isValid()) {
        // Given up: the text shows the date again, not what was typed.
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    setCurrentSectionIndex(std::max(0, IndexOf(section)));
    setSelectedSection(currentSection());
    if (!IsDroppedDown()) Report();
}

void DateTimePicker::GiveUpTyping() {
    m_justWhole.reset();
    if (!m_typing) return;
    const Section section = m_typing->section;
    m_typing.reset();
    MarkNoDate(false);
    ShowQuietly(m_reported.date());
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
    setCurrentSectionIndex(std::max(0, IndexOf(section)));
    setSelectedSection(currentSection());
    AnnounceText();
}

void DateTimePicker::MarkNoDate(bool noDate) {
    if (noDate == m_noDate) return;
    m_noDate = noDate;
    QPalette colours = lineEdit()->palette();
    colours.setColor(QPalette::Text,
                     noDate ? QColor(0xC0, 0x00, 0x00) : palette().color(QPalette::Text));
    lineEdit()->setPalette(colours);
    const QString words = noDate ? tr("Такой даты нет") : QString();
    setToolTip(words);
    setAccessibleDescription(words);
    if (noDate && QAccessible::isActive()) {
        QAccessibleEvent said(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&said);
    }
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
    const bool plain = modifiers == Qt::NoModifier;
    if (IsEnter(key) && (m_typing || m_justWhole)) {
        // Enter ends the date being typed, and goes no further: a date that is none stays
        // marked until it is one.
        m_justWhole.reset();
        if (m_typing && TypedDate(true).isValid()) {
            EndTyping();
        } else if (m_typing) {
            ShowTyped(true);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape && m_typing) {
        GiveUpTyping();
        event->accept();
        return;
    }
    if (m_typing && plain && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        MoveWhileTyping(key == Qt::Key_Right);
        event->accept();
        return;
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
    m_justWhole.reset();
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
    m_justWhole.reset();
    MarkNoDate(false);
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
        if (IsEnter(key) && m_typing) {
            const QDate made = TypedDate(true);
            if (!made.isValid()) {
                ShowTyped(true);  // no date: marked, the calendar stays open
                return true;
            }
            m_calendar->setSelectedDate(made);
        } else if (!IsEnter(key)) {
            setCurrentSectionIndex(0);
        }
        m_typing.reset();
        m_justWhole.reset();
        MarkNoDate(false);
    }
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace platform
