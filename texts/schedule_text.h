// The texts a user reads about a department's schedule, made from its typed findings and
// table problems, and the headings of the form T-7 on which it is printed. Russian is the
// source language: every text goes through the translation system, so a translation of the
// program translates them too. Dates are in the user's short date form.
#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "leave/leave_schedule.h"

namespace schedule_text {

// A date as the schedule's sentences write it: in the interface language's short form with
// four-digit years ("02.03.2026" in a Russian interface on any system), and a day beyond the
// calendar in words, as the main window says it.
QString DateText(const DateValue& date);

// Days given in hundredths, to two decimals in the interface's form: "11,67".
QString DaysText(std::int64_t hundredths);

// The column as the user's table heads it: «Дата начала».
QString ColumnName(ScheduleColumn column);

// What is wrong with a row or the table, with the row and the column: "Строка 5, столбец
// «Дата начала»: «31.02.2026» — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ."
QString TableProblemText(const TableProblem& problem);

// Who a finding is about: "Иванов Иван Иванович (ОТК, таб. № 17)", a department's name, or
// empty for a problem of the table.
QString SubjectText(const Schedule& schedule, const ScheduleFinding& finding);
// What the finding says, without who: "запланировано дней: 21, положено: 28 — на 7 меньше."
QString FindingText(const Schedule& schedule, const ScheduleFinding& finding);
// The whole finding in one line: the table's row where there is one, who, and what.
QString FindingLine(const Schedule& schedule, const ScheduleFinding& finding);
// The table's row a finding points at: the part's row, or the person's first; 0 for none.
long FindingRow(const Schedule& schedule, const ScheduleFinding& finding);

// "по 15.06.2026, на работу 16.06.2026": the form's note on a part.
QString PartNoteText(const SchedulePart& part);

// The dates of one file, as DateText and PartNoteText write them, each day spelt once: a
// schedule of thousands of parts names the same few hundred days again and again, and the
// language's date form is looked up once for the file.
class DateTexts {
public:
    DateTexts();
    QString Date(const DateValue& date);
    QString PartNote(const SchedulePart& part);

private:
    QLocale m_locale;
    QString m_picture;
    QHash<std::int64_t, QString> m_days;
};

// The headings of the form T-7 and of the schedule's other sheets, and the words the
// schedule's files share.
struct FormTexts {
    QString formName;  // "Унифицированная форма № Т-7"
    QString formApproval;  // "Утверждена постановлением Госкомстата России ..."
    QString code, okudForm, okudCode, okpo;
    QString organisationCaption;  // "(наименование организации)"
    QString unionOpinion;  // "Мнение выборного профсоюзного органа ... учтено"
    QString documentNumber, documentDate;
    QString approve, head, position, signature, signatureName, approvalDate;
    QString title;  // "ГРАФИК ОТПУСКОВ"
    QString year;   // "на 2026 год"
    // The ten columns' headings in order, and the headings of the two groups over them.
    QStringList columns;
    QString leaveGroup, transferGroup;
    QString hrHead;  // "Руководитель кадровой службы"

    QString scheduleSheet, checkSheet, daysSheet;
    QString checkTitle;  // "Проверка графика отпусков на 2026 год"
    QStringList checkColumns;  // №, row, department, name, number, from, to, finding
    QString noFindings;
    QString daysTitle;
    QStringList daysColumns;  // department, name, number, entitled, planned
    QString awayRow;          // "В отпуске", over a department's count of people away
    QString leaveMark;        // the letter in a day of leave: "О"
    QStringList legend;       // what the shades and marks of the days sheet mean
    QStringList monthNames;   // "январь" ... "декабрь"
};

FormTexts ScheduleFormTexts(int year, const std::optional<std::int32_t>& maxAway);

}  // namespace schedule_text
