// Shared by the widget tests: a main() that runs offscreen in a Russian locale, a recorder
// that takes over the message boxes so that none of them blocks a test, and helpers that
// answer modal dialogs and pop-up menus.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/message_box.h"

class QMenu;

// Records every message box instead of showing it; `onShow` runs at the moment a box would
// appear, to look at the program's state then.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(std::function<void()> onShow = {});
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<platform::MessageBoxRequest>& Shown() const { return m_shown; }

private:
    std::vector<platform::MessageBoxRequest> m_shown;
    std::function<void()> m_onShow;
    platform::MessageBoxHandler m_previous;
};

// Runs `check` on each modal dialog that opens while `action` runs, then closes it with
// Esc unless `check` has ended it; returns how many opened. A dialog left open would stall
// the test, so each is closed.
int ForEachModalDuring(const std::function<void()>& action,
                       const std::function<void(QWidget*)>& check = {});

// Runs `handle` on each pop-up menu that opens while `action` runs (it may choose an item
// or close the menu); a menu it leaves open is closed with Esc. Returns how many opened.
int ForEachMenuDuring(const std::function<void()>& action,
                      const std::function<void(QMenu*)>& handle = {});

#define LOMARIS_WIDGET_TEST_MAIN(TestClass)                              \
    int main(int argc, char** argv) {                                    \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                     \
        }                                                                \
        QApplication app(argc, argv);                                    \
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); \
        TestClass test;                                                  \
        return QTest::qExec(&test, argc, argv);                          \
    }
