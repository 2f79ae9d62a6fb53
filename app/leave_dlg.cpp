#include "app/leave_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "app/about_dlg.h"
#include "app/calendar_export.h"
#include "app/context_help.h"
#include "app/exchange_values.h"
#include "app/help_topics.h"
#include "app/leave_calendar_window.h"
#include "app/shown_errors.h"
#include "platform/data_exchange.h"
#include "platform/date_time_picker.h"
#include "platform/event_dispatch.h"
#include "platform/message_box.h"
#include "platform/multi_line_edit.h"
#include "platform/popup_menu.h"
#include "platform/resources.h"
#include "res/resources.h"
#include "app/options_dlg.h"
#include "formats/settings_file.h"

namespace {

enum ControlId : int {
    kPickFrom = 1000,
    kPickTo = 1001,
    kEditDays = 1002,
    kPickLastWorkDay = 1003,
    kPickFirstWorkDay = 1004,
    kButtonSettings = 1008,
    kButtonAbout = 1020,
    kButtonFixDays = 1021,
    kEditNotes = 1024,
    kButtonCalendar = 1025,
};

constexpr int kMainDialog = 102;
constexpr int kApplicationIcon = 128;
constexpr int kPinIcon = 132;
constexpr int kAboutItemText = 101;
constexpr int kWhatsThisMenu = 4;
constexpr int kWhatsThisCommand = 32771;

}  // namespace

CLeaveDlg::CLeaveDlg()
    : platform::Dialog(res::Dialog(kMainDialog)),
      m_hIcon(platform::LoadIconResource(kApplicationIcon)) {
    RegisterShownErrors();

    OnDateTimeChanged(kPickFrom, [this](const SYSTEMTIME& time) { OnDateFromChange(time); });
    OnDateTimeChanged(kPickTo, [this](const SYSTEMTIME& time) { OnDateToChange(time); });
    OnTextChanged(kEditDays, [this] { OnDaysChange(platform::ControlText(Control(kEditDays))); });
    OnDateTimeChanged(kPickLastWorkDay,
                      [this](const SYSTEMTIME& time) { OnLastWorkDayChange(time); });
    OnDateTimeChanged(kPickFirstWorkDay,
                      [this](const SYSTEMTIME& time) { OnFirstWorkDayChange(time); });
    OnClicked(kButtonSettings, [this] { OnSettings(); });
    OnClicked(kButtonAbout, [this] { OnAbout(); });
    OnClicked(kButtonCalendar, [this] { OnCalendar(); });
    // The duration box takes Ctrl+C for its own selection before the window sees it.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            [this] { platform::Dispatch([this] { OnCopy(); }); });
    for (const int picker : {kPickFrom, kPickTo, kPickLastWorkDay, kPickFirstWorkDay}) {
        if (QWidget* control = Control(picker)) control->installEventFilter(this);
    }
    // The pin (1021) has no handler: its state reaches m_bFixDays with the next read.
}

CLeaveDlg::~CLeaveDlg() = default;

bool CLeaveDlg::ExchangeData(ExchangeDirection direction) {
    platform::DataExchange dx(*this, direction);
    dx.Bind(kPickFrom, m_pickFrom);
    ExchangeDate(dx, kPickTo, m_dateTo);
    ExchangeDate(dx, kPickFrom, m_dateFrom);
    if (!ExchangeWholeNumber(dx, kEditDays, m_nDays)) return false;
    ExchangeDate(dx, kPickLastWorkDay, m_lastWorkDay);
    ExchangeDate(dx, kPickFirstWorkDay, m_firstWorkDay);
    dx.Bind(kEditDays, m_editDays);
    dx.Check(kButtonFixDays, m_bFixDays);
    dx.Bind(kButtonFixDays, m_btnFixDays);
    dx.Text(kEditNotes, m_strNotes);
    dx.Bind(kEditNotes, m_editNotes);
    // The calendar view follows every result the window shows.
    if (direction == ExchangeDirection::show && m_calendarWnd) m_calendarWnd->ShowLeave(Shown());
    return true;
}

bool CLeaveDlg::OnOpen() {
    platform::Dialog::OnOpen();

    if (const QIcon pin = platform::LoadIconResource(kPinIcon); !pin.isNull() && m_btnFixDays) {
        m_btnFixDays->setIcon(pin);
    }

    if (QMenu* menu = SystemMenu()) {
        if (const std::u16string_view text = res::String(kAboutItemText); !text.empty()) {
            menu->addSeparator();
            menu->addAction(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())),
                            this, [this] { OnSysCommand(kAboutCommand); });
        }
    }

    setWindowIcon(m_hIcon);

    // A damaged settings file ends the opening here (the event dispatch shows why): the
    // window then shows the values of construction until the user's first change.
    ReadListedHolidays();
    LoadSettings();
    Recalculate(m_nLastEdited);
    return true;
}

void CLeaveDlg::ShowWarning(std::u16string_view text) {
    platform::MessageBox(text, platform::MessageIcon::warning);
}

bool CLeaveDlg::OnHelpInfo(const platform::HelpInfo& info) {
    // Static texts and the group box have no number; they explain nothing.
    if (info.contextType != platform::HelpContextType::window || info.controlId <= 0) return true;
    if (QWidget* control = Control(info.controlId)) ShowHelpPopup(info.contextId, control);
    return true;
}

void CLeaveDlg::OnContextMenu(QWidget* window, QPoint point) {
    const int id = platform::ControlNumber(window);
    const HelpTopicPair* pair = HelpTopicTable;
    while (pair->controlId != 0 && pair->controlId != static_cast<std::uint32_t>(id)) ++pair;
    if (pair->controlId == 0 || pair->topicId == kNoHelpTopic) return;
    const platform::MenuTemplate& menu = res::Menu(kWhatsThisMenu);
    if (platform::TrackPopupMenu(menu.popups[0], point, this) == kWhatsThisCommand) {
        ShowHelpPopup(pair->topicId, window);
    }
}

void CLeaveDlg::OnSysCommand(unsigned id) {
    // Every other command is the window manager's own business.
    if ((id & 0xFFF0u) == kAboutCommand) OnAbout();
}

void CLeaveDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CLeaveDlg::OnCalendar() {
    if (!m_calendarWnd) {
        m_calendarWnd = new CLeaveCalendarWnd(this);
        connect(m_calendarWnd, &CLeaveCalendarWnd::FirstDayChosen, this,
                [this](QDate day) { SetPickerDate(kPickFrom, day); });
        connect(m_calendarWnd, &CLeaveCalendarWnd::LastDayChosen, this,
                [this](QDate day) { SetPickerDate(kPickTo, day); });
        m_calendarWnd->ShowLeave(Shown());
    }
    m_calendarWnd->Open();
}

void CLeaveDlg::SetPickerDate(int id, QDate day) {
    if (auto* picker = ControlAs<platform::DateTimePicker>(id))
        picker->SetSystemTime(platform::ToSystemTime(day.startOfDay()));
}

void CLeaveDlg::ReadListedHolidays() {
    // Whatever is wrong with the file, LoadSettings reports it; what could be read counts.
    SettingsData data;
    try {
        ReadSettingsFile(data);
    } catch (const SettingsFileError&) {
    }
    m_listedHolidays.clear();
    for (const HolidayEntry& holiday : data.holidays)
        m_listedHolidays.emplace_back(holiday.date.wMonth, holiday.date.wDay);
}

ShownLeave CLeaveDlg::Shown() const {
    ShownLeave shown = ShownLeave::Of(*this);
    for (const auto& [month, day] : m_listedHolidays) shown.ListHoliday(month, day);
    return shown;
}

void CLeaveDlg::OnCopy() {
    // The notes box is read-only but still an edit box: Ctrl+C there copies its selection.
    if (m_editNotes && m_editNotes->hasFocus()) {
        m_editNotes->copy();
        return;
    }
    QApplication::clipboard()->setText(LeaveClipboardText(Shown()));
}

bool CLeaveDlg::eventFilter(QObject* watched, QEvent* event) {
    // A date picker is no edit box: it lets Ctrl+C through to the window instead of
    // copying the part of the date it has selected.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->ignore();
        return true;
    }
    return platform::Dialog::eventFilter(watched, event);
}

void CLeaveDlg::OnSettings() {
    COptionsDlg options;
    // A save that failed half-way and could not put every file back leaves them changed
    // even when the dialog is then cancelled: the window follows the files, never its memory.
    if (options.DoModal() != platform::kIdOK && !options.FilesChanged()) return;
    // The dialog has rewritten the file: the calendar follows it, and the leave is worked
    // out again the way the user last drove it.
    ReadListedHolidays();
    LoadSettings();
    Recalculate(m_nLastEdited);
}
