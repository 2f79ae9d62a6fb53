/*
 * Puts the program into a known state for a test and answers whatever would otherwise wait for a
 * user. Message boxes are intercepted before they appear, while modal dialogs and menus really
 * open and are handled from a timer during the action. The recorder and the scratch folder change
 * process-wide state and put it back in their destructors, so they should end in the reverse order
 * of their creation.
 */
#include "widget_test_support.h"
#include "res/control_ids.h"

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/data_exchange.h"
#include "platform/local_services.h"

MessageBoxRecorder::MessageBoxRecorder(std::function<void()> onShow) : m_onShow(std::move(onShow)) {
    m_previous =
        platform::InterceptMessageBoxes([this](const platform::MessageBoxRequest& request) {
            // Stored before the callback runs, so `onShow` already finds this request in Shown().
            m_shown.push_back(request);
            if (m_onShow) m_onShow();
            return platform::kEndOK;
        });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::InterceptMessageBoxes(std::move(m_previous));
}

int ForEachModalDuring(const std::function<void()>& action,
                       const std::function<void(QWidget*)>& check) {
    int opened = 0;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        ++opened;
        // Becomes null if `check` destroys the dialog, which keeps the test below from touching a
        // deleted widget.
        QPointer<QWidget> open = modal;
        if (check) check(modal);
        // Only a dialog the check left open: Esc on one that has ended would change its code.
        if (open && open->isVisible()) QTest::keyClick(open, Qt::Key_Escape);
    });
    watcher.start();
    action();
    watcher.stop();
    return opened;
}

int ForEachMenuDuring(const std::function<void()>& action,
                      const std::function<void(QMenu*)>& handle) {
    int opened = 0;
    QPointer<QMenu> answered;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            // With no menu on the screen the last one is forgotten, so the same QMenu object
            // opened again counts as a new opening.
            answered = nullptr;
            return;
        }
        // `handle` had its turn on an earlier tick and the menu is still open, so it gets Esc now.
        if (menu == answered) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        ++opened;
        answered = menu;
        if (handle) handle(menu);
    });
    watcher.start();
    action();
    watcher.stop();
    return opened;
}

ScratchFolder::ScratchFolder(std::optional<SYSTEMTIME> now) : m_previous(QDir::currentPath()) {
    m_valid = m_dir.isValid() && QDir::setCurrent(m_dir.path());
    if (now) {
        platform::PinLocalClock(now);
        m_clockPinned = true;
    }
}

ScratchFolder::~ScratchFolder() {
    // Unpins only a clock this object pinned; one pinned elsewhere stays as it is.
    if (m_clockPinned) platform::PinLocalClock(std::nullopt);
    // Runs before the members are destroyed, so the process has left the folder by the time
    // QTemporaryDir removes it.
    QDir::setCurrent(m_previous);
}

SettingsData WeekendsOff() {
    SettingsData data;
    for (std::uint32_t weekday = 1; weekday <= 7; ++weekday) {
        // Weekdays count from Sunday as 1 to Saturday as 7, so the two ends of the range are the
        // days off.
        data.weekdays.push_back({weekday, static_cast<std::uint8_t>(weekday == 1 || weekday == 7)});
    }
    return data;
}

std::unique_ptr<ObservedLeaveDlg> OpenMainWindow() {
    auto dlg = std::make_unique<ObservedLeaveDlg>();
    dlg->Create();
    dlg->show();
    dlg->activateWindow();
    if (!QTest::qWaitForWindowActive(dlg.get())) return nullptr;
    // Reads made while the window was opening are dropped, so a test counts only those it causes.
    dlg->reads = 0;
    return dlg;
}

QString Notes(platform::Dialog& mainWindow) {
    return QString::fromStdU16String(
        platform::ControlText(mainWindow.Control(ids::main_window::kEditNotes)));
}

QString Summary(const QString& from, const QString& to, int days) {
    return QStringLiteral("Отпуск с %1 по %2, количество дней: %3\r\n").arg(from, to).arg(days);
}
