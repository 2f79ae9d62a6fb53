#include "app/leave_calendar_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>

#include "app/calendar_export.h"
#include "app/leave_calendar_view.h"
#include "platform/message_box.h"

CLeaveCalendarWnd::CLeaveCalendarWnd(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QStringLiteral("Календарь отпуска"));
    setObjectName(QStringLiteral("LeaveCalendarWindow"));

    m_view = new LeaveCalendarView(this);
    auto* legendBox = new QGroupBox(QStringLiteral("Обозначения"), this);
    auto* legendLayout = new QVBoxLayout(legendBox);
    legendLayout->addWidget(MakeLeaveCalendarLegend(legendBox));

    auto* exportButton = new QPushButton(QStringLiteral("Экспорт в календарь..."), this);
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(legendBox);
    layout->addLayout(buttons);

    connect(m_view, &LeaveCalendarView::FirstDayChosen, this, &CLeaveCalendarWnd::FirstDayChosen);
    connect(m_view, &LeaveCalendarView::LastDayChosen, this, &CLeaveCalendarWnd::LastDayChosen);
    connect(m_view, &LeaveCalendarView::CopyRequested, this, &CLeaveCalendarWnd::CopyLeave);
    connect(m_view, &LeaveCalendarView::ExportRequested, this, &CLeaveCalendarWnd::ExportToCalendar);
    connect(exportButton, &QPushButton::clicked, this, &CLeaveCalendarWnd::ExportToCalendar);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            &CLeaveCalendarWnd::CopyLeave);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);

    setTabOrder(m_view, exportButton);
    setTabOrder(exportButton, closeButton);
    m_view->setFocus();
}

void CLeaveCalendarWnd::ShowLeave(const ShownLeave& leave) {
    m_view->ShowLeave(leave);
    FitMonths();
}

void CLeaveCalendarWnd::FitMonths() {
    // The window grows or shrinks with the months of the leave, up to twelve; beyond that
    // the view scrolls.
    if (m_view->MonthCount() == m_shownMonths) return;
    m_shownMonths = m_view->MonthCount();
    if (!isVisible()) return;
    FitOnScreen();
}

void CLeaveCalendarWnd::FitOnScreen() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    resize(sizeHint().boundedTo(area.size()));
    // A window that has grown keeps inside the screen.
    QPoint at = pos();
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    move(at);
}

void CLeaveCalendarWnd::Open() {
    if (!m_placed) {
        if (const QScreen* screen = this->screen())
            resize(sizeHint().boundedTo(screen->availableSize()));
        PlaceBesideOwner();
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void CLeaveCalendarWnd::PlaceBesideOwner() {
    // To the right of the main window when there is room, else to its left, so that the
    // pickers and the view are both in sight.
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner ? owner->screen() : this->screen();
    if (!owner || !screen) return;
    const QRect area = screen->availableGeometry();
    const QRect ownerFrame = owner->frameGeometry();
    QPoint at(ownerFrame.right() + 8, ownerFrame.top());
    if (at.x() + width() > area.right()) at.setX(ownerFrame.left() - 8 - width());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    move(at);
}

void CLeaveCalendarWnd::ExportToCalendar() {
    ExportLeaveCalendar(this, m_view->Leave());
}

void CLeaveCalendarWnd::CopyLeave() {
    QApplication::clipboard()->setText(LeaveClipboardText(m_view->Leave()));
}
