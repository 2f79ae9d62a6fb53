/*
 * Puts a leave schedule, its findings and the problems met in its table into words in the
 * interface language, together with the fixed captions of the printed form and its sheets.
 * FindingText picks the Text overload for the finding's type, SubjectText names the person or
 * department concerned, and FindingLine joins the two. Texts go through ScheduleText::tr, and
 * dates end in DateIn, which also covers dates beyond the calendar. Findings refer to people,
 * parts and departments by index, so they must be worded with the schedule they were made from.
 * The functions keep no state between calls; DateTexts alone remembers the dates it has formatted.
 */
#include "texts/schedule_text.h"

#include <QCoreApplication>

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <type_traits>
#include <variant>

#include "platform/file_sync.h"
#include "platform/local_services.h"
#include "texts/leave_notes_text.h"

namespace schedule_text {
namespace {

// The context of the schedule's texts in the translation files.
struct ScheduleText {
    // Gives the struct a static tr() whose context is the name written here. The QT_TRANSLATE_NOOP
    // entries below must carry the same context, or their lookup at run time would miss and leave
    // the Russian source text.
    Q_DECLARE_TR_FUNCTIONS(ScheduleText)
};

// The longest lists a finding spells out; the rest is counted.
constexpr qsizetype kNamesShown = 10;
// Applies to runs of days in BusiestDays: with eight runs the text shows six and then "и ещё 2".
constexpr qsizetype kRunsShown = 6;

// Indexed by the numeric value of ScheduleColumn, so the order here must follow that enumeration,
// and a new column needs its name at the matching place. The strings are only marked for
// translation; ColumnName looks them up at each call, when a translator can already be installed.
const char* const kColumnNames[] = {
    QT_TRANSLATE_NOOP("ScheduleText", "Структурное подразделение"),
    QT_TRANSLATE_NOOP("ScheduleText", "Должность"),
    QT_TRANSLATE_NOOP("ScheduleText", "ФИО"),
    QT_TRANSLATE_NOOP("ScheduleText", "Табельный номер"),
    QT_TRANSLATE_NOOP("ScheduleText", "Дата начала"),
    QT_TRANSLATE_NOOP("ScheduleText", "Количество дней"),
    QT_TRANSLATE_NOOP("ScheduleText", "Положено дней"),
    QT_TRANSLATE_NOOP("ScheduleText", "Дата приёма"),
    QT_TRANSLATE_NOOP("ScheduleText", "Дней в год"),
    QT_TRANSLATE_NOOP("ScheduleText", "Остаток дней"),
};

// January to December: ScheduleFormTexts appends the translations in this order, so a month's
// place in the list is its number less one.
const char* const kMonthNames[] = {
    QT_TRANSLATE_NOOP("ScheduleText", "январь"),   QT_TRANSLATE_NOOP("ScheduleText", "февраль"),
    QT_TRANSLATE_NOOP("ScheduleText", "март"),     QT_TRANSLATE_NOOP("ScheduleText", "апрель"),
    QT_TRANSLATE_NOOP("ScheduleText", "май"),      QT_TRANSLATE_NOOP("ScheduleText", "июнь"),
    QT_TRANSLATE_NOOP("ScheduleText", "июль"),     QT_TRANSLATE_NOOP("ScheduleText", "август"),
    QT_TRANSLATE_NOOP("ScheduleText", "сентябрь"), QT_TRANSLATE_NOOP("ScheduleText", "октябрь"),
    QT_TRANSLATE_NOOP("ScheduleText", "ноябрь"),   QT_TRANSLATE_NOOP("ScheduleText", "декабрь"),
};

// Short name for the free function, used by the Text overloads. It works out the locale and
// picture anew for each date, which suits a sentence with a few dates; DateTexts serves long runs
// of them.
QString Date(const DateValue& date) {
    return DateText(date);
}

// The bytes are read as UTF-8, which is what fromStdString expects.
QString Quoted(const std::string& text) {
    return ScheduleText::tr("«%1»").arg(QString::fromStdString(text));
}

// A run of days: one date, or "13.07.2026–17.07.2026".
QString Run(const DateValue& first, const DateValue& last) {
    // A run of one day is written as a single date, without the dash.
    if (first == last) return Date(first);
    return ScheduleText::tr("%1–%2").arg(Date(first), Date(last));
}

// The first few of a list of `total`, then how many more: "А, Б, В и ещё 4".
QString ListedOf(const QStringList& first, qsizetype total) {
    // `first` may be just the front of a longer list, so the caller gives the real length in
    // `total`. With 10 names and a total of 12 the text ends in "и ещё 2"; with a total of 10 the
    // names stand alone.
    if (total <= first.size()) return first.join(ScheduleText::tr(", "));
    return ScheduleText::tr("%1 и ещё %2")
        .arg(first.join(ScheduleText::tr(", ")))
        .arg(total - first.size());
}

// Cuts the list to its first `shown` items but passes on the uncut size, from which ListedOf
// counts the rest. A list that already fits goes through whole.
QString Listed(const QStringList& items, qsizetype shown) {
    return ListedOf(items.size() <= shown ? items : items.mid(0, shown), items.size());
}

// Only the names shown are made texts: a department over its limit names its people in
// every finding, and in a large one all but a few are only counted.
QString PeopleText(const Schedule& schedule, const std::vector<std::size_t>& people) {
    // Signed like kNamesShown, because std::min needs both arguments of one type.
    const auto total = static_cast<qsizetype>(people.size());
    QStringList names;
    for (qsizetype i = 0; i < std::min(total, kNamesShown); ++i)
        names << QString::fromStdString(schedule.people[people[static_cast<std::size_t>(i)]].name);
    // The full total goes along with the few names made: for 25 people, ten names and "и ещё 15".
    return ListedOf(names, total);
}

// The opening of a table problem's message. Row 0 stands for no row and gives an empty prefix, and
// a problem with no column names the row alone. The prefix ends in a colon and a space, so the
// message after it goes on in lower case.
QString RowPrefix(long row, ScheduleColumn column) {
    if (row == 0) return {};
    if (column == ScheduleColumn::none) return ScheduleText::tr("Строка %1: ").arg(row);
    return ScheduleText::tr("Строка %1, столбец %2: ").arg(row).arg(ColumnName(column));
}

// Gives the reason as a phrase that TableProblemText sets after "Не удалось прочитать таблицу:",
// hence no capital and no full stop.
QString ReadFailureText(const TableProblem& problem) {
    switch (problem.readFailure) {
        case TableReadFailure::missing: return ScheduleText::tr("файл не найден");
        case TableReadFailure::folder: return ScheduleText::tr("под этим именем папка, а не файл");
        case TableReadFailure::notRegular:
            return ScheduleText::tr(
                "под этим именем не обычный файл, а канал, устройство или сокет");
        case TableReadFailure::denied: return ScheduleText::tr("нет прав на чтение");
        // Leaves the switch for the general wording below, which depends on whether a system error
        // code was kept.
        case TableReadFailure::failed: break;
    }
    // Zero means no code was recorded, so there is no system message to quote.
    if (problem.systemError == 0) return ScheduleText::tr("система сообщила об ошибке");
    return ScheduleText::tr("система сообщила об ошибке «%1»")
        .arg(platform::SystemErrorText(problem.systemError));
}

// A part is named by its first day, as the reader knows it from the table. `part` must be a valid
// index into schedule.parts; it is not checked here.
QString PartText(const Schedule& schedule, std::size_t part) {
    return ScheduleText::tr("часть с %1").arg(Date(schedule.parts[part].firstDay));
}

}  // namespace

namespace {

// The interface language's short date form with four-digit years.
QString NoteText(const QString& lastDay, const QString& backToWork) {
    // Takes dates already made into text, so that PartNoteText and DateTexts::PartNote share one
    // wording whichever way they format their dates.
    return ScheduleText::tr("по %1, на работу %2").arg(lastDay, backToWork);
}

// The one place where a date becomes text, shared by DateText and DateTexts so that both give the
// same result for the same locale and picture.
QString DateIn(const QLocale& locale, const QString& picture, const DateValue& date) {
    const auto day = date.Calendar();
    // A date beyond the calendar has no year, month and day to give to QDate, so fixed words take
    // its place.
    if (!day) return kDateOutsideCalendarText.ToQString();
    return locale.toString(QDate(day->year, day->month, day->day), picture);
}

}  // namespace

// Asks for the interface locale at each call, so a change of language shows in the next text.
QString DateText(const DateValue& date) {
    const QLocale locale = platform::InterfaceLocale();
    return DateIn(locale, platform::ShortDatePicture(locale), date);
}

// The locale and picture are fixed here for the object's life; after a change of language a new
// object is needed. m_picture is made from m_locale, so m_locale must stay declared before it in
// the class, since members are initialised in order of declaration.
DateTexts::DateTexts()
    : m_locale(platform::InterfaceLocale()), m_picture(platform::ShortDatePicture(m_locale)) {}

// Keeps the text of each day it has formatted, keyed by day number, so a date that recurs in many
// rows is formatted once. A call may add to m_days, so one object must not be used from several
// threads at once without a lock.
QString DateTexts::Date(const DateValue& date) {
    std::int64_t day = 0;
    // Without a day number there is no key, so the text is made directly and not kept.
    if (!date.DayNumber(day)) return DateIn(m_locale, m_picture, date);
    const auto found = m_days.constFind(day);
    if (found != m_days.constEnd()) return *found;
    // insert returns an iterator to the new entry, which saves a second lookup; the caller
    // receives a copy of the text.
    return *m_days.insert(day, DateIn(m_locale, m_picture, date));
}

// Inside the class, Date is the member above and not the free function, so both dates come through
// the stored texts.
QString DateTexts::PartNote(const SchedulePart& part) {
    return NoteText(Date(part.lastDay), Date(part.firstWorkDay));
}

// Takes hundredths of a day and shows two decimals even for whole numbers: 1433 becomes 14.33 and
// 1400 becomes 14.00, with the decimal sign of the interface locale.
QString DaysText(std::int64_t hundredths) {
    return platform::InterfaceLocale().toString(static_cast<double>(hundredths) / 100, 'f', 2);
}

QString ColumnName(ScheduleColumn column) {
    // Must come before the lookup: `none` names no column, and the cast below is not checked
    // against the table's length.
    if (column == ScheduleColumn::none) return {};
    return ScheduleText::tr("«%1»").arg(
        ScheduleText::tr(kColumnNames[static_cast<std::size_t>(column)]));
}

// The meaning of p.count and p.limit depends on the kind: two numbers of fields for fieldCount,
// the two bounds for outOfRange, lost lines for unclosedQuote. Kinds about one row put `at` in
// front; those about the whole table or its header word the place themselves or leave it out.
QString TableProblemText(const TableProblem& p) {
    const QString at = RowPrefix(p.row, p.column);
    switch (p.kind) {
        case TableProblemKind::notText:
            return ScheduleText::tr(
                "Таблица — не текст CSV: в ней есть нулевые байты (возможно, она сохранена как "
                "«Текст Юникода»). Сохраните её как CSV в UTF-8 или в Windows-1251.");
        case TableProblemKind::cannotRead:
            return ScheduleText::tr("Не удалось прочитать таблицу: %1.").arg(ReadFailureText(p));
        case TableProblemKind::empty:
            return ScheduleText::tr(
                       "Таблица пуста: нужна строка заголовка со столбцами %1, %2, %3, %4, %5, %6 "
                       "(и, если нужно, %7).")
                .arg(ColumnName(ScheduleColumn::department), ColumnName(ScheduleColumn::position),
                     ColumnName(ScheduleColumn::person),
                     ColumnName(ScheduleColumn::personnelNumber),
                     ColumnName(ScheduleColumn::firstDay), ColumnName(ScheduleColumn::days),
                     ColumnName(ScheduleColumn::entitledDays));
        // Names row and column inside the sentence rather than through `at`, because the column is
        // what is missing and not where the problem lies.
        case TableProblemKind::missingColumn:
            return ScheduleText::tr("Строка %1: в заголовке нет столбца %2.")
                .arg(p.row)
                .arg(ColumnName(p.column));
        // The row number goes in first and both texts together in the last arg call. A "%1" typed
        // in the table's header then stays as it is and is not taken for a place to fill.
        case TableProblemKind::duplicateColumn:
            return ScheduleText::tr(
                       "Строка %1: столбец %2 назван в заголовке дважды (второй раз — %3).")
                .arg(p.row)
                .arg(ColumnName(p.column), Quoted(p.text));
        // Here count is the number of fields in the row and limit the number in the header.
        case TableProblemKind::fieldCount:
            return at + ScheduleText::tr("полей в строке: %1, а в заголовке: %2.")
                            .arg(p.count)
                            .arg(p.limit);
        // An open quote takes the following lines into its own field. When there were such lines,
        // count says how many were lost with this row; with none, the shorter sentence is enough.
        case TableProblemKind::unclosedQuote:
            if (p.count == 0)
                return at + ScheduleText::tr("кавычка открыта и не закрыта до конца таблицы.");
            return at +
                   ScheduleText::tr(
                       "кавычка открыта и не закрыта до конца таблицы; строк таблицы после неё, "
                       "вошедших в эту строку и потерянных: %1.")
                       .arg(p.count);
        case TableProblemKind::brokenQuote:
            return at + ScheduleText::tr("после закрывающей кавычки поля идёт текст.");
        case TableProblemKind::rowTooLong:
            return at + ScheduleText::tr("строка длиннее %1 байт и не прочитана.").arg(p.limit);
        case TableProblemKind::emptyField: return at + ScheduleText::tr("пусто.");
        case TableProblemKind::notADate:
            return at + ScheduleText::tr("%1 — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.")
                            .arg(Quoted(p.text));
        case TableProblemKind::noSuchDay:
            return at + ScheduleText::tr("%1 — такого дня в календаре нет.").arg(Quoted(p.text));
        case TableProblemKind::endsBeyondCalendar:
            return at +
                   ScheduleText::tr("отпуск кончается после 31.12.9999, за пределами календаря.");
        // The balance may have one or two decimals, while the other number columns take whole
        // numbers, so the advice differs by column.
        case TableProblemKind::notANumber:
            if (p.column == ScheduleColumn::balanceDays)
                return at + ScheduleText::tr(
                                "%1 — не число дней: нужно целое число или число с одним-двумя "
                                "знаками после запятой.")
                                .arg(Quoted(p.text));
            return at + ScheduleText::tr("%1 — не целое число.").arg(Quoted(p.text));
        // Here count is the lowest value allowed and limit the highest.
        case TableProblemKind::outOfRange:
            return at + ScheduleText::tr("%1 — число вне пределов от %2 до %3.")
                            .arg(Quoted(p.text))
                            .arg(p.count)
                            .arg(p.limit);
        case TableProblemKind::fieldTooLong:
            return at + ScheduleText::tr("текст длиннее %1 знаков.").arg(p.limit);
        case TableProblemKind::tooManyRows:
            return at + ScheduleText::tr(
                            "в таблице больше %1 строк; эта и следующие строки не прочитаны.")
                            .arg(p.limit);
    }
    // Reached only by a value that matches none of the cases. With no default label, compilers can
    // warn when a new kind has no text yet.
    return {};
}

namespace {

// The name, then in brackets what tells namesakes apart: "А (Б, таб. № 17)". An empty department
// or number is left out, and with both empty the name stands without brackets.
QString PersonText(const Schedule& schedule, std::size_t index) {
    const SchedulePerson& person = schedule.people[index];
    QStringList where;
    const std::string& department = schedule.departments[person.department].name;
    if (!department.empty()) where << QString::fromStdString(department);
    if (!person.personnelNumber.empty()) {
        where << ScheduleText::tr("таб. № %1").arg(QString::fromStdString(person.personnelNumber));
    }
    const QString name = QString::fromStdString(person.name);
    if (where.isEmpty()) return name;
    // Both texts go into one arg call, which fills the places at once, so a percent sign in a name
    // is not read as a place for the second text.
    return ScheduleText::tr("%1 (%2)").arg(name, where.join(ScheduleText::tr(", ")));
}

// A department with an empty name is itself the subject here, so it needs words; PersonText simply
// leaves such a name out.
QString DepartmentText(const Schedule& schedule, std::size_t department) {
    const std::string& name = schedule.departments[department].name;
    return name.empty() ? ScheduleText::tr("Без подразделения") : QString::fromStdString(name);
}

// The numbers of the table's rows: "3, 7".
QString RowNumbers(const std::vector<long>& rows) {
    // QString::number writes plain digits without group separators, so row 1200 reads "1200" in
    // every locale. Past ten rows the rest is counted, as with names.
    QStringList numbers;
    for (const long row : rows) numbers << QString::number(row);
    return Listed(numbers, kNamesShown);
}

// "строка 3", "строки 3, 7".
QString RowsText(const std::vector<long>& rows) {
    // One row takes the singular. The two forms are whole strings, so that a translation can
    // inflect each by itself.
    return rows.size() == 1 ? ScheduleText::tr("строка %1").arg(RowNumbers(rows))
                            : ScheduleText::tr("строки %1").arg(RowNumbers(rows));
}

// "в строке 3", "в строках 3, 7".
QString InRowsText(const std::vector<long>& rows) {
    return rows.size() == 1 ? ScheduleText::tr("в строке %1").arg(RowNumbers(rows))
                            : ScheduleText::tr("в строках %1").arg(RowNumbers(rows));
}

// One person's entry in the list of those who share a personnel number: the name and the rows
// their parts came from.
QString PersonRows(const Schedule& schedule, std::size_t person) {
    std::vector<long> rows;
    for (const std::size_t part : schedule.people[person].parts)
        rows.push_back(schedule.parts[part].row);
    // Puts the numbers in table order, whatever order the person's parts are kept in.
    std::sort(rows.begin(), rows.end());
    return ScheduleText::tr("%1 — %2").arg(QString::fromStdString(schedule.people[person].name),
                                           RowsText(rows));
}

// First of the Text overloads, one for each type of finding. They share a signature so that
// FindingText can call them alike; those that need nothing from the schedule leave that parameter
// unnamed.
QString Text(const Schedule&, const finding::UnreadableRow& f) {
    return TableProblemText(f.problem);
}

// The direction is put in words and the difference kept positive: 25 planned against 28 entitled
// gives "на 3 меньше", 30 gives "на 2 больше". The finding is for unequal numbers; equal ones
// would read "на 0 больше".
QString Text(const Schedule&, const finding::PlannedNotEntitled& f) {
    if (f.planned < f.entitled)
        return ScheduleText::tr("запланировано дней: %1, положено: %2 — на %3 меньше.")
            .arg(f.planned)
            .arg(f.entitled)
            .arg(f.entitled - f.planned);
    return ScheduleText::tr("запланировано дней: %1, положено: %2 — на %3 больше.")
        .arg(f.planned)
        .arg(f.entitled)
        .arg(f.planned - f.entitled);
}

// The sentence has %1 twice, and a single arg call fills both places, so the threshold comes from
// kLongestPartAtLeast alone.
QString Text(const Schedule&, const finding::NoLongPart& f) {
    return ScheduleText::tr(
               "ни одна часть отпуска не длится %1 календарных дней или больше (самая "
               "длинная: %2); "
               "хотя бы одна часть должна быть не короче %1 дней (ст. 125 ТК РФ).")
        .arg(kLongestPartAtLeast)
        .arg(f.longest);
}

// The shared days come ready in the finding; when the parts have a single day in common, Run shows
// it as one date.
QString Text(const Schedule& schedule, const finding::PartsOverlap& f) {
    return ScheduleText::tr("%1 пересекается с частью с %2 (общие дни: %3).")
        .arg(PartText(schedule, f.part), Date(schedule.parts[f.earlier].firstDay),
             Run(f.shared.first, f.shared.last));
}

QString Text(const Schedule& schedule, const finding::PartsTouch& f) {
    const SchedulePart& earlier = schedule.parts[f.earlier];
    return ScheduleText::tr(
               "%1 начинается сразу после части с %2, которая заканчивается %3, без "
               "рабочего дня "
               "между ними: это один отпуск.")
        .arg(PartText(schedule, f.part), Date(earlier.firstDay), Date(earlier.lastDay));
}

QString Text(const Schedule& schedule, const finding::StartsOutsideYear& f) {
    return ScheduleText::tr("%1 начинается не в %2 году.")
        .arg(PartText(schedule, f.part))
        .arg(schedule.year);
}

QString Text(const Schedule& schedule, const finding::RunsPastYearEnd& f) {
    return ScheduleText::tr("%1 заканчивается %2, уже после %3 года.")
        .arg(PartText(schedule, f.part), Date(schedule.parts[f.part].lastDay))
        .arg(schedule.year);
}

// The next working day is taken from the finding and not worked out here, so the text needs no
// calendar.
QString Text(const Schedule& schedule, const finding::StartsOnDayOff& f) {
    return ScheduleText::tr(
               "%1 начинается в выходной или праздничный день; "
               "ближайший рабочий день — %2.")
        .arg(PartText(schedule, f.part), Date(f.nextWorkingDay));
}

// People are parted by semicolons because the row numbers inside each entry already use commas.
// The list is not shortened. The number is read from the first person, so f.people must not be
// empty.
QString Text(const Schedule& schedule, const finding::SharedPersonnelNumber& f) {
    QStringList people;
    for (const std::size_t person : f.people) people << PersonRows(schedule, person);
    return ScheduleText::tr(
               "табельный номер %1 указан у разных сотрудников: %2. Каждый запланирован "
               "отдельно; проверьте номер.")
        .arg(QString::fromStdString(schedule.people[f.people.front()].personnelNumber),
             people.join(ScheduleText::tr("; ")));
}

// Each case also says which value was kept: for the position, that of the person's first row; for
// the other fields, that of the first row where the field is filled in. If the rule for choosing
// changes, these sentences must change with it.
QString Text(const Schedule&, const finding::RowsDisagree& f) {
    using Field = finding::RowsDisagree::Field;
    switch (f.field) {
        case Field::position:
            return ScheduleText::tr(
                       "%1 указана другая должность, чем в первой строке сотрудника; "
                       "принята должность из первой строки.")
                .arg(InRowsText(f.rows));
        case Field::entitledDays:
            return ScheduleText::tr(
                       "%1 указано другое число положенных дней, чем в первой строке, где оно "
                       "есть; принято число из той строки.")
                .arg(InRowsText(f.rows));
        case Field::hireDate:
            return ScheduleText::tr(
                       "%1 указана другая дата приёма, чем в первой строке, где она есть; "
                       "принята дата из той строки.")
                .arg(InRowsText(f.rows));
        case Field::annualDays:
            return ScheduleText::tr(
                       "%1 указано другое число дней отпуска в год, чем в первой строке, где оно "
                       "есть; принято число из той строки.")
                .arg(InRowsText(f.rows));
        case Field::balanceDays:
            return ScheduleText::tr(
                       "%1 указан другой остаток дней, чем в первой строке, где он есть; принят "
                       "остаток из той строки.")
                .arg(InRowsText(f.rows));
    }
    return {};
}

QString Text(const Schedule& schedule, const finding::BeforeSixMonths& f) {
    return ScheduleText::tr(
               "%1 начинается раньше, чем исполнится шесть месяцев непрерывной работы: первый "
               "отпуск положен с %2 (ст. 122 ТК РФ); раньше — только по соглашению или тем, "
               "кого называет эта статья.")
        .arg(PartText(schedule, f.part), Date(f.firstLeaveFrom));
}

// The part's length is in whole days, but the earned balance is in hundredths and goes through
// DaysText, so 1050 is shown as 10.50.
QString Text(const Schedule& schedule, const finding::MoreThanEarned& f) {
    return ScheduleText::tr(
               "%1 длится %2 календарных дней, а к её началу у сотрудника будет %3 дн. "
               "(остаток на 1 января и заработанное с тех пор за вычетом более ранних частей).")
        .arg(PartText(schedule, f.part))
        .arg(schedule.parts[f.part].calendarDays)
        .arg(DaysText(f.availableHundredths));
}

// `most` is the peak within the run, so the text says "до": on some of its days fewer may be away.
// The names are filled in last, so that a percent sign in one is not taken for a place still to
// fill.
QString Text(const Schedule& schedule, const finding::TooManyAway& f) {
    return ScheduleText::tr("%1 в отпуске одновременно: до %2, допустимо: %3 (%4).")
        .arg(Run(f.run.first, f.run.last))
        .arg(f.most)
        .arg(f.limit)
        .arg(PeopleText(schedule, f.people));
}

// The same peak may be reached in several separate runs. At most kRunsShown of them are spelled
// out and the rest counted, and the people are shortened by their own limit.
QString Text(const Schedule& schedule, const finding::BusiestDays& f) {
    QStringList runs;
    for (const DayRun& run : f.runs) runs << Run(run.first, run.last);
    return ScheduleText::tr("больше всего сотрудников в отпуске одновременно: %1 — %2 (%3).")
        .arg(f.most)
        .arg(Listed(runs, kRunsShown), PeopleText(schedule, f.people));
}

QString Text(const Schedule&, const finding::NobodyInTable&) {
    return ScheduleText::tr(
        "В таблице никого нет: под строкой заголовка нет ни одной строки с отпуском.");
}

QString Text(const Schedule&, const finding::YearNotCovered& f) {
    return ScheduleText::tr(
               "Производственный календарь не охватывает %1 год: учтены только выходные дни "
               "недели и праздники из настроек.")
        .arg(f.year);
}

}  // namespace

// The person is tried first, since PersonText already includes the department. An empty result
// means the finding concerns neither, and FindingLine relies on that to leave the subject out.
QString SubjectText(const Schedule& schedule, const ScheduleFinding& finding) {
    const FindingSubject subject = schedule.SubjectOf(finding);
    if (subject.person != kNoIndex) return PersonText(schedule, subject.person);
    if (subject.department != kNoIndex) return DepartmentText(schedule, subject.department);
    return {};
}

QString FindingText(const Schedule& schedule, const ScheduleFinding& finding) {
    // The overload is chosen at compile time for each alternative of the variant, so a new finding
    // type needs its own Text function before this builds.
    return std::visit([&schedule](const auto& f) { return Text(schedule, f); }, finding);
}

long FindingRow(const Schedule& schedule, const ScheduleFinding& finding) {
    return schedule.RowOf(finding);
}

// The finding as one self-contained line: "Строка 5: А (Б): …" when it concerns one part, "А (Б):
// …" when it concerns a person or department as a whole, and the bare text when it has no subject.
QString FindingLine(const Schedule& schedule, const ScheduleFinding& finding) {
    const QString subject = SubjectText(schedule, finding);
    if (subject.isEmpty()) return FindingText(schedule, finding);
    QString line;
    const FindingSubject about = schedule.SubjectOf(finding);
    // A row is named only for a finding tied to one part, because a person's parts can come from
    // several rows.
    if (about.part != kNoIndex)
        line = ScheduleText::tr("Строка %1: ").arg(schedule.parts[about.part].row);
    return line + ScheduleText::tr("%1: %2").arg(subject, FindingText(schedule, finding));
}

// Gives the same words as DateTexts::PartNote but formats both dates afresh, for a caller that
// needs a single note.
QString PartNoteText(const SchedulePart& part) {
    return NoteText(Date(part.lastDay), Date(part.firstWorkDay));
}

// Collects the captions in the language current at the time of the call; after a change of
// language they must be made again. The year and the limit are worked into the titles here, so the
// result belongs to one schedule.
FormTexts ScheduleFormTexts(int year, const std::optional<std::int32_t>& maxAway) {
    FormTexts t;
    t.formName = ScheduleText::tr("Унифицированная форма № Т-7");
    t.formApproval =
        ScheduleText::tr("Утверждена постановлением Госкомстата России от 05.01.2004 № 1");
    t.code = ScheduleText::tr("Код");
    t.okudForm = ScheduleText::tr("Форма по ОКУД");
    t.okudCode = ScheduleText::tr("0301020");
    t.okpo = ScheduleText::tr("по ОКПО");
    t.organisationCaption = ScheduleText::tr("(наименование организации)");
    t.unionOpinion = ScheduleText::tr(
        "Мнение выборного профсоюзного органа от «___» __________ 20__ г. № ____ учтено");
    t.documentNumber = ScheduleText::tr("Номер документа");
    t.documentDate = ScheduleText::tr("Дата составления");
    t.approve = ScheduleText::tr("УТВЕРЖДАЮ");
    t.head = ScheduleText::tr("Руководитель");
    t.position = ScheduleText::tr("(должность)");
    t.signature = ScheduleText::tr("(личная подпись)");
    t.signatureName = ScheduleText::tr("(расшифровка подписи)");
    t.approvalDate = ScheduleText::tr("«___» __________ 20__ г.");
    t.title = ScheduleText::tr("ГРАФИК ОТПУСКОВ");
    t.year = ScheduleText::tr("на %1 год").arg(year);
    // The order of the captions is the order of the columns. The groups "ОТПУСК" and "ПЕРЕНЕСЕНИЕ
    // ОТПУСКА" are separate texts below, so moving a caption here can part it from its group.
    t.columns =
        QStringList{ScheduleText::tr("Структурное подразделение"),
                    ScheduleText::tr("Должность (специальность, профессия) по штатному расписанию"),
                    ScheduleText::tr("Фамилия, имя, отчество"),
                    ScheduleText::tr("Табельный номер"),
                    ScheduleText::tr("количество календарных дней"),
                    ScheduleText::tr("дата запланированная"),
                    ScheduleText::tr("дата фактическая"),
                    ScheduleText::tr("основание (документ)"),
                    ScheduleText::tr("дата предполагаемого отпуска"),
                    ScheduleText::tr("Примечание")};
    t.leaveGroup = ScheduleText::tr("ОТПУСК");
    t.transferGroup = ScheduleText::tr("ПЕРЕНЕСЕНИЕ ОТПУСКА");
    t.hrHead = ScheduleText::tr("Руководитель кадровой службы");

    t.scheduleSheet = ScheduleText::tr("График отпусков");
    t.checkSheet = ScheduleText::tr("Проверка");
    t.daysSheet = ScheduleText::tr("По дням");
    t.checkTitle = ScheduleText::tr("Проверка графика отпусков на %1 год").arg(year);
    t.checkColumns = QStringList{ScheduleText::tr("№"),
                                 ScheduleText::tr("Строка таблицы"),
                                 ScheduleText::tr("Подразделение"),
                                 ScheduleText::tr("ФИО"),
                                 ScheduleText::tr("Табельный номер"),
                                 ScheduleText::tr("С"),
                                 ScheduleText::tr("По"),
                                 ScheduleText::tr("Замечание")};
    t.noFindings = ScheduleText::tr("Замечаний нет.");
    // Tests whether a limit was given, not its value: a limit of 0 is still named in the title,
    // and without one the title leaves that clause out.
    t.daysTitle =
        maxAway ? ScheduleText::tr("Отпуска по дням %1 года; допустимо в отпуске одновременно: %2")
                      .arg(year)
                      .arg(*maxAway)
                : ScheduleText::tr("Отпуска по дням %1 года").arg(year);
    t.daysColumns =
        QStringList{ScheduleText::tr("Подразделение"), ScheduleText::tr("ФИО"),
                    ScheduleText::tr("Табельный номер"), ScheduleText::tr("Положено дней"),
                    ScheduleText::tr("Запланировано дней")};
    t.awayRow = ScheduleText::tr("В отпуске");
    t.leaveMark = ScheduleText::tr("О");
    // The legend repeats the mark "О" from leaveMark and the row name from awayRow. They are
    // separate strings, so a change or translation of either must be made here as well.
    t.legend = QStringList{
        ScheduleText::tr("О — день отпуска (светлый — не входит в число дней отпуска)"),
        ScheduleText::tr(
            "серый — выходной; красный заголовок — праздник; оранжевый — перенесённый выходной; "
            "зелёный — рабочий выходной"),
        ScheduleText::tr(
            "красным в строке «В отпуске» — рабочие дни, когда в отпуске больше допустимого")};
    // The names were only marked in the table; this call translates them.
    for (const char* month : kMonthNames) t.monthNames << ScheduleText::tr(month);
    return t;
}

}  // namespace schedule_text
