#include "app/calendar_export.h"

#include <libical/ical.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <memory>

#include "platform/message_box.h"
#include "formats/safe_write.h"
#include "platform/window_placement.h"

namespace {

// The texts a user reads.
constexpr char16_t kExportCaption[] = u"Экспорт в календарь";
constexpr char16_t kCalendarFileFilter[] = u"Календарь iCalendar (*.ics)";
constexpr char16_t kNotADateText[] =
    u"Отпуск нельзя сохранить в файл календаря: его даты лежат вне календаря программы "
    u"(с 01.01.0100 по 31.12.9999).";
constexpr char16_t kPastTheLastDateText[] =
    u"Отпуск нельзя сохранить в файл календаря: он должен закончиться не позже 30.12.9999. "
    u"Событие в файле календаря заканчивается на следующий день после отпуска, а даты "
    u"позже 31.12.9999 файл календаря не хранит.";
constexpr char16_t kSaveFailedText[] = u"Не удалось сохранить отпуск в файл календаря %1: %2.";
constexpr char16_t kOldFileKeptText[] = u"Прежний файл не изменён.";

constexpr char kSummary[] = "Отпуск";

// The calendar's first day, and the last day a leave may have: its event ends on the day
// after, which must still be a date of the file.
const QDate kFirstDay(100, 1, 1);
const QDate kLastDay(9999, 12, 30);

// libical's own structures, freed whatever way the writing ends.
struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// "20250609": a date as calendar files write it.
QByteArray DateText(QDate day) {
    return QByteArray::number(day.year()).rightJustified(4, '0') +
           QByteArray::number(day.month()).rightJustified(2, '0') +
           QByteArray::number(day.day()).rightJustified(2, '0');
}

// An all-day DTSTART or DTEND. The value is written as text and handed to libical to
// read, as libical 3.0 turns any date it is given after 31 December 3000 into
// "00000000T000000" but keeps a date it reads.
icalproperty* AllDay(const char* name, QDate day) {
    const QByteArray text = QByteArray(name) + ";VALUE=DATE:" + DateText(day);
    return icalproperty_new_from_string(text.constData());
}

// Notes end each line with CR LF; calendar descriptions and the clipboard take plain line
// breaks, and no break after the last line.
QString PlainLines(const std::u16string& text) {
    QString plain = QString::fromStdU16String(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (plain.endsWith(QLatin1Char('\n'))) plain.chop(1);
    return plain;
}

}  // namespace

std::optional<QString> CalendarExportRefusal(const ShownLeave& leave) {
    const auto from = ToQDate(leave.from);
    if (!from || *from < kFirstDay) return QString::fromUtf16(kNotADateText);
    // A last day beyond the calendar has no calendar parts.
    const auto to = ToQDate(leave.to);
    if (!to && leave.to.Status() == DateStatus::valid && leave.from < leave.to) {
        return QString::fromUtf16(kPastTheLastDateText);
    }
    if (!to || *to < *from) return QString::fromUtf16(kNotADateText);
    if (*to > kLastDay) return QString::fromUtf16(kPastTheLastDateText);
    return std::nullopt;
}

std::optional<std::string> LeaveICalendar(const ShownLeave& leave) {
    if (CalendarExportRefusal(leave)) return std::nullopt;
    const QDate from = *ToQDate(leave.from);
    const QDate to = *ToQDate(leave.to);

    Component calendar(icalcomponent_vanew(
        ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
        icalproperty_new_prodid("-//Lomaris//Lomaris 1.0//RU"),
        icalproperty_new_calscale("GREGORIAN"), static_cast<void*>(nullptr)));
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_component(calendar.get(), event);

    // The same leave is the same event: a calendar that imports it again replaces it.
    const QByteArray uid = "leave-" + DateText(from) + "-" + DateText(to) + "@lomaris";
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(
        event, icalproperty_new_dtstamp(
                   icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
    icalproperty* start = AllDay("DTSTART", from);
    icalproperty* end = AllDay("DTEND", to.addDays(1));
    if (!start || !end) {
        if (start) icalproperty_free(start);
        if (end) icalproperty_free(end);
        return std::nullopt;
    }
    icalcomponent_add_property(event, start);
    icalcomponent_add_property(event, end);
    icalcomponent_add_property(event, icalproperty_new_summary(kSummary));
    const QByteArray description = PlainLines(leave.notes).toUtf8();
    if (!description.isEmpty())
        icalcomponent_add_property(event, icalproperty_new_description(description.constData()));
    // Time away: busy for anyone who looks for a free slot in the calendar.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_OPAQUE));

    char* text = icalcomponent_as_ical_string_r(calendar.get());
    if (!text) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}

QString OfferedCalendarFileName(const ShownLeave& leave) {
    const auto from = ToQDate(leave.from);
    return QStringLiteral("отпуск-%1.ics")
        .arg(from ? from->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("календарь"));
}

std::optional<QString> SaveLeaveCalendar(const ShownLeave& leave, const QString& path) {
    if (const auto refusal = CalendarExportRefusal(leave)) return refusal;
    const std::optional<std::string> text = LeaveICalendar(leave);
    if (!text) return QString::fromUtf16(kNotADateText);
    FileToWrite file;
    file.file = path.toStdU16String();
    file.bytes = QByteArray::fromStdString(*text);
    if (const auto failure = WriteFileSafely(file)) {
        return QString::fromStdU16String(failure->Reason());
    }
    return std::nullopt;
}

void ExportLeaveCalendar(QWidget* parent, const ShownLeave& leave) {
    // Refused before the user picks a file, as no file could hold it.
    if (const auto refusal = CalendarExportRefusal(leave)) {
        platform::MessageBox(parent, refusal->toStdU16String(), platform::MessageIcon::warning);
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();

    // The toolkit's own dialog, as for the production calendar's import: centred over its
    // owner and inside the screen like the program's dialogs, and within the keyboard's and
    // the tests' reach.
    QFileDialog dialog(parent, QString::fromUtf16(kExportCaption));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf16(kCalendarFileFilter));
    dialog.setDefaultSuffix(QStringLiteral("ics"));  // "отпуск" becomes "отпуск.ics"
    dialog.selectFile(QDir(folder).filePath(OfferedCalendarFileName(leave)));
    platform::PlaceLikeOwnDialogs(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();

    const bool replacing = QFileInfo(path).isFile();
    if (const auto failure = SaveLeaveCalendar(leave, path)) {
        QString text = QString::fromUtf16(kSaveFailedText).arg(QDir::toNativeSeparators(path), *failure);
        if (replacing) text += QLatin1Char('\n') + QString::fromUtf16(kOldFileKeptText);
        platform::MessageBox(parent, text.toStdU16String(), platform::MessageIcon::warning);
    }
}

QString LeaveClipboardText(const ShownLeave& leave) {
    // The copy is the program's own text: a date beyond the calendar is said in Russian,
    // in the notes too, where the window keeps the platform's words for it.
    QString text = PlainLines(leave.notes);
    text.replace(QString::fromUtf16(kInvalidDateText),
                 QString::fromUtf16(kDateOutsideCalendarText));
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QStringLiteral("Последний рабочий день: ") + ShownDateText(leave.lastWorkDay) +
            QLatin1Char('\n');
    text += QStringLiteral("Первый рабочий день: ") + ShownDateText(leave.firstWorkDay) +
            QLatin1Char('\n');
    return text;
}
