// Shared by the widget tests: a main() that runs offscreen in a Russian locale, a recorder
// that takes over the message boxes so that none of them blocks a test, helpers that
// answer modal dialogs and pop-up menus, a scratch folder as the current directory, and
// the main window with what its notes say.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/leave_dlg.h"
#include "platform/accessibility.h"
#include "platform/system_time.h"
#include "platform/message_box.h"
#include "formats/settings_file.h"
#include "platform/local_services.h"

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

// The current directory is a fresh scratch folder while this lives; with a moment given,
// the clock stands at it meanwhile.
class ScratchFolder {
public:
    explicit ScratchFolder(std::optional<SYSTEMTIME> now = std::nullopt);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const { return m_valid; }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_valid = false;
    bool m_clockPinned = false;
};

// Saturday and Sunday off, no holidays.
SettingsData WeekendsOff();

// The main window, counting its reads of the controls: one per recalculation.
class ObservedLeaveDlg : public CLeaveDlg {
public:
    bool ExchangeData(ExchangeDirection direction) override {
        if (direction == ExchangeDirection::read) ++reads;
        return CLeaveDlg::ExchangeData(direction);
    }
    int reads = 0;
};

// The main window, shown and active, with no read counted yet; null if it never became
// active.
std::unique_ptr<ObservedLeaveDlg> OpenMainWindow();

// The whole text of the main window's notes.
QString Notes(platform::Dialog& mainWindow);

// The first line of the notes for a leave from `from` to `to` lasting `days` days.
QString Summary(const QString& from, const QString& to, int days);
// The line of the notes for a leave with a holiday in it.
inline const QString kHolidayNote =
    QStringLiteral("В период отпуска попадает праздничный день.\r\n");

#define LOMARIS_WIDGET_TEST_MAIN(TestClass)                              \
    int main(int argc, char** argv) {                                    \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                     \
        }                                                                \
        QApplication app(argc, argv);                                    \
        platform::InstallAccessibleInterfaces();                         \
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); \
        platform::UseSystemLocalServices();                              \
        TestClass test;                                                  \
        return QTest::qExec(&test, argc, argv);                          \
    }
