#include "app/leave_calendar_window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

#include "app/best_dates_dlg.h"
#include "app/calendar_export.h"
#include "app/leave_balance_dlg.h"
#include "app/leave_calendar_placement.h"
#include "app/leave_calendar_view.h"
#include "platform/application_help.h"
#include "platform/message_box.h"
#include "platform/window_placement.h"

namespace {

constexpr platform::TranslatedText kWindowTitle{
    "CalendarView", QT_TRANSLATE_NOOP("CalendarView", "Календарь отпуска")};
constexpr platform::TranslatedText kLegendTitle{"CalendarView",
                                                QT_TRANSLATE_NOOP("CalendarView", "Обозначения")};
constexpr platform::TranslatedText kExportButton{
    "CalendarView", QT_TRANSLATE_NOOP("CalendarView", "Экспорт в календарь...")};
constexpr platform::TranslatedText kBestDatesButton{
    "CalendarView", QT_TRANSLATE_NOOP("CalendarView", "Лучшие даты...")};
constexpr platform::TranslatedText kBalanceButton{
    "CalendarView", QT_TRANSLATE_NOOP("CalendarView", "Остаток отпуска...")};
constexpr platform::TranslatedText kCloseButton{"CalendarView",
                                                QT_TRANSLATE_NOOP("CalendarView", "Закрыть")};

// The legend asks for room for all of its entries; on a screen too small for them it
// scrolls, down to a single row.
class LegendArea : public QScrollArea {
public:
    explicit LegendArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setBackgroundRole(QPalette::Window);
    }

    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth())
                        : QScrollArea::sizeHint();
    }

    QSize minimumSizeHint() const override {
        const int row = fontMetrics().height() + 8;
        return {verticalScrollBar()->sizeHint().width() + 4 * row,
                row + horizontalScrollBar()->sizeHint().height()};
    }
};

QPushButton* MakeButton(const platform::TranslatedText& text, QWidget* parent) {
    auto* button = new QPushButton(text.ToQString(), parent);
    // Enter presses the button with the focus, as in the program's dialogs; a window
    // that is no dialog has no default button for Enter to go to otherwise.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

CLeaveCalendarWnd::CLeaveCalendarWnd(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(kWindowTitle.ToQString());
    setObjectName(QStringLiteral("LeaveCalendarWindow"));

    m_view = new LeaveCalendarView(this);
    auto* legendBox = new QGroupBox(kLegendTitle.ToQString(), this);
    m_legendBox = legendBox;
    auto* legendLayout = new QVBoxLayout(legendBox);
    legendLayout->setContentsMargins(8, 4, 8, 4);
    m_legend = new LeaveCalendarLegend;
    m_legendArea = new LegendArea(legendBox);
    m_legendArea->setWidget(m_legend);
    legendLayout->addWidget(m_legendArea);

    auto* exportButton = MakeButton(kExportButton, this);
    auto* bestDatesButton = MakeButton(kBestDatesButton, this);
    auto* balanceButton = MakeButton(kBalanceButton, this);
    auto* closeButton = MakeButton(kCloseButton, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addWidget(bestDatesButton);
    buttons->addWidget(balanceButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    // Close-set, so that on a screen 768 px high a month and the whole legend fit below the
    // main window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_view, 1);
    layout->addWidget(legendBox);
    layout->addLayout(buttons);

    connect(m_view, &LeaveCalendarView::FirstDayChosen, this, &CLeaveCalendarWnd::FirstDayChosen);
    connect(m_view, &LeaveCalendarView::LastDayChosen, this, &CLeaveCalendarWnd::LastDayChosen);
    connect(m_view, &LeaveCalendarView::CopyRequested, this, &CLeaveCalendarWnd::CopyLeave);
    connect(m_view, &LeaveCalendarView::ExportRequested, this, &CLeaveCalendarWnd::ExportToCalendar);
    connect(exportButton, &QPushButton::clicked, this, &CLeaveCalendarWnd::ExportToCalendar);
    connect(bestDatesButton, &QPushButton::clicked, this, &CLeaveCalendarWnd::OpenBestDates);
    connect(balanceButton, &QPushButton::clicked, this, &CLeaveCalendarWnd::OpenLeaveBalance);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &CLeaveCalendarWnd::CopyLeave);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this,
            &CLeaveCalendarWnd::OpenHelp);
    // The toolkit turns only the context-menu key into a menu request on this system.
    connect(new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this), &QShortcut::activated, this,
            &CLeaveCalendarWnd::OpenMenuOfFocus);

    setTabOrder(m_view, exportButton);
    setTabOrder(exportButton, bestDatesButton);
    setTabOrder(bestDatesButton, balanceButton);
    setTabOrder(balanceButton, closeButton);
    m_view->setFocus();

    // Once the window manager has framed the window, the frame too is kept on the screen.
    new platform::ScreenPlacement(this, false);
}

void CLeaveCalendarWnd::ShowLeave(const ShownLeave& leave) {
    m_view->ShowLeave(leave);
    const bool production = leave.calendar.UsesProductionCalendar();
    m_legend->SetProductionCalendarShown(production);
    // The window grows or shrinks with the months of the leave, up to twelve and up to the
    // screen; beyond that the view scrolls.
    if (m_view->MonthCount() == m_shownMonths && production == m_shownProductionCalendar) return;
    m_shownMonths = m_view->MonthCount();
    m_shownProductionCalendar = production;
    if (isVisible()) FitToLeave();
}

void CLeaveCalendarWnd::SetLegendColumns(int columns) {
    m_legend->SetColumns(columns);
    // The scroll area does not pass its widget's new size on: the layouts around it learn
    // it here, before the window asks them for its size.
    m_legendArea->updateGeometry();
    m_legendBox->updateGeometry();
    layout()->invalidate();
}

void CLeaveCalendarWnd::ArrangeLegend() {
    const QRect area = platform::WorkArea(this);
    const QMargins frame = platform::ExpectedFrameMargins(this);
    // Two columns when they make the window no wider than its months do.
    SetLegendColumns(2);
    if (sizeHint().width() <= m_view->sizeHint().width() + 2 * layout()->contentsMargins().left())
        return;
    SetLegendColumns(1);
    if (area.isEmpty() || sizeHint().height() + frame.top() + frame.bottom() <= area.height())
        return;
    // One column would make the window taller than the screen: two if they fit across it.
    SetLegendColumns(2);
    if (sizeHint().width() + frame.left() + frame.right() > area.width()) SetLegendColumns(1);
}

QSize CLeaveCalendarWnd::PreferredSize() const {
    QSize size = sizeHint();
    const QRect area = platform::WorkArea(this);
    if (area.isEmpty()) return size;
    // Narrower than its months ask, the view puts fewer of them to a row and needs more
    // rows.
    const QSize room = area.size().shrunkBy(platform::ExpectedFrameMargins(this));
    if (size.width() > room.width()) {
        const int viewWidth = m_view->sizeHint().width() - (size.width() - room.width());
        size.rheight() += m_view->HeightForWidth(viewWidth) - m_view->sizeHint().height();
        size.setWidth(room.width());
    }
    return size;
}

void CLeaveCalendarWnd::FitToLeave() {
    ArrangeLegend();
    const QMargins frame = platform::ExpectedFrameMargins(this);
    const QRect area = platform::WorkArea(this);
    resize(area.isEmpty() ? sizeHint()
                          : platform::SizeInside(PreferredSize(), frame, area, minimumSizeHint()));
    if (!isVisible()) return;
    platform::KeepOnScreen(this, frame);
    // A long leave grows the view over the main window where there is no room beside it;
    // whenever the view covers the main window's controls, it goes beside it again if it
    // fits there whole.
    const QRect covered = frameGeometry();
    const std::vector<QRect> controls = OwnerControls();
    if (std::none_of(controls.begin(), controls.end(),
                     [&](const QRect& control) { return covered.intersects(control); })) {
        return;
    }
    PlaceBesideOwner(/*wholeOnly=*/true);
}

std::vector<QRect> CLeaveCalendarWnd::OwnerControls() const {
    // Its controls and their labels; a group box's frame only gathers them.
    std::vector<QRect> controls;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) return controls;
    for (QWidget* child : owner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() && !qobject_cast<QGroupBox*>(child))
            controls.emplace_back(child->mapToGlobal(QPoint(0, 0)), child->size());
    }
    return controls;
}

void CLeaveCalendarWnd::Open() {
    if (!isVisible()) {
        FitToLeave();
        PlaceBesideOwner();
        // Opened again, the view starts on its days, not on the button used last time.
        m_view->setFocus(Qt::OtherFocusReason);
        show();
    }
    raise();
    activateWindow();
}

void CLeaveCalendarWnd::PlaceBesideOwner(bool wholeOnly) {
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) return;
    const QRect area = platform::WorkArea(owner);
    if (area.isEmpty()) return;
    const QMargins frame = platform::ExpectedFrameMargins(this);
    const QRect ownerFrame = owner->frameGeometry();
    const BesidePlacement place =
        PlaceBeside(area, ownerFrame, OwnerControls(), size().grownBy(frame),
                    minimumSizeHint().expandedTo(minimumSize()).grownBy(frame));
    if (wholeOnly && (place.window.width() < size().grownBy(frame).width() ||
                      place.window.height() < size().grownBy(frame).height() ||
                      place.owner.topLeft() != ownerFrame.topLeft())) {
        return;
    }
    if (place.owner.topLeft() != ownerFrame.topLeft()) owner->move(place.owner.topLeft());
    setGeometry(QRect(place.window.topLeft() + QPoint(frame.left(), frame.top()),
                      place.window.size().shrunkBy(frame)));
}

void CLeaveCalendarWnd::OpenHelp() {
    platform::ShowApplicationHelp(this, QString::fromUtf16(kHelpTopic));
}

void CLeaveCalendarWnd::OpenMenuOfFocus() {
    QWidget* target = focusWidget();
    if (!target || target->window() != this) target = m_view;
    const QPoint at = target->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &request);
}

void CLeaveCalendarWnd::ExportToCalendar() {
    ExportLeaveCalendar(this, m_view->Leave());
}

void CLeaveCalendarWnd::CopyLeave() {
    QApplication::clipboard()->setText(LeaveClipboardText(m_view->Leave()));
}

void CLeaveCalendarWnd::OpenLeaveBalance() {
    const ShownLeave& leave = m_view->Leave();
    LeaveBalanceDialog dialog({.calendar = leave.calendar,
                               .includeDaysOff = leave.includeDaysOff,
                               .leaveFirstDay = ToQDate(leave.Values().dateFrom).value_or(QDate()),
                               .leaveDays = leave.Values().days,
                               .folder = {}},
                              this);
    dialog.exec();
}

void CLeaveCalendarWnd::OpenBestDates() {
    const ShownLeave& leave = m_view->Leave();
    // The duration as the window counts it, under the leave's own counting mode.
    const std::int32_t days = leave.Values().days;
    const int year = ToQDate(leave.Values().dateFrom).value_or(QDate::currentDate()).year();
    BestDatesDialog dialog({.calendar = leave.calendar,
                            .includeDaysOff = leave.includeDaysOff,
                            .days = days,
                            .periodFirst = QDate(year, 1, 1),
                            .periodLast = QDate(year, 12, 31),
                            .parts = m_bestDatesParts},
                           this);
    dialog.exec();
    m_bestDatesParts = dialog.PartsText();
    if (const auto& chosen = dialog.Chosen()) emit LeaveChosen(chosen->firstDay, chosen->days);
}
