#include "app/calendar_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/message_box.h"
#include "platform/window_placement.h"
#include "texts/leave_notes_text.h"

namespace {

// The texts a user reads: CalendarExport::tr("...").
struct CalendarExport {
    Q_DECLARE_TR_FUNCTIONS(CalendarExport)
};
constexpr platform::TranslatedText kExportCaption{
    "CalendarExport", QT_TRANSLATE_NOOP("CalendarExport", "Экспорт в календарь")};
constexpr platform::TranslatedText kCalendarFileFilter{
    "CalendarExport", QT_TRANSLATE_NOOP("CalendarExport", "Календарь iCalendar (*.ics)")};
constexpr platform::TranslatedText kNotADateText{
    "CalendarExport",
    QT_TRANSLATE_NOOP(
        "CalendarExport",
        "Отпуск нельзя сохранить в файл календаря: его даты лежат вне календаря программы "
        "(с 01.01.0100 по 31.12.9999).")};
constexpr platform::TranslatedText kPastTheLastDateText{
    "CalendarExport",
    QT_TRANSLATE_NOOP(
        "CalendarExport",
        "Отпуск нельзя сохранить в файл календаря: он должен закончиться не позже 30.12.9999. "
        "Событие в файле календаря заканчивается на следующий день после отпуска, а даты "
        "позже 31.12.9999 файл календаря не хранит.")};
constexpr platform::TranslatedText kSaveFailedText{
    "CalendarExport",
    QT_TRANSLATE_NOOP("CalendarExport", "Не удалось сохранить отпуск в файл календаря %1: %2.")};
constexpr platform::TranslatedText kOldFileKeptText{
    "CalendarExport", QT_TRANSLATE_NOOP("CalendarExport", "Прежний файл не изменён.")};

constexpr char kSummary[] = QT_TRANSLATE_NOOP("CalendarExport", "Отпуск");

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
    const LeaveValues& values = leave.Values();
    const auto from = ToQDate(values.dateFrom);
    if (!from || *from < kFirstEventDay) return kNotADateText.ToQString();
    // A last day beyond the calendar has no calendar parts.
    const auto to = ToQDate(values.dateTo);
    if (!to && values.dateTo.Status() == DateStatus::valid && values.dateFrom < values.dateTo) {
        return kPastTheLastDateText.ToQString();
    }
    if (!to || *to < *from) return kNotADateText.ToQString();
    if (*to > kLastEventDay) return kPastTheLastDateText.ToQString();
    return std::nullopt;
}

std::optional<std::string> LeaveICalendar(const ShownLeave& leave) {
    if (CalendarExportRefusal(leave)) return std::nullopt;
    AllDayEvent event;
    event.first = *ToQDate(leave.Values().dateFrom);
    event.last = *ToQDate(leave.Values().dateTo);
    // The same leave is the same event: a calendar that imports it again replaces it.
    event.uid = "leave-" + ICalendarDateText(event.first) + "-" + ICalendarDateText(event.last) +
                "@lomaris";
    event.summary = CalendarExport::tr(kSummary);
    event.description = PlainLines(LeaveNotesText(leave.result));
    return AllDayEventCalendar(event);
}

QString OfferedCalendarFileName(const ShownLeave& leave) {
    const auto from = ToQDate(leave.Values().dateFrom);
    return CalendarExport::tr("отпуск-%1.ics")
        .arg(from ? from->toString(QStringLiteral("yyyy-MM-dd")) : CalendarExport::tr("календарь"));
}

std::optional<QString> SaveLeaveCalendar(const ShownLeave& leave, const QString& path) {
    if (const auto refusal = CalendarExportRefusal(leave)) return refusal;
    const std::optional<std::string> text = LeaveICalendar(leave);
    if (!text) return kNotADateText.ToQString();
    if (const auto failure = WriteCalendarFile(path.toStdU16String(), *text)) {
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
    QFileDialog dialog(parent, kExportCaption.ToQString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kCalendarFileFilter.ToQString());
    dialog.setDefaultSuffix(QStringLiteral("ics"));  // "отпуск" becomes "отпуск.ics"
    dialog.selectFile(QDir(folder).filePath(OfferedCalendarFileName(leave)));
    platform::PlaceLikeOwnDialogs(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();

    const bool replacing = QFileInfo(path).isFile();
    if (const auto failure = SaveLeaveCalendar(leave, path)) {
        QString text = kSaveFailedText.ToQString().arg(QDir::toNativeSeparators(path), *failure);
        if (replacing) text += QLatin1Char('\n') + kOldFileKeptText.ToQString();
        platform::MessageBox(parent, text.toStdU16String(), platform::MessageIcon::warning);
    }
}

QString LeaveClipboardText(const ShownLeave& leave) {
    // The copy is the program's own text: a date beyond the calendar is said in Russian,
    // in the summary line too, where the window keeps the platform's words for it.
    std::u16string notes = LeaveSummaryInWords(leave.Values());
    for (const LeaveNote& note : leave.result.notes) notes += LeaveNoteText(note, leave.result);
    QString text = PlainLines(notes) + QLatin1Char('\n');
    text += CalendarExport::tr("Последний рабочий день: ") +
            ShownDateText(leave.Values().lastWorkDay) + QLatin1Char('\n');
    text += CalendarExport::tr("Первый рабочий день: ") +
            ShownDateText(leave.Values().firstWorkDay) + QLatin1Char('\n');
    return text;
}
