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
    return QCoreApplication::translate("ScheduleText", "«%1»").arg(QString::fromStdString(text));
}

// A run of days: one date, or "13.07.2026–17.07.2026".
QString Run(const DateValue& first, const DateValue& last) {
    if (first == last) return Date(first);
    return QCoreApplication::translate("ScheduleText", "%1–%2").arg(Date(first), Date(last));
}

// The first few of a list, then how many more: "А, Б, В и ещё 4".
QString Listed(const QStringList& items, qsizetype shown) {
    if (items.size() <= shown) return items.join(QCoreApplication::translate("ScheduleText", ", "));
    return QCoreApplication::translate("ScheduleText", "%1 и ещё %2")
        .arg(items.mid(0, shown).join(QCoreApplication::translate("ScheduleText", ", ")))
        .arg(items.size() - shown);
}

QString PeopleText(const Schedule& schedule, const std::vector<std::size_t>& people) {
    QStringList names;
    for (const std::size_t person : people)
        names << QString::fromStdString(schedule.people[person].name);
    return Listed(names, kNamesShown);
}

QString RowPrefix(long row, ScheduleColumn column) {
    if (row == 0) return {};
    if (column == ScheduleColumn::none)
        return QCoreApplication::translate("ScheduleText", "Строка %1: ").arg(row);
    return QCoreApplication::translate("ScheduleText", "Строка %1, столбец %2: ")
        .arg(row)
        .arg(ColumnName(column));
}

QString ReadFailureText(const TableProblem& problem) {
    switch (problem.readFailure) {
        case TableReadFailure::missing:
            return QCoreApplication::translate("ScheduleText", "файл не найден");
        case TableReadFailure::folder:
            return QCoreApplication::translate("ScheduleText", "под этим именем папка, а не файл");
        case TableReadFailure::notRegular:
            return QCoreApplication::translate(
                "ScheduleText", "под этим именем не обычный файл, а канал, устройство или сокет");
        case TableReadFailure::denied:
            return QCoreApplication::translate("ScheduleText", "нет прав на чтение");
        case TableReadFailure::failed: break;
    }
    if (problem.systemError == 0)
        return QCoreApplication::translate("ScheduleText", "система сообщила об ошибке");
    return QCoreApplication::translate("ScheduleText", "система сообщила об ошибке «%1»")
        .arg(platform::SystemErrorText(problem.systemError));
}

QString PartText(const Schedule& schedule, std::size_t part) {
    return QCoreApplication::translate("ScheduleText", "часть с %1")
        .arg(Date(schedule.parts[part].firstDay));
}

}  // namespace

QString ColumnName(ScheduleColumn column) {
    if (column == ScheduleColumn::none) return {};
    return QCoreApplication::translate("ScheduleText", "«%1»")
        .arg(Tr(kColumnNames[static_cast<std::size_t>(column)]));
}

QString TableProblemText(const TableProblem& p) {
    const QString at = RowPrefix(p.row, p.column);
    switch (p.kind) {
        case TableProblemKind::notText:
            return QCoreApplication::translate(
                "ScheduleText",
                "Таблица — не текст CSV: в ней есть нулевые байты (возможно, она сохранена как "
                "«Текст Юникода»). Сохраните её как CSV в UTF-8 или в Windows-1251.");
        case TableProblemKind::cannotRead:
            return QCoreApplication::translate("ScheduleText", "Не удалось прочитать таблицу: %1.")
                .arg(ReadFailureText(p));
        case TableProblemKind::empty:
            return QCoreApplication::translate(
                       "ScheduleText",
                       "Таблица пуста: нужна строка заголовка со столбцами %1, %2, %3, %4, %5, %6 "
                       "(и, если нужно, %7).")
                .arg(ColumnName(ScheduleColumn::department), ColumnName(ScheduleColumn::position),
                     ColumnName(ScheduleColumn::person),
                     ColumnName(ScheduleColumn::personnelNumber),
                     ColumnName(ScheduleColumn::firstDay), ColumnName(ScheduleColumn::days),
                     ColumnName(ScheduleColumn::entitledDays));
        case TableProblemKind::missingColumn:
            return QCoreApplication::translate("ScheduleText",
                                               "Строка %1: в заголовке нет столбца %2.")
                .arg(p.row)
                .arg(ColumnName(p.column));
        case TableProblemKind::duplicateColumn:
            return QCoreApplication::translate(
                       "ScheduleText",
                       "Строка %1: столбец %2 назван в заголовке дважды (второй раз — %3).")
                .arg(p.row)
                .arg(ColumnName(p.column), Quoted(p.text));
        case TableProblemKind::fieldCount:
            return at + QCoreApplication::translate("ScheduleText",
                                                    "полей в строке: %1, а в заголовке: %2.")
                            .arg(p.count)
                            .arg(p.limit);
        case TableProblemKind::unclosedQuote:
            if (p.count == 0)
                return at + QCoreApplication::translate(
                                "ScheduleText", "кавычка открыта и не закрыта до конца таблицы.");
            return at +
                   QCoreApplication::translate(
                       "ScheduleText",
                       "кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, "
                       "вошедших в эту строку и потерянных: %1.")
                       .arg(p.count);
        case TableProblemKind::brokenQuote:
            return at + QCoreApplication::translate("ScheduleText",
                                                    "после закрывающей кавычки поля идёт текст.");
        case TableProblemKind::rowTooLong:
            return at + QCoreApplication::translate("ScheduleText",
                                                    "строка длиннее %1 байт и не прочитана.")
                            .arg(p.limit);
        case TableProblemKind::emptyField:
            return at + QCoreApplication::translate("ScheduleText", "пусто.");
        case TableProblemKind::notADate:
            return at + QCoreApplication::translate("ScheduleText",
                                                    "%1 — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.")
                            .arg(Quoted(p.text));
        case TableProblemKind::notANumber:
            return at + QCoreApplication::translate("ScheduleText", "%1 — не целое число.")
                            .arg(Quoted(p.text));
        case TableProblemKind::outOfRange:
            return at + QCoreApplication::translate("ScheduleText",
                                                    "%1 — число вне пределов от %2 до %3.")
                            .arg(Quoted(p.text))
                            .arg(p.count)
                            .arg(p.limit);
        case TableProblemKind::fieldTooLong:
            return at + QCoreApplication::translate("ScheduleText", "текст длиннее %1 знаков.")
                            .arg(p.limit);
        case TableProblemKind::tooManyRows:
            return at + QCoreApplication::translate(
                            "ScheduleText",
                            "в таблице больше %1 строк; эта и следующие строки не прочитаны.")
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
            where << QCoreApplication::translate("ScheduleText", "таб. № %1")
                         .arg(QString::fromStdString(person.personnelNumber));
        }
        const QString name = QString::fromStdString(person.name);
        if (where.isEmpty()) return name;
        return QCoreApplication::translate("ScheduleText", "%1 (%2)")
            .arg(name, where.join(QCoreApplication::translate("ScheduleText", ", ")));
    }
    if (finding.department != kNoIndex) {
        const std::string& name = schedule.departments[finding.department].name;
        return name.empty() ? QCoreApplication::translate("ScheduleText", "Без подразделения")
                            : QString::fromStdString(name);
    }
    return {};
}

QString FindingText(const Schedule& schedule, const ScheduleFinding& f) {
    switch (f.kind) {
        case ScheduleFindingKind::unreadableRow: return TableProblemText(f.problem);
        case ScheduleFindingKind::fewerDaysThanEntitled:
            return QCoreApplication::translate(
                       "ScheduleText", "запланировано дней: %1, положено: %2 — на %3 меньше.")
                .arg(f.count)
                .arg(f.limit)
                .arg(f.limit - f.count);
        case ScheduleFindingKind::moreDaysThanEntitled:
            return QCoreApplication::translate(
                       "ScheduleText", "запланировано дней: %1, положено: %2 — на %3 больше.")
                .arg(f.count)
                .arg(f.limit)
                .arg(f.count - f.limit);
        case ScheduleFindingKind::noLongPart:
            return QCoreApplication::translate(
                       "ScheduleText",
                       "ни одна часть отпуска не длится %1 календарных дней или больше (самая "
                       "длинная: %2); "
                       "хотя бы одна часть должна быть не короче %1 дней (ст. 125 ТК РФ).")
                .arg(f.limit)
                .arg(f.count);
        case ScheduleFindingKind::partsOverlap:
            return QCoreApplication::translate("ScheduleText",
                                               "%1 пересекается с частью с %2 (общие дни: %3).")
                .arg(PartText(schedule, f.part), Date(schedule.parts[f.otherPart].firstDay),
                     Run(f.from, f.to));
        case ScheduleFindingKind::partsTouch:
            return QCoreApplication::translate(
                       "ScheduleText",
                       "%1 начинается сразу после части с %2, которая заканчивается %3, без "
                       "рабочего дня "
                       "между ними: это один отпуск.")
                .arg(PartText(schedule, f.part), Date(schedule.parts[f.otherPart].firstDay),
                     Date(f.from));
        case ScheduleFindingKind::startsOutsideYear:
            return QCoreApplication::translate("ScheduleText", "%1 начинается не в %2 году.")
                .arg(PartText(schedule, f.part))
                .arg(schedule.year);
        case ScheduleFindingKind::runsPastYearEnd:
            return QCoreApplication::translate("ScheduleText",
                                               "%1 заканчивается %2, уже после %3 года.")
                .arg(PartText(schedule, f.part), Date(f.to))
                .arg(schedule.year);
        case ScheduleFindingKind::startsOnDayOff:
            return QCoreApplication::translate("ScheduleText",
                                               "%1 начинается в выходной или праздничный день; "
                                               "ближайший рабочий день — %2.")
                .arg(PartText(schedule, f.part), Date(f.to));
        case ScheduleFindingKind::tooManyAway:
            return QCoreApplication::translate(
                       "ScheduleText", "%1 в отпуске одновременно: до %2, допустимо: %3 (%4).")
                .arg(Run(f.from, f.to))
                .arg(f.count)
                .arg(f.limit)
                .arg(PeopleText(schedule, f.people));
        case ScheduleFindingKind::busiestDays: {
            QStringList runs;
            for (const DayRun& run : f.runs) runs << Run(run.first, run.last);
            return QCoreApplication::translate(
                       "ScheduleText",
                       "больше всего сотрудников в отпуске одновременно: %1 — %2 (%3).")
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
    if (finding.part != kNoIndex)
        line = QCoreApplication::translate("ScheduleText", "Строка %1: ")
                   .arg(schedule.parts[finding.part].row);
    return line + QCoreApplication::translate("ScheduleText", "%1: %2")
                      .arg(SubjectText(schedule, finding), FindingText(schedule, finding));
}

QString PartNoteText(const SchedulePart& part) {
    return QCoreApplication::translate("ScheduleText", "по %1, на работу %2")
        .arg(Date(part.lastDay), Date(part.firstWorkDay));
}

FormTexts ScheduleFormTexts(int year, const std::optional<std::int32_t>& maxAway) {
    FormTexts t;
    t.formName = QCoreApplication::translate("ScheduleText", "Унифицированная форма № Т-7");
    t.formApproval = QCoreApplication::translate(
        "ScheduleText", "Утверждена постановлением Госкомстата России от 05.01.2004 № 1");
    t.code = QCoreApplication::translate("ScheduleText", "Код");
    t.okudForm = QCoreApplication::translate("ScheduleText", "Форма по ОКУД");
    t.okudCode = QCoreApplication::translate("ScheduleText", "0301020");
    t.okpo = QCoreApplication::translate("ScheduleText", "по ОКПО");
    t.organisationCaption =
        QCoreApplication::translate("ScheduleText", "(наименование организации)");
    t.unionOpinion = QCoreApplication::translate(
        "ScheduleText",
        "Мнение выборного профсоюзного органа от «___» __________ 20__ г. № ____ учтено");
    t.documentNumber = QCoreApplication::translate("ScheduleText", "Номер документа");
    t.documentDate = QCoreApplication::translate("ScheduleText", "Дата составления");
    t.approve = QCoreApplication::translate("ScheduleText", "УТВЕРЖДАЮ");
    t.head = QCoreApplication::translate("ScheduleText", "Руководитель");
    t.position = QCoreApplication::translate("ScheduleText", "(должность)");
    t.signature = QCoreApplication::translate("ScheduleText", "(личная подпись)");
    t.signatureName = QCoreApplication::translate("ScheduleText", "(расшифровка подписи)");
    t.approvalDate = QCoreApplication::translate("ScheduleText", "«___» __________ 20__ г.");
    t.title = QCoreApplication::translate("ScheduleText", "ГРАФИК ОТПУСКОВ");
    t.year = QCoreApplication::translate("ScheduleText", "на %1 год").arg(year);
    t.columns = QStringList{
        QCoreApplication::translate("ScheduleText", "Структурное подразделение"),
        QCoreApplication::translate("ScheduleText",
                                    "Должность (специальность, профессия) по штатному расписанию"),
        QCoreApplication::translate("ScheduleText", "Фамилия, имя, отчество"),
        QCoreApplication::translate("ScheduleText", "Табельный номер"),
        QCoreApplication::translate("ScheduleText", "количество календарных дней"),
        QCoreApplication::translate("ScheduleText", "дата запланированная"),
        QCoreApplication::translate("ScheduleText", "дата фактическая"),
        QCoreApplication::translate("ScheduleText", "основание (документ)"),
        QCoreApplication::translate("ScheduleText", "дата предполагаемого отпуска"),
        QCoreApplication::translate("ScheduleText", "Примечание")};
    t.leaveGroup = QCoreApplication::translate("ScheduleText", "ОТПУСК");
    t.transferGroup = QCoreApplication::translate("ScheduleText", "ПЕРЕНЕСЕНИЕ ОТПУСКА");
    t.hrHead = QCoreApplication::translate("ScheduleText", "Руководитель кадровой службы");

    t.scheduleSheet = QCoreApplication::translate("ScheduleText", "График отпусков");
    t.checkSheet = QCoreApplication::translate("ScheduleText", "Проверка");
    t.daysSheet = QCoreApplication::translate("ScheduleText", "По дням");
    t.checkTitle =
        QCoreApplication::translate("ScheduleText", "Проверка графика отпусков на %1 год")
            .arg(year);
    t.checkColumns = QStringList{QCoreApplication::translate("ScheduleText", "№"),
                                 QCoreApplication::translate("ScheduleText", "Строка таблицы"),
                                 QCoreApplication::translate("ScheduleText", "Подразделение"),
                                 QCoreApplication::translate("ScheduleText", "ФИО"),
                                 QCoreApplication::translate("ScheduleText", "Табельный номер"),
                                 QCoreApplication::translate("ScheduleText", "С"),
                                 QCoreApplication::translate("ScheduleText", "По"),
                                 QCoreApplication::translate("ScheduleText", "Замечание")};
    t.noFindings = QCoreApplication::translate("ScheduleText", "Замечаний нет.");
    t.daysTitle =
        maxAway
            ? QCoreApplication::translate(
                  "ScheduleText", "Отпуска по дням %1 года; допустимо в отпуске одновременно: %2")
                  .arg(year)
                  .arg(*maxAway)
            : QCoreApplication::translate("ScheduleText", "Отпуска по дням %1 года").arg(year);
    t.daysColumns = QStringList{QCoreApplication::translate("ScheduleText", "Подразделение"),
                                QCoreApplication::translate("ScheduleText", "ФИО"),
                                QCoreApplication::translate("ScheduleText", "Табельный номер"),
                                QCoreApplication::translate("ScheduleText", "Положено дней"),
                                QCoreApplication::translate("ScheduleText", "Запланировано дней")};
    t.awayRow = QCoreApplication::translate("ScheduleText", "В отпуске");
    t.leaveMark = QCoreApplication::translate("ScheduleText", "О");
    t.legend = QStringList{
        QCoreApplication::translate("ScheduleText",
                                    "О — день отпуска (светлый — не входит в число дней отпуска)"),
        QCoreApplication::translate(
            "ScheduleText",
            "серый — выходной; красный заголовок — праздник; оранжевый — перенесённый выходной; "
            "зелёный — рабочий выходной"),
        QCoreApplication::translate(
            "ScheduleText",
            "красным в строке «В отпуске» — рабочие дни, когда в отпуске больше допустимого")};
    for (const char* month : kMonthNames) t.monthNames << Tr(month);
    return t;
}

}  // namespace schedule_text
