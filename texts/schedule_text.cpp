#include "texts/schedule_text.h"

#include <QCoreApplication>

#include "platform/file_sync.h"

namespace schedule_text {
namespace {

constexpr char kContext[] = "ScheduleText";

QString Tr(const char* source) {
    return QCoreApplication::translate(kContext, source);
}

// The longest lists a finding spells out; the rest is counted.
constexpr qsizetype kNamesShown = 10;
constexpr qsizetype kRunsShown = 6;

const char* const kColumnNames[] = {
    QT_TRANSLATE_NOOP("ScheduleText", "Структурное подразделение"),
    QT_TRANSLATE_NOOP("ScheduleText", "Должность"),
    QT_TRANSLATE_NOOP("ScheduleText", "ФИО"),
    QT_TRANSLATE_NOOP("ScheduleText", "Табельный номер"),
    QT_TRANSLATE_NOOP("ScheduleText", "Дата начала"),
    QT_TRANSLATE_NOOP("ScheduleText", "Количество дней"),
    QT_TRANSLATE_NOOP("ScheduleText", "Положено дней"),
};

const char* const kMonthNames[] = {
    QT_TRANSLATE_NOOP("ScheduleText", "январь"),   QT_TRANSLATE_NOOP("ScheduleText", "февраль"),
    QT_TRANSLATE_NOOP("ScheduleText", "март"),     QT_TRANSLATE_NOOP("ScheduleText", "апрель"),
    QT_TRANSLATE_NOOP("ScheduleText", "май"),      QT_TRANSLATE_NOOP("ScheduleText", "июнь"),
    QT_TRANSLATE_NOOP("ScheduleText", "июль"),     QT_TRANSLATE_NOOP("ScheduleText", "август"),
    QT_TRANSLATE_NOOP("ScheduleText", "сентябрь"), QT_TRANSLATE_NOOP("ScheduleText", "октябрь"),
    QT_TRANSLATE_NOOP("ScheduleText", "ноябрь"),   QT_TRANSLATE_NOOP("ScheduleText", "декабрь"),
};

QString Date(const DateValue& date) {
    return QString::fromStdU16String(date.ToText());
}

QString Quoted(const std::string& text) {
    return Tr("«%1»").arg(QString::fromStdString(text));
}

// A run of days: one date, or "13.07.2026–17.07.2026".
QString Run(const DateValue& first, const DateValue& last) {
    if (first == last) return Date(first);
    return Tr("%1–%2").arg(Date(first), Date(last));
}

// The first few of a list, then how many more: "А, Б, В и ещё 4".
QString Listed(const QStringList& items, qsizetype shown) {
    if (items.size() <= shown) return items.join(Tr(", "));
    return Tr("%1 и ещё %2").arg(items.mid(0, shown).join(Tr(", "))).arg(items.size() - shown);
}

QString PeopleText(const Schedule& schedule, const std::vector<std::size_t>& people) {
    QStringList names;
    for (const std::size_t person : people)
        names << QString::fromStdString(schedule.people[person].name);
    return Listed(names, kNamesShown);
}

QString RowPrefix(long row, ScheduleColumn column) {
    if (row == 0) return {};
    if (column == ScheduleColumn::none) return Tr("Строка %1: ").arg(row);
    return Tr("Строка %1, столбец %2: ").arg(row).arg(ColumnName(column));
}

QString ReadFailureText(const TableProblem& problem) {
    switch (problem.readFailure) {
        case TableReadFailure::missing: return Tr("файл не найден");
        case TableReadFailure::folder: return Tr("под этим именем папка, а не файл");
        case TableReadFailure::notRegular:
            return Tr("под этим именем не обычный файл, а канал, устройство или сокет");
        case TableReadFailure::denied: return Tr("нет прав на чтение");
        case TableReadFailure::failed: break;
    }
    if (problem.systemError == 0) return Tr("система сообщила об ошибке");
    return Tr("система сообщила об ошибке «%1»")
        .arg(platform::SystemErrorText(problem.systemError));
}

QString PartText(const Schedule& schedule, std::size_t part) {
    return Tr("часть с %1").arg(Date(schedule.parts[part].firstDay));
}

}  // namespace

QString ColumnName(ScheduleColumn column) {
    if (column == ScheduleColumn::none) return {};
    return Tr("«%1»").arg(Tr(kColumnNames[static_cast<std::size_t>(column)]));
}

QString TableProblemText(const TableProblem& p) {
    const QString at = RowPrefix(p.row, p.column);
    switch (p.kind) {
        case TableProblemKind::notText:
            return Tr(
                "Таблица — не текст CSV: в ней есть нулевые байты (возможно, она сохранена как "
                "«Текст Юникода»). Сохраните её как CSV в UTF-8 или в Windows-1251.");
        case TableProblemKind::cannotRead:
            return Tr("Не удалось прочитать таблицу: %1.").arg(ReadFailureText(p));
        case TableProblemKind::empty:
            return Tr("Таблица пуста: нужна строка заголовка со столбцами %1, %2, %3, %4, %5, %6 "
                      "(и, если нужно, %7).")
                .arg(ColumnName(ScheduleColumn::department), ColumnName(ScheduleColumn::position),
                     ColumnName(ScheduleColumn::person),
                     ColumnName(ScheduleColumn::personnelNumber),
                     ColumnName(ScheduleColumn::firstDay), ColumnName(ScheduleColumn::days),
                     ColumnName(ScheduleColumn::entitledDays));
        case TableProblemKind::missingColumn:
            return Tr("Строка %1: в заголовке нет столбца %2.")
                .arg(p.row)
                .arg(ColumnName(p.column));
        case TableProblemKind::duplicateColumn:
            return Tr("Строка %1: столбец %2 назван в заголовке дважды (второй раз — %3).")
                .arg(p.row)
                .arg(ColumnName(p.column), Quoted(p.text));
        case TableProblemKind::fieldCount:
            return at + Tr("полей в строке: %1, а в заголовке: %2.").arg(p.count).arg(p.limit);
        case TableProblemKind::unclosedQuote:
            if (p.count == 0) return at + Tr("кавычка открыта и не закрыта до конца таблицы.");
            return at +
                   Tr("кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, "
                      "вошедших в эту строку и потерянных: %1.")
                       .arg(p.count);
        case TableProblemKind::brokenQuote:
            return at + Tr("после закрывающей кавычки поля идёт текст.");
        case TableProblemKind::rowTooLong:
            return at + Tr("строка длиннее %1 байт и не прочитана.").arg(p.limit);
        case TableProblemKind::emptyField: return at + Tr("пусто.");
        case TableProblemKind::notADate:
            return at + Tr("%1 — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.").arg(Quoted(p.text));
        case TableProblemKind::notANumber:
            return at + Tr("%1 — не целое число.").arg(Quoted(p.text));
        case TableProblemKind::outOfRange:
            return at + Tr("%1 — число вне пределов от %2 до %3.")
                            .arg(Quoted(p.text))
                            .arg(p.count)
                            .arg(p.limit);
        case TableProblemKind::fieldTooLong:
            return at + Tr("текст длиннее %1 знаков.").arg(p.limit);
        case TableProblemKind::tooManyRows:
            return at + Tr("в таблице больше %1 строк; эта и следующие строки не прочитаны.")
                            .arg(p.limit);
    }
    return {};
}

QString SubjectText(const Schedule& schedule, const ScheduleFinding& finding) {
    if (finding.person != kNoIndex) {
        const SchedulePerson& person = schedule.people[finding.person];
        QStringList where;
        const std::string& department = schedule.departments[person.department].name;
        if (!department.empty()) where << QString::fromStdString(department);
        if (!person.personnelNumber.empty()) {
            where << Tr("таб. № %1").arg(QString::fromStdString(person.personnelNumber));
        }
        const QString name = QString::fromStdString(person.name);
        if (where.isEmpty()) return name;
        return Tr("%1 (%2)").arg(name, where.join(Tr(", ")));
    }
    if (finding.department != kNoIndex) {
        const std::string& name = schedule.departments[finding.department].name;
        return name.empty() ? Tr("Без подразделения") : QString::fromStdString(name);
    }
    return {};
}

QString FindingText(const Schedule& schedule, const ScheduleFinding& f) {
    switch (f.kind) {
        case ScheduleFindingKind::unreadableRow: return TableProblemText(f.problem);
        case ScheduleFindingKind::fewerDaysThanEntitled:
            return Tr("запланировано дней: %1, положено: %2 — на %3 меньше.")
                .arg(f.count)
                .arg(f.limit)
                .arg(f.limit - f.count);
        case ScheduleFindingKind::moreDaysThanEntitled:
            return Tr("запланировано дней: %1, положено: %2 — на %3 больше.")
                .arg(f.count)
                .arg(f.limit)
                .arg(f.count - f.limit);
        case ScheduleFindingKind::noLongPart:
            return Tr("ни одна часть отпуска не длится %1 календарных дней или больше (самая "
                      "длинная: %2); "
                      "хотя бы одна часть должна быть не короче %1 дней (ст. 125 ТК РФ).")
                .arg(f.limit)
                .arg(f.count);
        case ScheduleFindingKind::partsOverlap:
            return Tr("%1 пересекается с частью с %2 (общие дни: %3).")
                .arg(PartText(schedule, f.part), Date(schedule.parts[f.otherPart].firstDay),
                     Run(f.from, f.to));
        case ScheduleFindingKind::partsTouch:
            return Tr("%1 начинается сразу после части с %2, которая заканчивается %3, без "
                      "рабочего дня "
                      "между ними: это один отпуск.")
                .arg(PartText(schedule, f.part), Date(schedule.parts[f.otherPart].firstDay),
                     Date(f.from));
        case ScheduleFindingKind::startsOutsideYear:
            return Tr("%1 начинается не в %2 году.")
                .arg(PartText(schedule, f.part))
                .arg(schedule.year);
        case ScheduleFindingKind::runsPastYearEnd:
            return Tr("%1 заканчивается %2, уже после %3 года.")
                .arg(PartText(schedule, f.part), Date(f.to))
                .arg(schedule.year);
        case ScheduleFindingKind::startsOnDayOff:
            return Tr("%1 начинается в выходной или праздничный день; ближайший рабочий день — %2.")
                .arg(PartText(schedule, f.part), Date(f.to));
        case ScheduleFindingKind::tooManyAway:
            return Tr("%1 в отпуске одновременно: до %2, допустимо: %3 (%4).")
                .arg(Run(f.from, f.to))
                .arg(f.count)
                .arg(f.limit)
                .arg(PeopleText(schedule, f.people));
        case ScheduleFindingKind::busiestDays: {
            QStringList runs;
            for (const DayRun& run : f.runs) runs << Run(run.first, run.last);
            return Tr("больше всего сотрудников в отпуске одновременно: %1 — %2 (%3).")
                .arg(f.count)
                .arg(Listed(runs, kRunsShown), PeopleText(schedule, f.people));
        }
    }
    return {};
}

long FindingRow(const Schedule& schedule, const ScheduleFinding& finding) {
    if (finding.kind == ScheduleFindingKind::unreadableRow) return finding.problem.row;
    if (finding.part != kNoIndex) return schedule.parts[finding.part].row;
    if (finding.person != kNoIndex) {
        long first = 0;
        for (const std::size_t part : schedule.people[finding.person].parts) {
            const long row = schedule.parts[part].row;
            if (first == 0 || row < first) first = row;
        }
        return first;
    }
    return 0;
}

QString FindingLine(const Schedule& schedule, const ScheduleFinding& finding) {
    if (finding.kind == ScheduleFindingKind::unreadableRow)
        return TableProblemText(finding.problem);
    QString line;
    if (finding.part != kNoIndex) line = Tr("Строка %1: ").arg(schedule.parts[finding.part].row);
    return line + Tr("%1: %2").arg(SubjectText(schedule, finding), FindingText(schedule, finding));
}

QString PartNoteText(const SchedulePart& part) {
    return Tr("по %1, на работу %2").arg(Date(part.lastDay), Date(part.firstWorkDay));
}

FormTexts ScheduleFormTexts(int year, const std::optional<std::int32_t>& maxAway) {
    FormTexts t;
    t.formName = Tr("Унифицированная форма № Т-7");
    t.formApproval = Tr("Утверждена постановлением Госкомстата России от 05.01.2004 № 1");
    t.code = Tr("Код");
    t.okudForm = Tr("Форма по ОКУД");
    t.okudCode = Tr("0301020");
    t.okpo = Tr("по ОКПО");
    t.organisationCaption = Tr("(наименование организации)");
    t.unionOpinion =
        Tr("Мнение выборного профсоюзного органа от «___» __________ 20__ г. № ____ учтено");
    t.documentNumber = Tr("Номер документа");
    t.documentDate = Tr("Дата составления");
    t.approve = Tr("УТВЕРЖДАЮ");
    t.head = Tr("Руководитель");
    t.position = Tr("(должность)");
    t.signature = Tr("(личная подпись)");
    t.signatureName = Tr("(расшифровка подписи)");
    t.approvalDate = Tr("«___» __________ 20__ г.");
    t.title = Tr("ГРАФИК ОТПУСКОВ");
    t.year = Tr("на %1 год").arg(year);
    t.columns = QStringList{Tr("Структурное подразделение"),
                            Tr("Должность (специальность, профессия) по штатному расписанию"),
                            Tr("Фамилия, имя, отчество"),
                            Tr("Табельный номер"),
                            Tr("количество календарных дней"),
                            Tr("дата запланированная"),
                            Tr("дата фактическая"),
                            Tr("основание (документ)"),
                            Tr("дата предполагаемого отпуска"),
                            Tr("Примечание")};
    t.leaveGroup = Tr("ОТПУСК");
    t.transferGroup = Tr("ПЕРЕНЕСЕНИЕ ОТПУСКА");
    t.hrHead = Tr("Руководитель кадровой службы");

    t.scheduleSheet = Tr("График отпусков");
    t.checkSheet = Tr("Проверка");
    t.daysSheet = Tr("По дням");
    t.checkTitle = Tr("Проверка графика отпусков на %1 год").arg(year);
    t.checkColumns = QStringList{Tr("№"),   Tr("Строка таблицы"),  Tr("Подразделение"),
                                 Tr("ФИО"), Tr("Табельный номер"), Tr("С"),
                                 Tr("По"),  Tr("Замечание")};
    t.noFindings = Tr("Замечаний нет.");
    t.daysTitle = maxAway ? Tr("Отпуска по дням %1 года; допустимо в отпуске одновременно: %2")
                                .arg(year)
                                .arg(*maxAway)
                          : Tr("Отпуска по дням %1 года").arg(year);
    t.daysColumns = QStringList{Tr("Подразделение"), Tr("ФИО"), Tr("Табельный номер"),
                                Tr("Положено дней"), Tr("Запланировано дней")};
    t.awayRow = Tr("В отпуске");
    t.leaveMark = Tr("О");
    t.legend = QStringList{
        Tr("О — день отпуска (светлый — не входит в число дней отпуска)"),
        Tr("серый — выходной; красный заголовок — праздник; оранжевый — перенесённый выходной; "
           "зелёный — рабочий выходной"),
        Tr("красным в строке «В отпуске» — рабочие дни, когда в отпуске больше допустимого")};
    for (const char* month : kMonthNames) t.monthNames << Tr(month);
    return t;
}

}  // namespace schedule_text
