/*
 * Turns a few fields (a duration or a list of parts, and a period of start days) into a ranked
 * list of leaves, and hands back the leave of the row the user takes. The fields lead to Search,
 * which empties the list, has one of two functions fill it or a refusal explain why it is empty,
 * and then refreshes the status line. The listing functions and the refusal leave their text in
 * m_statusBase, which ShowWhatChoiceTakes completes and displays. Rows carry their leave as item
 * data, so choosing one reads it back without searching again.
 */
#include "app/best_dates_dlg.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/leave_days.h"
#include "leave/best_dates.h"
#include "leave/leave_calculation.h"
#include "platform/application_help.h"
#include "platform/date_time_picker.h"
#include "platform/translated_text.h"
#include "platform/window_placement.h"

namespace {

// QT_TRANSLATE_NOOP only marks a string for Qt's translation tools and returns it unchanged. The
// context is therefore written twice in each entry, and both must be the same for the translation
// to be found.
constexpr platform::TranslatedText kTitle{"BestDates",
                                          QT_TRANSLATE_NOOP("BestDates", "Лучшие даты")};
// The four field labels end in a colon, which the constructor cuts off to get the accessible name.
// A label without one would lose its last letter there.
constexpr platform::TranslatedText kDaysLabel{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Продолжительность, дней:")};
constexpr platform::TranslatedText kPartsLabel{"BestDates",
                                               QT_TRANSLATE_NOOP("BestDates", "Части отпуска:")};
constexpr platform::TranslatedText kPartsHint{"BestDates",
                                              QT_TRANSLATE_NOOP("BestDates", "например: 14, 7, 7")};
constexpr platform::TranslatedText kFromLabel{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Первый день не раньше:")};
constexpr platform::TranslatedText kToLabel{"BestDates",
                                            QT_TRANSLATE_NOOP("BestDates", "и не позже:")};
constexpr platform::TranslatedText kChooseButton{"BestDates",
                                                 QT_TRANSLATE_NOOP("BestDates", "Выбрать")};
constexpr platform::TranslatedText kCloseButton{"BestDates",
                                                QT_TRANSLATE_NOOP("BestDates", "Закрыть")};

constexpr platform::TranslatedText kRankColumn{"BestDates", QT_TRANSLATE_NOOP("BestDates", "№")};
constexpr platform::TranslatedText kDaysColumn{"BestDates", QT_TRANSLATE_NOOP("BestDates", "Дней")};
constexpr platform::TranslatedText kFirstDayColumn{"BestDates",
                                                   QT_TRANSLATE_NOOP("BestDates", "Первый день")};
constexpr platform::TranslatedText kLastDayColumn{"BestDates",
                                                  QT_TRANSLATE_NOOP("BestDates", "Последний день")};
constexpr platform::TranslatedText kLastWorkDayColumn{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Последний рабочий день")};
constexpr platform::TranslatedText kFirstWorkDayColumn{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Первый рабочий день")};
constexpr platform::TranslatedText kRestColumn{"BestDates",
                                               QT_TRANSLATE_NOOP("BestDates", "Дней отдыха")};
constexpr platform::TranslatedText kRestPerDayColumn{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Отдыха на день отпуска")};

// %1 is the number of rows.
constexpr platform::TranslatedText kStartsFound{
    "BestDates",
    QT_TRANSLATE_NOOP("BestDates",
                      "Дней начала отпуска: %1. Выше — те, что дают больше дней отдыха.")};
constexpr platform::TranslatedText kPlacementsFound{
    "BestDates",
    QT_TRANSLATE_NOOP("BestDates", "Лучшие размещения частей: %1. Под каждым — его части.")};
// Serves both a text that cannot be read as parts and a search that was given none.
constexpr platform::TranslatedText kPartsNotWritten{
    "BestDates",
    QT_TRANSLATE_NOOP("BestDates",
                      "Части отпуска записываются числами через запятую, например: 14, 7, 7.")};
// The limits in this and the following refusals are written out as digits. They do not follow
// kMinLeaveDays, kMaxLeaveDays or the search's own limits, so a change there has to be repeated
// here and in the translations.
constexpr platform::TranslatedText kLengthOutOfRange{
    "BestDates",
    QT_TRANSLATE_NOOP("BestDates",
                      "Продолжительность отпуска и каждой его части — от 1 до 2800 дней.")};
constexpr platform::TranslatedText kPeriodNotValid{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Последний день периода раньше первого.")};
constexpr platform::TranslatedText kPeriodTooLong{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Период не может быть длиннее 3660 дней.")};
constexpr platform::TranslatedText kTooManyParts{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "Частей отпуска не может быть больше 16.")};
constexpr platform::TranslatedText kNoUnbrokenPart{
    "BestDates",
    QT_TRANSLATE_NOOP(
        "BestDates",
        "Хотя бы одна из частей отпуска должна быть не меньше 14 дней (статья 125 Трудового "
        "кодекса).")};
constexpr platform::TranslatedText kSearchTooLarge{
    "BestDates",
    QT_TRANSLATE_NOOP("BestDates",
                      "Слишком много вариантов: сократите период или число разных частей.")};
constexpr platform::TranslatedText kNothingFits{
    "BestDates",
    QT_TRANSLATE_NOOP(
        "BestDates",
        "Части не помещаются в период: каждая начинается в нём, и между частями нужен хотя бы "
        "один рабочий день.")};
// For the row of a whole placement; the next text is for the row of a single part. %1 is the first
// day, %2 the number of days.
constexpr platform::TranslatedText kChoosesFirstPart{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "«Выбрать» возьмёт первую часть: с %1, дней: %2.")};
constexpr platform::TranslatedText kChoosesPart{
    "BestDates", QT_TRANSLATE_NOOP("BestDates", "«Выбрать» возьмёт эту часть: с %1, дней: %2.")};
constexpr platform::TranslatedText kPartName{"BestDates",
                                             QT_TRANSLATE_NOOP("BestDates", "часть %1 из %2")};
constexpr platform::TranslatedText kNoLeaveInCalendar{
    "BestDates",
    QT_TRANSLATE_NOOP(
        "BestDates",
        "Ни один отпуск с начала в этом периоде не кончается до 31 декабря 9999 года.")};

// The best placements listed, and the next ones after them.
constexpr std::size_t kShownPlacements = 10;

// The values are column indices, so their order must match the titles given to setHeaderLabels.
enum Column { kRank, kDays, kFirstDay, kLastDay, kLastWorkDay, kFirstWorkDay, kRest, kRestPerDay };
// Counted from the last enumerator: a column added after kRestPerDay would be left out.
constexpr int kColumnCount = kRestPerDay + 1;

// The leave a row stands for.
constexpr int kFirstDayRole = Qt::UserRole;
// Both roles are kept on the kFirstDay column; reading them from another column gives nothing.
constexpr int kDaysRole = Qt::UserRole + 1;

// Makes the conversion to QString explicit, so that arg() and other QString methods can be called
// on the result.
QString Text(const platform::TranslatedText& text) {
    return text;
}

// The switch has no default, so a compiler can warn when a new refusal gets no text here.
QString RefusalText(BestDatesRefusal refusal) {
    switch (refusal) {
        case BestDatesRefusal::none: break;
        case BestDatesRefusal::lengthOutOfRange: return Text(kLengthOutOfRange);
        case BestDatesRefusal::periodNotValid: return Text(kPeriodNotValid);
        case BestDatesRefusal::periodTooLong: return Text(kPeriodTooLong);
        case BestDatesRefusal::noParts: return Text(kPartsNotWritten);
        case BestDatesRefusal::tooManyParts: return Text(kTooManyParts);
        case BestDatesRefusal::noUnbrokenPart: return Text(kNoUnbrokenPart);
        case BestDatesRefusal::searchTooLarge: return Text(kSearchTooLarge);
    }
    // Reached for none, which the callers rule out before they ask for a text.
    return {};
}

// Days of rest for one day of leave, in the user's number format: 17 days of rest for 14 of leave
// give 1.21. The cast comes before the division, as whole numbers would give 1. The duration must
// not be zero.
QString RatioText(std::int32_t rest, std::int32_t days) {
    return QLocale().toString(static_cast<double>(rest) / days, 'f', 2);
}

// A row of the list: the rank (empty for a part), the duration, the four dates and the rest.
QTreeWidgetItem* MakeRow(const QString& rank, std::int32_t days, const DateValue& firstDay,
                         const DateValue& lastDay, const DateValue& lastWorkDay,
                         const DateValue& firstWorkDay, std::int32_t rest) {
    // Created without a parent: the caller has to add the row to the list or to another row, which
    // then owns it.
    auto* item = new QTreeWidgetItem;
    item->setText(kRank, rank);
    item->setText(kDays, QString::number(days));
    item->setText(kFirstDay, ShownDateText(firstDay));
    item->setText(kLastDay, ShownDateText(lastDay));
    item->setText(kLastWorkDay, ShownDateText(lastWorkDay));
    item->setText(kFirstWorkDay, ShownDateText(firstWorkDay));
    item->setText(kRest, QString::number(rest));
    item->setText(kRestPerDay, RatioText(rest, days));
    // The numeric columns are aligned right so that their digits line up; the dates keep the
    // default alignment.
    for (const int column : {kRank, kDays, kRest, kRestPerDay})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A placement's parts in the order they come: "14 + 7 + 7".
QString PartsSum(const PartsPlacement& placement) {
    QStringList lengths;
    for (const RestfulLeave& part : placement.parts) lengths << QString::number(part.days);
    return lengths.join(QStringLiteral(" + "));
}

// Stores what ChooseCurrent and ShowWhatChoiceTakes read back. A date that QDate cannot take is
// stored as an invalid one, and ChooseCurrent ignores such a row.
void SetLeave(QTreeWidgetItem* item, const DateValue& firstDay, std::int32_t days) {
    item->setData(kFirstDay, kFirstDayRole, ToQDate(firstDay).value_or(QDate()));
    item->setData(kFirstDay, kDaysRole, days);
}

// With auto-default on, Enter presses the button that has the keyboard rather than the dialog's
// default one.
QPushButton* MakeButton(const platform::TranslatedText& text, QWidget* parent) {
    auto* button = new QPushButton(Text(text), parent);
    button->setAutoDefault(true);
    return button;
}

}  // namespace

// The order matters: the fields and the list get their starting values before the signals are
// connected, so that filling them starts no search. The first search then runs once, by hand, and
// its rows give the column widths the window is sized by.
BestDatesDialog::BestDatesDialog(const BestDatesRequest& request, QWidget* parent)
    : QDialog(parent), m_calendar(request.calendar), m_includeDaysOff(request.includeDaysOff) {
    setWindowTitle(Text(kTitle));
    setObjectName(QStringLiteral("BestDatesDialog"));

    m_days = new QSpinBox(this);
    m_days->setRange(kMinLeaveDays, kMaxLeaveDays);
    // A duration outside the limits is moved to the nearer one, so the box opens with a value that
    // can be searched.
    m_days->setValue(std::clamp(request.days, kMinLeaveDays, kMaxLeaveDays));
    m_parts = new QLineEdit(request.parts, this);
    m_parts->setPlaceholderText(Text(kPartsHint));
    m_from = new platform::DateTimePicker(this);
    m_to = new platform::DateTimePicker(this);
    m_from->SetSystemTime(platform::ToSystemTime(request.periodFirst.startOfDay()));
    m_to->SetSystemTime(platform::ToSystemTime(request.periodLast.startOfDay()));

    auto* fields = new QGridLayout;
    // Puts a label in the given column and its field in the next, so each pair takes two grid
    // columns.
    const auto addField = [&](int row, int column, const platform::TranslatedText& text,
                              QWidget* field) {
        auto* label = new QLabel(Text(text), this);
        label->setBuddy(field);
        // Screen readers call each field by its label.
        field->setAccessibleName(label->text().chopped(1));
        fields->addWidget(label, row, column);
        fields->addWidget(field, row, column + 1);
    };
    // The period beside the duration and the parts, or under them where the screen is too
    // narrow for both side by side (a large scale on a small screen).
    const int periodRow = FieldsSideBySideFit() ? 0 : 2;
    // Beside the duration, the period takes rows 0 and 1 with labels in column 2 and pickers in
    // column 3. Under it, rows 2 and 3 with labels in column 0 and pickers in column 1.
    const int periodColumn = periodRow == 0 ? 2 : 0;
    addField(0, 0, kDaysLabel, m_days);
    addField(1, 0, kPartsLabel, m_parts);
    addField(periodRow, periodColumn, kFromLabel, m_from);
    addField(periodRow + 1, periodColumn, kToLabel, m_to);
    fields->setColumnStretch(1, 1);
    if (periodColumn == 2) {
        fields->setColumnStretch(3, 1);
        fields->setColumnMinimumWidth(2, 20);
    }

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setAccessibleName(Text(kTitle));

    // The list follows the fields once the typing pauses, or at once when Enter ends it:
    // "14," is a part list still being typed, not one to refuse.
    m_searchLater = new QTimer(this);
    m_searchLater->setSingleShot(true);
    m_searchLater->setInterval(400);
    connect(m_searchLater, &QTimer::timeout, this, &BestDatesDialog::Search);

    m_list = new QTreeWidget(this);
    m_list->setAccessibleName(Text(kTitle));
    m_list->setColumnCount(kColumnCount);
    m_list->setHeaderLabels({Text(kRankColumn), Text(kDaysColumn), Text(kFirstDayColumn),
                             Text(kLastDayColumn), Text(kLastWorkDayColumn),
                             Text(kFirstWorkDayColumn), Text(kRestColumn),
                             Text(kRestPerDayColumn)});
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    // The list can hold a row for each start day of a long period; equal heights spare Qt
    // measuring them one by one.
    m_list->setUniformRowHeights(true);
    // Stops the user from folding a placement's parts away; setExpanded still works from code.
    m_list->setItemsExpandable(false);
    m_list->header()->setSectionsMovable(false);
    // The last column keeps its own width, so that the header's length is what the columns really
    // need when the window is sized below.
    m_list->header()->setStretchLastSection(false);
    m_status->setBuddy(m_list);

    m_choose = MakeButton(kChooseButton, this);
    // Enter pressed in the list passes on to the dialog, which presses this button: that is how
    // the keyboard chooses a row.
    m_choose->setDefault(true);
    auto* closeButton = MakeButton(kCloseButton, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_status);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // Each pair continues the chain from the field before it, so the calls have to stay in this
    // order.
    setTabOrder(m_days, m_parts);
    setTabOrder(m_parts, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_list);
    setTabOrder(m_list, m_choose);
    setTabOrder(m_choose, closeButton);

    // Starting a running timer begins its wait again, so a burst of keystrokes ends in one search.
    // The overload without arguments is picked because the signal's text is of no use to the
    // timer.
    connect(m_days, &QSpinBox::textChanged, m_searchLater, qOverload<>(&QTimer::start));
    connect(m_parts, &QLineEdit::textChanged, m_searchLater, qOverload<>(&QTimer::start));
    // The duration is the parts' sum while there are parts: the box follows at once.
    connect(m_parts, &QLineEdit::textChanged, this,
            [this](const QString& parts) { m_days->setEnabled(parts.trimmed().isEmpty()); });
    // A change of date skips the wait. Search reads all the fields and stops the timer, so a
    // duration typed just before is taken in as well.
    connect(m_from, &platform::DateTimePicker::DateTimeChanged, this, &BestDatesDialog::Search);
    connect(m_to, &platform::DateTimePicker::DateTimeChanged, this, &BestDatesDialog::Search);
    // The first click of the two has already made the row current, so the item the signal brings
    // is not needed.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &BestDatesDialog::ChooseCurrent);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &BestDatesDialog::ShowWhatChoiceTakes);
    connect(m_choose, &QPushButton::clicked, this, &BestDatesDialog::ChooseCurrent);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this,
            &BestDatesDialog::OpenHelp);

    // Enter in these fields would otherwise press the default button and choose a row; eventFilter
    // catches it first.
    for (QWidget* field : std::initializer_list<QWidget*>{m_days, m_parts, m_from, m_to})
        field->installEventFilter(this);

    Search();
    // Every column readable without scrolling sideways, and a dozen rows, where the screen
    // has room; on a smaller one the list scrolls, so that the dialog and its buttons fit.
    for (int column = 0; column < kColumnCount; ++column) m_list->resizeColumnToContents(column);
    // Width: all the columns, both edges of the frame, the scroll bar and the indentation. Height:
    // the header and twelve rows of one and a half text heights, so a text height of 16 gives 12 *
    // 16 * 3 / 2 = 288 for the rows.
    const QSize wholeList(
        m_list->header()->length() + 2 * m_list->frameWidth() +
            m_list->verticalScrollBar()->sizeHint().width() + m_list->indentation(),
        m_list->header()->sizeHint().height() + 12 * m_list->fontMetrics().height() * 3 / 2);
    // Set only for the moment, so that the layout's sizeHint takes in the whole list. The minimum
    // set after it is much smaller and lets the window shrink to about three rows.
    m_list->setMinimumSize(wholeList);
    const QSize preferred = sizeHint();
    m_list->setMinimumSize(
        m_list->header()->sectionSize(kRank) * 4,
        m_list->header()->sizeHint().height() + 3 * m_list->fontMetrics().height());
    resize(preferred);
    m_list->setFocus();
    // Centred over the calendar view, inside the screen with its frame.
    new platform::ScreenPlacement(this, true);
}

void BestDatesDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The keyboard goes back to the calendar view, as the program's other dialogs hand it
    // back: without a window manager nobody else does.
    const QWidget* active = QApplication::activeWindow();
    // A spontaneous hide comes from the window system, not from closing the dialog. If another
    // window is already active, the user has gone there and the keyboard stays with it.
    if (event->spontaneous() || (active != nullptr && active != this)) return;
    // Once the dialog's modality has ended: a window it blocks may not take the keyboard.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) return;
    // Runs when control is back in the event loop. It captures only the owner, as the dialog may
    // be gone by then, and with the owner as context Qt drops the call if the owner is destroyed
    // first.
    QTimer::singleShot(0, owner, [owner] {
        if (owner->isVisible()) owner->activateWindow();
    });
}

void BestDatesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list has the keyboard, its best row current, for the arrows and Enter at once.
    m_list->setFocus(Qt::ActiveWindowFocusReason);
}

// The text exactly as typed, including spaces and a trailing separator that Search drops for
// itself.
QString BestDatesDialog::PartsText() const {
    return m_parts->text();
}

QString BestDatesDialog::StatusText() const {
    return m_status->text();
}

// Each way through sets m_statusBase, and a refusal adds no rows. An empty list is therefore what
// tells the end of this function that there is nothing to choose.
void BestDatesDialog::Search() {
    // Drops a search still waiting, which would only repeat this one and move the user back to the
    // first row.
    m_searchLater->stop();
    m_list->clear();
    const QDate first = m_from->date();
    const QDate last = m_to->date();
    QString partsText = m_parts->text().trimmed();
    // A separator at the end is a part list still being typed.
    while (partsText.endsWith(u',') || partsText.endsWith(u';')) partsText.chop(1);
    // Chopping can leave a space at the end: "14 ," becomes "14 " and then "14". A lone ","
    // becomes empty and counts as no parts.
    partsText = partsText.trimmed();
    // Set again here because the handler of the typing looks at the raw text: it disables the box
    // for a lone ",", where the duration does count.
    m_days->setEnabled(partsText.isEmpty());
    if (partsText.isEmpty() && !m_days->hasAcceptableInput()) {
        // "0" or nothing in the box: no duration, and no list for the one before.
        ShowRefusal(Text(kLengthOutOfRange));
    } else if (partsText.isEmpty()) {
        ListStarts(m_days->value(), first, last);
    } else if (const auto parts = ParseLeaveParts(partsText.toStdString())) {
        ListPlacements(*parts, first, last);
    } else {
        ShowRefusal(Text(kPartsNotWritten));
    }
    m_choose->setEnabled(m_list->topLevelItemCount() > 0);
    if (m_list->topLevelItemCount() > 0) m_list->setCurrentItem(m_list->topLevelItem(0));
    // Called directly too, since a refusal leaves no current row whose change would bring the new
    // text to the status line.
    ShowWhatChoiceTakes();
}

// Measures a picker, so the constructor may call it only once m_from exists.
bool BestDatesDialog::FieldsSideBySideFit() const {
    const QRect area = platform::WorkArea(parentWidget() ? parentWidget()->window() : nullptr);
    // With no screen area known, the wide arrangement is used.
    if (area.isEmpty()) return true;
    // Two label-and-field pairs across, with the longest labels and a picker's width each.
    const QFontMetrics metrics(font());
    const int labels =
        metrics.horizontalAdvance(Text(kDaysLabel)) + metrics.horizontalAdvance(Text(kFromLabel));
    const int fields = 2 * m_from->sizeHint().width();
    const QMargins frame = platform::ExpectedFrameMargins(this);
    // Six average characters stand for the gaps and margins. Labels of 300, pickers of 240,
    // characters of 7 and a frame of 2 need 300 + 240 + 42 + 2 = 584 pixels across.
    return labels + fields + 6 * metrics.averageCharWidth() + frame.left() + frame.right() <=
           area.width();
}

bool BestDatesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a field ends what is typed there and goes to the list; it chooses nothing.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the numeric keypad carries KeypadModifier, which is masked out so that both
        // keys act alike. With Ctrl, Shift or Alt held, the key goes on to the field.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Searches only if something typed is still waiting; otherwise the list is kept with
            // the row the user had reached.
            if (m_searchLater->isActive()) Search();
            m_list->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Leaving a field ends the wait, so that a row chosen next, or a click on the button, goes by
    // the values just typed. After Enter the timer is already stopped, and the move to the list
    // does not search twice.
    if (event->type() == QEvent::FocusOut && m_searchLater->isActive()) Search();
    return QDialog::eventFilter(watched, event);
}

void BestDatesDialog::ShowWhatChoiceTakes() {
    // Starts from the base text each time, so the line about the choice replaces the former one
    // instead of piling up.
    QString status = m_statusBase;
    // Root decoration doubles as the mark of which list is shown: ListStarts turns it off and
    // ListPlacements turns it on. A plain start day needs no extra line, as its row already shows
    // the leave it gives.
    if (const QTreeWidgetItem* row = m_list->currentItem(); row && m_list->rootIsDecorated()) {
        const QDate day = row->data(kFirstDay, kFirstDayRole).toDate();
        const QString what = Text(row->parent() ? kChoosesPart : kChoosesFirstPart)
                                 .arg(ShownDateText(ToDateValue(day)))
                                 .arg(row->data(kFirstDay, kDaysRole).toInt());
        status += u'\n' + what;
    }
    // Search can arrive here twice, through the change of the current row and by its own call; the
    // same text is not announced again.
    if (status == m_status->text()) return;
    m_status->setText(status);
    // Said to a screen reader too: the status belongs to the list, which has the keyboard.
    m_list->setAccessibleDescription(status);
    QAccessibleEvent said(m_list, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&said);
}

// Fills the list for a leave in one piece. Rows are numbered in the order RankStartDays returns
// them, so the ranking is decided there.
void BestDatesDialog::ListStarts(int days, QDate first, QDate last) {
    const RankedStarts ranked =
        RankStartDays(m_calendar, m_includeDaysOff, days, {ToDateValue(first), ToDateValue(last)});
    if (ranked.refusal != BestDatesRefusal::none) return ShowRefusal(RefusalText(ranked.refusal));
    if (ranked.leaves.empty()) return ShowRefusal(Text(kNoLeaveInCalendar));
    m_list->setRootIsDecorated(false);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(ranked.leaves.size()));
    for (const RestfulLeave& leave : ranked.leaves) {
        // The row is not in the collection yet, so its size plus one is the rank: the first row
        // gets 1.
        QTreeWidgetItem* row =
            MakeRow(QString::number(rows.size() + 1), leave.days, leave.firstDay, leave.lastDay,
                    leave.lastWorkDay, leave.firstWorkDay, leave.restDays);
        SetLeave(row, leave.firstDay, leave.days);
        rows.append(row);
    }
    // Added in one call, which makes the list the owner and updates the view once rather than for
    // each row.
    m_list->addTopLevelItems(rows);
    m_statusBase = Text(kStartsFound).arg(rows.size());
}

// Fills the list for a leave in parts: a row for each placement, with a child row for each part.
// Relies on a placement having at least one part, listed in date order.
void BestDatesDialog::ListPlacements(const std::vector<std::int32_t>& parts, QDate first,
                                     QDate last) {
    const BestPlacements best =
        BestPartsPlacements(m_calendar, m_includeDaysOff, parts,
                            {ToDateValue(first), ToDateValue(last)}, kShownPlacements);
    if (best.refusal != BestDatesRefusal::none) return ShowRefusal(RefusalText(best.refusal));
    if (best.placements.empty()) return ShowRefusal(Text(kNothingFits));
    m_list->setRootIsDecorated(true);
    int rank = 0;
    for (const PartsPlacement& placement : best.placements) {
        const RestfulLeave& firstPart = placement.parts.front();
        const RestfulLeave& lastPart = placement.parts.back();
        // The row spans the whole placement: from the first part's first day to the last part's
        // last, with the work day before the one and after the other. The ratio uses the sum of
        // the parts: 14 + 7 + 7 is 28, and 40 days of rest give 1.43.
        QTreeWidgetItem* row =
            MakeRow(QString::number(++rank), placement.days, firstPart.firstDay, lastPart.lastDay,
                    firstPart.lastWorkDay, lastPart.firstWorkDay, placement.restDays);
        // What the row is: its parts, not one leave of their sum.
        row->setText(kDays, PartsSum(placement));
        // The row's leave is its first part, not its sum: for 14, 7, 7 choosing it gives 14 days.
        SetLeave(row, firstPart.firstDay, firstPart.days);
        int number = 0;
        for (const RestfulLeave& part : placement.parts) {
            QTreeWidgetItem* partRow = MakeRow({}, part.days, part.firstDay, part.lastDay,
                                               part.lastWorkDay, part.firstWorkDay, part.restDays);
            // The number column is empty for a part; a screen reader names it all the same.
            partRow->setData(kRank, Qt::AccessibleTextRole,
                             Text(kPartName).arg(++number).arg(placement.parts.size()));
            SetLeave(partRow, part.firstDay, part.days);
            row->addChild(partRow);
        }
        m_list->addTopLevelItem(row);
        // Has to follow addTopLevelItem, since an item outside a list has no view to expand it in.
        row->setExpanded(true);
    }
    m_statusBase = Text(kPlacementsFound).arg(rank);
}

// Only keeps the text: Search has emptied the list before and shows the status line after.
void BestDatesDialog::ShowRefusal(const QString& text) {
    m_statusBase = text;
}

void BestDatesDialog::ChooseCurrent() {
    const QTreeWidgetItem* row = m_list->currentItem();
    // Once a leave is chosen, a further click or Enter cannot change it. With an empty list there
    // is no current row and the dialog stays open.
    if (m_chosen || !row) return;
    const QDate day = row->data(kFirstDay, kFirstDayRole).toDate();
    if (!day.isValid()) return;
    // Stored before accept(), so the leave is in place when the caller of the dialog gets control
    // back.
    m_chosen = ChosenLeave{day, row->data(kFirstDay, kDaysRole).toInt()};
    accept();
}

void BestDatesDialog::OpenHelp() {
    platform::ShowApplicationHelp(this, QString::fromUtf16(kHelpTopic));
}
