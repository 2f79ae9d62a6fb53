#include "widget_test_support.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

MessageBoxRecorder::MessageBoxRecorder(std::function<void()> onShow) : m_onShow(std::move(onShow)) {
    m_previous =
        platform::InterceptMessageBoxes([this](const platform::MessageBoxRequest& request) {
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
            answered = nullptr;
            return;
        }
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
