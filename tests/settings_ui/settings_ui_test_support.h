// Shared by the settings dialog tests: modal dialogs driven as a person would, days
// clicked in the month calendar, a scratch folder as the current directory, and a pinned
// clock.
#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "leave/system_time.h"

class QWidget;

namespace platform {
class ListView;
class MonthCalendar;
}  // namespace platform

// Runs `action`; each modal dialog that opens meanwhile is handed to `handle` once it is on
// the screen. One that `handle` leaves open is closed with Esc, so that nothing stalls the
// test. Returns how many opened.
int WhileModal(const std::function<void()>& action,
               const std::function<void(QWidget*)>& handle = {});

// A click on the day: the calendar first pages to its month, as its arrows would.
void ClickDay(platform::MonthCalendar* calendar, QDate day);

// A click on the row's text: selects and focuses it.
void ClickRow(platform::ListView* list, int row);
// A click on the row's check box.
void ClickCheckBox(platform::ListView* list, int row);

SYSTEMTIME Moment(int year, int month, int day, int hour = 0, int minute = 0);

// The current directory is a fresh scratch folder while this lives, and the clock stands
// at the given moment.
class ScratchFolder {
public:
    explicit ScratchFolder(const SYSTEMTIME& now);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsValid() const { return m_valid; }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_valid = false;
};
