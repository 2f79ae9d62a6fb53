/*
 * Lets the user enter a hire date, yearly leave days, uncounted periods and leaves taken, and
 * shows the leave earned, used and left on one date and the payout on leaving. The entered data
 * lives in the two date and number fields plus the vectors m_uncounted and m_taken, whose order
 * the rows of their lists must match. Each change ends in Recalculate, which gathers everything
 * through History, asks LeaveBalance for the results and rewrites the years list and the two
 * result labels. The constructor loads the stored history before it connects the signals, then
 * keeps its text in m_opened. On closing, done compares the present text with m_opened and saves
 * when they differ.
 */
#include "app/leave_balance_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/leave_days.h"
#include "formats/folder_save.h"
#include "formats/leave_balance_file.h"
#include "leave/leave_calculation.h"
#include "platform/application_help.h"
#include "platform/date_time_picker.h"
#include "platform/local_services.h"
#include "platform/message_box.h"
#include "platform/translated_text.h"
#include "platform/window_placement.h"
#include "texts/schedule_text.h"

namespace {

using platform::TranslatedText;

// QT_TRANSLATE_NOOP marks a literal for the translation tools and yields it unchanged, so these
// constants hold source texts and Text turns one into a QString where it is needed. An ampersand
// marks the letter that works with Alt. Each letter serves one control in this window, which is
// why kRemove and kRemoveLeave spell the same word with different letters marked; a new label or a
// translation needs a free letter too.
constexpr TranslatedText kTitle{"LeaveBalance",
                                QT_TRANSLATE_NOOP("LeaveBalance", "Остаток отпуска")};
constexpr TranslatedText kHiredLabel{"LeaveBalance",
                                     QT_TRANSLATE_NOOP("LeaveBalance", "Дата &приёма:")};
constexpr TranslatedText kAnnualLabel{"LeaveBalance",
                                      QT_TRANSLATE_NOOP("LeaveBalance", "Дней отпуска в &год:")};
constexpr TranslatedText kPeriodsTitle{
    "LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Не входит в стаж, дающий право на отпуск")};
constexpr TranslatedText kKindLabel{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "&Вид:")};
constexpr TranslatedText kFromLabel{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "&с:")};
constexpr TranslatedText kToLabel{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "п&о:")};
constexpr TranslatedText kAddPeriod{"LeaveBalance",
                                    QT_TRANSLATE_NOOP("LeaveBalance", "Добавить пер&иод")};
constexpr TranslatedText kRemove{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "&Удалить")};
constexpr TranslatedText kRemoveLeave{"LeaveBalance",
                                      QT_TRANSLATE_NOOP("LeaveBalance", "Уд&алить")};
constexpr TranslatedText kLeavesTitle{"LeaveBalance",
                                      QT_TRANSLATE_NOOP("LeaveBalance", "Использованные отпуска")};
constexpr TranslatedText kLeaveFromLabel{"LeaveBalance",
                                         QT_TRANSLATE_NOOP("LeaveBalance", "На&чало:")};
constexpr TranslatedText kLeaveDaysLabel{"LeaveBalance",
                                         QT_TRANSLATE_NOOP("LeaveBalance", "&дней:")};
constexpr TranslatedText kAddLeave{"LeaveBalance",
                                   QT_TRANSLATE_NOOP("LeaveBalance", "Добавить о&тпуск")};
constexpr TranslatedText kAddCurrent{"LeaveBalance",
                                     QT_TRANSLATE_NOOP("LeaveBalance", "Добавить теку&щий отпуск")};
constexpr TranslatedText kYearsLabel{"LeaveBalance",
                                     QT_TRANSLATE_NOOP("LeaveBalance", "&Рабочие годы:")};
constexpr TranslatedText kOnLabel{"LeaveBalance",
                                  QT_TRANSLATE_NOOP("LeaveBalance", "Остаток &на:")};
constexpr TranslatedText kLeavingLabel{
    "LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Уво&льнение, последний рабочий день:")};
constexpr TranslatedText kClose{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Закрыть")};
constexpr TranslatedText kUnpaid{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance",
                      "отпуск без сохранения зарплаты (сверх 14 дней в рабочем году)")};
constexpr TranslatedText kChildCare{
    "LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "отпуск по уходу за ребёнком")};
constexpr TranslatedText kAbsence{
    "LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "прогул, отстранение от работы")};
constexpr TranslatedText kKindColumn{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Вид")};
constexpr TranslatedText kFromColumn{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "С")};
constexpr TranslatedText kToColumn{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "По")};
constexpr TranslatedText kDaysColumn{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Дней")};
constexpr TranslatedText kYearColumn{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Год")};
constexpr TranslatedText kNotCountedColumn{"LeaveBalance",
                                           QT_TRANSLATE_NOOP("LeaveBalance", "Не в стаже")};
constexpr TranslatedText kMonthsColumn{"LeaveBalance",
                                       QT_TRANSLATE_NOOP("LeaveBalance", "Месяцев")};
constexpr TranslatedText kEarnedColumn{"LeaveBalance",
                                       QT_TRANSLATE_NOOP("LeaveBalance", "Заработано")};
constexpr TranslatedText kUsedColumn{"LeaveBalance",
                                     QT_TRANSLATE_NOOP("LeaveBalance", "Использовано")};
constexpr TranslatedText kLeftColumn{"LeaveBalance", QT_TRANSLATE_NOOP("LeaveBalance", "Остаток")};
constexpr TranslatedText kBeforeHire{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance", "%1 — раньше даты приёма: отпуск ещё не заработан.")};
// A translation may move the numbered places about but must keep all seven: QString::arg fills the
// lowest number still present, so a dropped one would shift the values after it into the wrong
// places.
constexpr TranslatedText kBalance{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance",
                      "На %1: месяцев стажа в рабочем году %2 (рабочий год с %3 по %4); заработано "
                      "%5 дн., использовано %6 дн., остаток %7 дн.")};
constexpr TranslatedText kFirstLeave{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance", "Первый отпуск положен с %1 (через шесть месяцев работы).")};
constexpr TranslatedText kEarlyLeave{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance",
                      "Отпуск с %1 начат раньше, чем положен первый отпуск (с %2): только по "
                      "соглашению или тем, кого называет статья 122 ТК РФ.")};
constexpr TranslatedText kPayoutByMonths{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance",
                      "При увольнении %1 компенсация за неиспользованный отпуск: %2 дн. — по "
                      "отработанным месяцам последнего рабочего года (%3 мес.).")};
constexpr TranslatedText kPayoutFullYear{
    "LeaveBalance",
    QT_TRANSLATE_NOOP(
        "LeaveBalance",
        "При увольнении %1 компенсация за неиспользованный отпуск: %2 дн. — в "
        "последнем рабочем году отработано %3 мес., не меньше 11: он даёт полный отпуск.")};
// Begins with a space because Recalculate appends it straight to the payout sentence.
constexpr TranslatedText kTakenAhead{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance",
                      " Отрицательное число — дни отпуска, использованные авансом.")};
constexpr TranslatedText kNotSaved{
    "LeaveBalance",
    QT_TRANSLATE_NOOP("LeaveBalance", "Не удалось сохранить данные об отпуске в файл «%1»: %2")};
constexpr TranslatedText kDamaged{
    "LeaveBalance",
    QT_TRANSLATE_NOOP(
        "LeaveBalance",
        "Файл «%1» повреждён (строка %2): данные об отпуске начаты заново, а файл будет "
        "заменён при закрытии окна.")};

QString Text(const TranslatedText& text) {
    return text;
}

// Makes a spoken name from a visible label by dropping the mnemonic mark and the colon: "Дата
// &приёма:" becomes "Дата приёма".
QString Label(const TranslatedText& text) {
    return Text(text).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
}

// Takes the day and sets the time to midnight, so that two pickers on the same day give equal
// dates whatever time of day they hold.
DateValue DateOf(const platform::DateTimePicker* picker) {
    const SYSTEMTIME time = picker->GetSystemTime();
    return DateValue::FromParts(time.wYear, time.wMonth, time.wDay, 0, 0, 0);
}

// A date that ToQDate cannot convert leaves the picker as it was.
void SetDate(platform::DateTimePicker* picker, const DateValue& date) {
    if (const auto day = ToQDate(date))
        picker->SetSystemTime(platform::ToSystemTime(day->startOfDay()));
}

QString DateText(const DateValue& date) {
    return schedule_text::DateText(date);
}

// Days to two decimals in the interface's form: "11,67".
QString DaysText(LeaveDays days) {
    return schedule_text::DaysText(days.RoundedHundredths());
}

// Serves both the kind box and the rows of the periods list, so the two agree in wording. The
// switch has no default branch, which lets a compiler warn when a kind is added without a text; a
// value outside the three gives an empty string.
QString KindText(UncountedKind kind) {
    switch (kind) {
        case UncountedKind::unpaid: return Text(kUnpaid);
        case UncountedKind::childCare: return Text(kChildCare);
        case UncountedKind::absence: return Text(kAbsence);
    }
    return {};
}

// A list that asks for room for so many rows, not for the toolkit's fixed size: the dialog
// then fits a screen with its results in sight.
class RowsList : public QTreeWidget {
public:
    RowsList(int rows, QWidget* parent) : QTreeWidget(parent), m_rows(rows) {}

    // Wide enough for the columns, both frame edges and a vertical scroll bar, so that a bar
    // appearing does not cover the last column. The height is the heading, the frame and m_rows
    // lines of text with 4 pixels added to each: with a font 16 high, 6 rows ask for 6 * 20 = 120
    // pixels besides the heading and frame.
    QSize sizeHint() const override {
        const int heading = header()->sizeHint().height();
        return {header()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
                heading + m_rows * (fontMetrics().height() + 4) + 2 * frameWidth()};
    }

private:
    int m_rows;
};

// Makes a flat table out of a tree: no branch marks, one row selected at a time, columns in fixed
// order. The rows argument sets the preferred height, while the minimum set at the end is five
// text heights, so a layout short of room may squeeze the list down to that (80 pixels for a font
// 16 high) but no further.
QTreeWidget* MakeList(const QStringList& columns, int rows, QWidget* parent) {
    auto* list = new RowsList(rows, parent);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionsMovable(false);
    list->setMinimumHeight(list->fontMetrics().height() * 5);
    return list;
}

QPushButton* MakeButton(const TranslatedText& text, QWidget* parent) {
    auto* button = new QPushButton(Text(text), parent);
    button->setAutoDefault(true);  // Enter presses the focused button
    return button;
}

}  // namespace

// The order of the steps matters: build the widgets, give them starting dates, load the stored
// history over those, connect the signals, calculate once, and then size the window from the
// filled content.
LeaveBalanceDialog::LeaveBalanceDialog(const LeaveBalanceRequest& request, QWidget* parent)
    : QDialog(parent),
      m_calendar(request.calendar),
      m_includeDaysOff(request.includeDaysOff),
      m_leaveFirstDay(request.leaveFirstDay),
      m_leaveDays(request.leaveDays),
      m_folder(request.folder) {
    setWindowTitle(Text(kTitle));
    setObjectName(QStringLiteral("LeaveBalanceDialog"));
    // Has no parent until the scroll area takes it over in setWidget below; the entry fields,
    // lists and results are made inside it, while the Close button belongs to the dialog and so
    // does not scroll.
    auto* content = new QWidget;
    // Ties a label to its field: as the buddy, the field gets the focus when the label's marked
    // letter is pressed with Alt.
    const auto labelled = [content](const TranslatedText& text, QWidget* field) {
        auto* label = new QLabel(Text(text), content);
        label->setBuddy(field);
        field->setAccessibleName(Label(text));  // screen readers call a field by its label
        return label;
    };

    m_hired = new platform::DateTimePicker(content);
    m_annual = new QSpinBox(content);
    m_annual->setRange(1, kMaxLeaveDays);
    m_annual->setValue(kInitialLeaveDays);
    auto* head = new QHBoxLayout;
    head->addWidget(labelled(kHiredLabel, m_hired));
    head->addWidget(m_hired);
    head->addSpacing(12);
    head->addWidget(labelled(kAnnualLabel, m_annual));
    head->addWidget(m_annual);
    head->addStretch(1);

    auto* periodsBox = new QGroupBox(Text(kPeriodsTitle), content);
    m_periods = MakeList({Text(kKindColumn), Text(kFromColumn), Text(kToColumn)}, 3, periodsBox);
    m_periods->setAccessibleName(Text(kPeriodsTitle));
    m_periodKind = new QComboBox(periodsBox);
    // Each item carries its kind as data, and AddPeriod reads that data, so neither the order of
    // the items nor the interface language affects which kind is stored.
    for (const UncountedKind kind :
         {UncountedKind::unpaid, UncountedKind::childCare, UncountedKind::absence}) {
        m_periodKind->addItem(KindText(kind), static_cast<int>(kind));
    }
    m_periodFrom = new platform::DateTimePicker(periodsBox);
    m_periodTo = new platform::DateTimePicker(periodsBox);
    auto* addPeriod = MakeButton(kAddPeriod, periodsBox);
    auto* removePeriod = MakeButton(kRemove, periodsBox);
    auto* periodFields = new QGridLayout;
    periodFields->addWidget(labelled(kKindLabel, m_periodKind), 0, 0);
    periodFields->addWidget(m_periodKind, 0, 1, 1, 4);
    periodFields->addWidget(labelled(kFromLabel, m_periodFrom), 1, 0);
    periodFields->addWidget(m_periodFrom, 1, 1);
    periodFields->addWidget(labelled(kToLabel, m_periodTo), 1, 2);
    periodFields->addWidget(m_periodTo, 1, 3);
    periodFields->setColumnStretch(4, 1);
    auto* periodButtons = new QHBoxLayout;
    periodButtons->addWidget(addPeriod);
    periodButtons->addWidget(removePeriod);
    periodButtons->addStretch(1);
    auto* periodsLayout = new QVBoxLayout(periodsBox);
    periodsLayout->addWidget(m_periods, 1);
    periodsLayout->addLayout(periodFields);
    periodsLayout->addLayout(periodButtons);

    auto* leavesBox = new QGroupBox(Text(kLeavesTitle), content);
    m_leaves = MakeList({Text(kFromColumn), Text(kToColumn), Text(kDaysColumn)}, 3, leavesBox);
    m_leaves->setAccessibleName(Text(kLeavesTitle));
    m_leaveFrom = new platform::DateTimePicker(leavesBox);
    m_leaveLength = new QSpinBox(leavesBox);
    m_leaveLength->setRange(kMinLeaveDays, kMaxLeaveDays);
    m_leaveLength->setValue(kLongestPartAtLeast);
    auto* addLeave = MakeButton(kAddLeave, leavesBox);
    auto* addCurrent = MakeButton(kAddCurrent, leavesBox);
    // AddCurrentLeave uses m_leaveFirstDay without checking it, so the button must stay disabled
    // when the dialog was opened without a valid first day or with no days.
    addCurrent->setEnabled(m_leaveFirstDay.isValid() && m_leaveDays > 0);
    auto* removeLeave = MakeButton(kRemoveLeave, leavesBox);
    auto* leaveFields = new QHBoxLayout;
    leaveFields->addWidget(labelled(kLeaveFromLabel, m_leaveFrom));
    leaveFields->addWidget(m_leaveFrom);
    leaveFields->addWidget(labelled(kLeaveDaysLabel, m_leaveLength));
    leaveFields->addWidget(m_leaveLength);
    leaveFields->addStretch(1);
    auto* leaveButtons = new QHBoxLayout;
    leaveButtons->addWidget(addLeave);
    leaveButtons->addWidget(addCurrent);
    leaveButtons->addWidget(removeLeave);
    leaveButtons->addStretch(1);
    auto* leavesLayout = new QVBoxLayout(leavesBox);
    leavesLayout->addWidget(m_leaves, 1);
    leavesLayout->addLayout(leaveFields);
    leavesLayout->addLayout(leaveButtons);

    // Holds results, not entries: Recalculate clears and refills this list, so nothing may be kept
    // in its rows.
    m_years =
        MakeList({Text(kYearColumn), Text(kFromColumn), Text(kToColumn), Text(kNotCountedColumn),
                  Text(kMonthsColumn), Text(kEarnedColumn), Text(kUsedColumn), Text(kLeftColumn)},
                 6, content);
    auto* yearsLabel = labelled(kYearsLabel, m_years);

    m_on = new platform::DateTimePicker(content);
    m_balance = new QLabel(content);
    m_leaving = new platform::DateTimePicker(content);
    m_payout = new QLabel(content);
    // The results are whole sentences of varying length, so they wrap, and their text can be
    // selected with the mouse or the keyboard for copying.
    for (QLabel* result : {m_balance, m_payout}) {
        result->setWordWrap(true);
        result->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    auto* results = new QGridLayout;
    results->addWidget(labelled(kOnLabel, m_on), 0, 0);
    results->addWidget(m_on, 0, 1);
    results->addWidget(m_balance, 1, 0, 1, 3);
    results->addWidget(labelled(kLeavingLabel, m_leaving), 2, 0);
    results->addWidget(m_leaving, 2, 1);
    results->addWidget(m_payout, 3, 0, 1, 3);
    results->setColumnStretch(2, 1);

    // The three lists share the spare height equally through their stretch of 1; the fields and
    // results keep the height they ask for.
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(head);
    layout->addWidget(periodsBox, 1);
    layout->addWidget(leavesBox, 1);
    layout->addWidget(yearsLabel);
    layout->addWidget(m_years, 1);
    layout->addLayout(results);

    // On a small screen (or at a large scale) the entries scroll; the buttons stay in sight.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // Keeps the scroll area itself out of the Tab order, so Tab goes from one entry to the next
    // without an extra stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* close = MakeButton(kClose, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);

    // Read once, so the pickers agree on the day even if midnight passes while the window is being
    // built.
    const QDate today = QDate::currentDate();
    for (platform::DateTimePicker* picker :
         {m_on, m_leaving, m_periodFrom, m_periodTo, m_leaveFrom})
        picker->SetSystemTime(platform::ToSystemTime(today.startOfDay()));
    // The leave from the request merely prefills the entry fields here; it joins m_taken, and so
    // the calculation, when one of the add buttons is pressed.
    if (m_leaveFirstDay.isValid())
        m_leaveFrom->SetSystemTime(platform::ToSystemTime(m_leaveFirstDay.startOfDay()));
    if (m_leaveDays > 0)
        m_leaveLength->setValue(std::clamp(m_leaveDays, kMinLeaveDays, kMaxLeaveDays));

    // There are three outcomes: a history is shown; a bad line number brings a warning and a fresh
    // start; neither of the two means a fresh start without a message. A fresh start puts the hire
    // date at 1 January of the current year and keeps the yearly days set above.
    const LeaveBalanceFile stored = ReadLeaveBalanceFile(m_folder / kLeaveBalanceFileName);
    if (stored.history) {
        ShowHistory(*stored.history);
    } else {
        m_hired->SetSystemTime(platform::ToSystemTime(QDate(today.year(), 1, 1).startOfDay()));
        if (stored.badLine > 0) {
            platform::MessageBox(parent,
                                 Text(kDamaged)
                                     .arg(QString::fromLatin1(kLeaveBalanceFileName))
                                     .arg(stored.badLine)
                                     .toStdU16String(),
                                 platform::MessageIcon::warning);
        }
    }

    // Connected after the fields are filled, so that loading does not run a calculation for every
    // value set. The fields for a new period or leave are left unconnected on purpose of their
    // use: they affect nothing until an add button reads them.
    connect(m_hired, &platform::DateTimePicker::DateTimeChanged, this,
            &LeaveBalanceDialog::Recalculate);
    connect(m_annual, &QSpinBox::valueChanged, this, &LeaveBalanceDialog::Recalculate);
    connect(m_on, &platform::DateTimePicker::DateTimeChanged, this,
            &LeaveBalanceDialog::Recalculate);
    connect(m_leaving, &platform::DateTimePicker::DateTimeChanged, this,
            &LeaveBalanceDialog::Recalculate);
    connect(addPeriod, &QPushButton::clicked, this, &LeaveBalanceDialog::AddPeriod);
    connect(removePeriod, &QPushButton::clicked, this, [this] { RemoveCurrent(m_periods); });
    connect(addLeave, &QPushButton::clicked, this, &LeaveBalanceDialog::AddLeave);
    connect(addCurrent, &QPushButton::clicked, this, &LeaveBalanceDialog::AddCurrentLeave);
    connect(removeLeave, &QPushButton::clicked, this, [this] { RemoveCurrent(m_leaves); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this,
            &LeaveBalanceDialog::OpenHelp);

    // The first calculation has to be called by hand, as the values were set before the signals
    // were connected. The text kept next is built from the widgets, not from the file, so a yearly
    // number that ShowHistory had to clamp does not count as the user's change. Likewise, with no
    // stored history and no bad line, closing the untouched window writes no file.
    Recalculate();
    // A damaged file is replaced when the dialog closes, as the warning says.
    if (stored.badLine == 0) m_opened = LeaveBalanceText(History());
    m_hired->setFocus();
    // Everything in sight where the screen has room; ScreenPlacement shrinks it to the screen.
    const QMargins margins = outer->contentsMargins();
    // A QScrollArea limits its own size hint, so the window size is summed from the content's hint
    // and the parts around it. This comes after Recalculate because the result texts and the
    // widths of the years' columns enter into that hint. The reserve for wrapped lines is four
    // text heights, 64 pixels for a font 16 high.
    resize(content->sizeHint().width() + margins.left() + margins.right() +
               scroll->verticalScrollBar()->sizeHint().width(),
           content->sizeHint().height() + close->sizeHint().height() + outer->spacing() +
               margins.top() + margins.bottom() +
               // the results wrap onto lines their hint did not count
               4 * fontMetrics().height());
    // Centred over the calendar view, inside the screen with its frame.
    new platform::ScreenPlacement(this, true);
}

// The one place that puts the entries together; the calculation, the saved file and the test for
// changes all use it. A new kind of entry has to be added here, or it would be neither counted nor
// saved.
LeaveHistory LeaveBalanceDialog::History() const {
    LeaveHistory history;
    history.hireDate = DateOf(m_hired);
    history.annualDays = m_annual->value();
    history.uncounted = m_uncounted;
    history.leaves = m_taken;
    return history;
}

QString LeaveBalanceDialog::BalanceText() const {
    return m_balance->text();
}

QString LeaveBalanceDialog::PayoutText() const {
    return m_payout->text();
}

// Replaces the entries with a stored history. Rows are added in the order of the vectors, since
// RemoveCurrent uses a row's number as the index into the vector. The yearly days are clamped to
// the range of the number box. It does not calculate; the constructor does so afterwards.
void LeaveBalanceDialog::ShowHistory(const LeaveHistory& history) {
    SetDate(m_hired, history.hireDate);
    m_annual->setValue(std::clamp(history.annualDays, 1, kMaxLeaveDays));
    m_uncounted = history.uncounted;
    m_taken = history.leaves;
    m_periods->clear();
    for (const UncountedPeriod& period : m_uncounted) {
        new QTreeWidgetItem(m_periods, {KindText(period.kind), DateText(period.firstDay),
                                        DateText(period.lastDay)});
    }
    m_leaves->clear();
    for (const TakenLeave& leave : m_taken) {
        new QTreeWidgetItem(m_leaves, {DateText(leave.firstDay), DateText(leave.lastDay),
                                       QString::number(leave.days)});
    }
}

void LeaveBalanceDialog::AddPeriod() {
    DateValue from = DateOf(m_periodFrom), to = DateOf(m_periodTo);
    // Dates entered the wrong way round are taken as the same period: from 20 June to 10 June is
    // stored as 10 June to 20 June. Equal dates make a period of one day.
    if (to < from) std::swap(from, to);
    const auto kind = static_cast<UncountedKind>(m_periodKind->currentData().toInt());
    // The entry and its row are both appended at the end, which keeps the vector and the list in
    // step.
    m_uncounted.push_back({kind, from, to});
    auto* item = new QTreeWidgetItem(m_periods, {KindText(kind), DateText(from), DateText(to)});
    m_periods->setCurrentItem(item);
    Recalculate();
}

// The user gives the first day and the number of days; LeaveTaken works out the last day from the
// calendar and the days-off setting the dialog was opened with. When there is no last day, neither
// the vector nor the list changes. There is no check for duplicates: pressing the button twice
// enters the leave twice, and both count.
void LeaveBalanceDialog::AddLeave() {
    const TakenLeave leave =
        LeaveTaken(m_calendar, m_includeDaysOff, DateOf(m_leaveFrom), m_leaveLength->value());
    if (!leave.lastDay.Calendar()) return;  // no end within the calendar
    m_taken.push_back(leave);
    auto* item = new QTreeWidgetItem(
        m_leaves, {DateText(leave.firstDay), DateText(leave.lastDay), QString::number(leave.days)});
    m_leaves->setCurrentItem(item);
    Recalculate();
}

// Goes through the entry fields and AddLeave, so the current leave gets the same treatment as a
// typed one. Whatever stood in those two fields is overwritten and stays so afterwards.
void LeaveBalanceDialog::AddCurrentLeave() {
    m_leaveFrom->SetSystemTime(platform::ToSystemTime(m_leaveFirstDay.startOfDay()));
    m_leaveLength->setValue(std::clamp(m_leaveDays, kMinLeaveDays, kMaxLeaveDays));
    AddLeave();
}

// Serves both lists; a list other than m_periods is taken to be the leaves. With no current row
// the index is -1 and nothing happens. Otherwise the row and the vector element of the same index
// go together. Removing row 2 of rows 0 to 2 leaves two rows, and min(2, 1) makes row 1 current;
// removing row 0 makes the new row 0 current.
void LeaveBalanceDialog::RemoveCurrent(QTreeWidget* list) {
    const int row = list->indexOfTopLevelItem(list->currentItem());
    if (row < 0) return;
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    delete list->takeTopLevelItem(row);
    if (list == m_periods) {
        m_uncounted.erase(m_uncounted.begin() + row);
    } else {
        m_taken.erase(m_taken.begin() + row);
    }
    // The keyboard stays in the list, on the row that took the removed one's place.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(std::min(row, list->topLevelItemCount() - 1)));
    list->setFocus();
    Recalculate();
}

// Works everything out anew from the entries, keeping no partial results between calls. It writes
// to the years list and the two labels, none of which is connected back to it, so it cannot set
// itself off again. The balance date and the leaving date are independent: each gets its own
// answer from the same LeaveBalance.
void LeaveBalanceDialog::Recalculate() {
    const LeaveHistory history = History();
    const LeaveBalance balance(history);
    const DateValue on = DateOf(m_on);
    const BalanceOnDate result = balance.On(on);

    m_years->clear();
    for (std::size_t i = 0; i < result.years.size(); ++i) {
        const WorkingYear& year = result.years[i];
        new QTreeWidgetItem(
            m_years, {QString::number(i + 1), DateText(year.firstDay), DateText(year.lastDay),
                      QString::number(year.notCountedDays), QString::number(year.serviceMonths),
                      DaysText(year.earned), DaysText(year.used), DaysText(year.Balance())});
    }
    // Done after the rows are in, since the widths come from their contents.
    for (int column = 0; column < m_years->columnCount(); ++column)
        m_years->resizeColumnToContents(column);

    QStringList lines;
    // There is no current working year when the date lies before the hire date; a short sentence
    // then replaces the balance, while the lines about the first leave still follow.
    if (const WorkingYear* current = result.Current()) {
        // The calls fill the places in number order: the date takes %1, the months %2, and the
        // last call puts its five strings into %3 to %7 at one go. Changing the order of the calls
        // would swap values in the sentence.
        lines << Text(kBalance)
                     .arg(DateText(on))
                     .arg(current->serviceMonths)
                     .arg(DateText(current->firstDay), DateText(current->lastDay),
                          DaysText(result.earned), DaysText(result.used),
                          DaysText(result.Balance()));
    } else {
        lines << Text(kBeforeHire).arg(DateText(on));
    }
    lines << Text(kFirstLeave).arg(DateText(balance.FirstLeaveFrom()));
    // note.leave is an index into the leaves, so it must be looked up in the same history the
    // balance was made from. note.date fills %2, the day from which the first leave is due.
    for (const BalanceNote& note : balance.Notes()) {
        lines << Text(kEarlyLeave)
                     .arg(DateText(history.leaves[note.leave].firstDay), DateText(note.date));
    }
    m_balance->setText(lines.join(QLatin1Char('\n')));
    // The description repeats the text for screen readers and has to be set again at each change,
    // or they would go on reading the old result.
    m_balance->setAccessibleDescription(m_balance->text());

    const DateValue leaving = DateOf(m_leaving);
    const Payout payout = balance.OnLeaving(leaving);
    const WorkingYear* last = payout.balance.Current();
    if (!last) {
        m_payout->setText(Text(kBeforeHire).arg(DateText(leaving)));
    } else {
        // The rule reported with the payout picks the sentence, so the explanation matches the way
        // the days were counted: the full-year rule names the 11 months, the other the months
        // worked. Both sentences take the date, the days and the months as %1, %2 and %3, so one
        // chain of calls fills either.
        QString text = (payout.rule == PayoutRule::fullYearFromElevenMonths ? Text(kPayoutFullYear)
                                                                            : Text(kPayoutByMonths))
                           .arg(DateText(leaving), DaysText(payout.days))
                           .arg(last->serviceMonths);
        // LeaveDays{} stands for zero days: a payout of -2,50 gets the added sentence about days
        // taken in advance, a payout of exactly zero does not.
        if (payout.days < LeaveDays{}) text += Text(kTakenAhead);
        m_payout->setText(text);
    }
    m_payout->setAccessibleDescription(m_payout->text());
}

// Writes the present entries as the single file of the save. On failure it shows the reason and
// returns false, which done takes as the sign to stay open.
bool LeaveBalanceDialog::Save() {
    FileToWrite file;
    file.file = m_folder / kLeaveBalanceFileName;
    file.bytes = LeaveBalanceText(History());
    const std::optional<WriteFailure> failure = SaveFolderFiles(m_folder, {file});
    if (!failure) return true;
    platform::MessageBox(this,
                         Text(kNotSaved)
                             .arg(QString::fromLatin1(kLeaveBalanceFileName),
                                  QString::fromStdU16String(failure->Reason()))
                             .toStdU16String(),
                         platform::MessageIcon::warning);
    return false;
}

// QDialog leads accept and reject here, so the Close button, Esc and the window's own close button
// all save; there is no way of closing that drops the changes. The texts are compared first, so
// Save runs just when they differ: a leave added and then removed again gives the opening text,
// and no file is written.
void LeaveBalanceDialog::done(int result) {
    // Whatever closes the dialog keeps what was entered; a failed save keeps it open.
    if (LeaveBalanceText(History()) != m_opened && !Save()) return;
    QDialog::done(result);
}

void LeaveBalanceDialog::OpenHelp() {
    platform::ShowApplicationHelp(this, QString::fromUtf16(kHelpTopic));
}
