/*
 * Answers how many days of leave each person in a table of events has earned, used and still has
 * on a date. RunBalance turns the command line into a request, builds a LeavePlanner for the
 * calendar and counting mode, and hands both streams to a BalanceTable. That class reads the whole
 * table into one Person per employee, checks them, and only then writes, since a hire date may
 * stand on a person's last row. Answers go to the output stream as CSV, in the table's own
 * encoding and separator; problems and warnings go to the error stream. The exit status tells
 * whether everything, something or nothing was answered.
 */
#include "tools/lomaris_plan_balance.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include <QCoreApplication>
#include <QString>

#include "formats/csv_stream.h"
#include "formats/schedule_table.h"
#include "formats/table_dates.h"
#include "formats/table_encoding.h"
#include "leave/leave_balance.h"
#include "leave/leave_calculation.h"
#include "leave/local_services.h"
#include "texts/schedule_text.h"
#include "tools/command_line.h"
#include "tools/lomaris_plan.h"
#include "tools/lomaris_plan_options.h"

namespace {

// An option without a value has nullptr as its value name. This table drives both the parsing,
// through kSyntax, and the options part of the usage text, so an option added here also needs its
// branch in TakeOption, or it falls through to the settings options.
constexpr CommandLineOption kOptions[] = {
    {"--on", "DATE", "the date (default: today)"},
    {"--leaving", "DATE",
     "the last working day: adds payout_days and payout_rule (months_of_service, or "
     "full_year_from_11_months)"},
    {"--years", nullptr,
     "one row per person and working year instead: person,personnel_number,\n"
     "working_year,first_day,last_day,not_counted_days,earned_days,used_days,\n"
     "balance_days"},
    {"--dir", "DIR", kSettingsOptionsHelp},
    {"--production-calendar", "on|off", kSettingsOptionsHelp},
    {"--include-days-off", "0|1", kSettingsOptionsHelp},
};
// One table, named on the command line.
constexpr CommandLineSyntax kSyntax{kOptions, 1};

constexpr std::string_view kUsageHead =
    "usage: lomaris-plan balance TABLE.csv [--on DATE | --leaving DATE] [--years] [--dir DIR]\n"
    "                            [--production-calendar on|off] [--include-days-off 0|1]\n"
    "\n"
    "  Reads a table of events, one per row (CSV with commas or semicolons, UTF-8 or\n"
    "  Windows-1251): person, personnel_number, hire_date, annual_days (default 28), kind,\n"
    "  first_day, last_day, days, or their Russian headings. A kind is leave (first_day\n"
    "  and days, or first_day and last_day), unpaid, child_care or absence (first_day and\n"
    // untranslated: the table's words, in an English usage text
    "  last_day), or in Russian: отпуск, без сохранения, по уходу за ребёнком, прогул; a\n"
    "  row without a kind only names a person. A person is told by personnel number, or\n"
    "  by name where it is empty; the hire date and annual days may stand on any of their\n"
    "  rows and must agree.\n"
    "\n"
    "  Writes one row per person: person,personnel_number,on,working_year_first_day,\n"
    "  working_year_last_day,service_months,earned_days,used_days,balance_days,\n"
    "  first_leave_from. Working years run from the hire date and are moved on by the\n"
    "  days that do not count (absence, child care, unpaid days beyond 14 in a year);\n"
    "  days are earned by months of service, half a month (15 days) or more counting as\n"
    "  a month, and used days are charged to the oldest year. The date itself counts.\n"
    "  A person with a bad row is left out; the row is named on standard error.\n"
    "\n";

std::string Usage() {
    return std::string(kUsageHead) + OptionsUsage(kOptions);
}

// Exit status when rows had errors but at least one person was still answered. Zero means that no
// row had an error, so a table with a good heading and no rows also ends with zero.
constexpr int kSomeRowsBad = 1;
// Exit status for a mistake in the command line, unreadable settings or table, a failed write, or
// a table in which every person was left out.
constexpr int kNothingAnswered = 2;

// The values index kColumns, kColumnNames, kRequired and the array of a row's cells, so all of
// them must keep this order. kColumnCount stays last, as it is their size. A column added here but
// forgotten in kRequired would quietly become optional, because the missing array element is
// false.
enum Column : std::size_t {
    kPerson,
    kNumber,
    kHireDate,
    kAnnualDays,
    kKind,
    kFirstDay,
    kLastDay,
    kDays,
    kColumnCount
};

// The Russian headings are the table's own words, as HR's spreadsheets have them.
constexpr std::array<TableColumnName, kColumnCount> kColumns = {{
    {"person", u"ФИО"},                        // untranslated: a heading of the table
    {"personnel_number", u"Табельный номер"},  // untranslated: a heading of the table
    {"hire_date", u"Дата приёма"},             // untranslated: a heading of the table
    {"annual_days", u"Дней в год"},            // untranslated: a heading of the table
    {"kind", u"Вид"},                          // untranslated: a heading of the table
    {"first_day", u"Дата начала"},             // untranslated: a heading of the table
    {"last_day", u"Дата окончания"},           // untranslated: a heading of the table
    {"days", u"Количество дней"},              // untranslated: a heading of the table
}};
// The same, as the messages name them.
const char* const kColumnNames[] = {
    QT_TRANSLATE_NOOP("lomaris-plan", "ФИО"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Табельный номер"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Дата приёма"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Дней в год"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Вид"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Дата начала"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Дата окончания"),
    QT_TRANSLATE_NOOP("lomaris-plan", "Количество дней"),
};
// Without these the table cannot say whose balance it is, or from when.
constexpr std::array<bool, kColumnCount> kRequired = {true, false, true,  false,
                                                      true, false, false, false};

enum class EventKind : std::uint8_t { none, leave, unpaid, childCare, absence };

// The kinds by their English keys and Russian words; headings and words compared as
// HeadingKey compares them (case folded, ё as е).
struct KindWord {
    std::u16string_view word;
    EventKind kind;
};
// Several words may lead to one kind. The spelling with е is enough for ребёнком too, since both
// the word and the cell pass through Folded before they are compared.
constexpr KindWord kKindWords[] = {
    {u"leave", EventKind::leave},
    {u"unpaid", EventKind::unpaid},
    {u"child_care", EventKind::childCare},
    {u"absence", EventKind::absence},
    {u"отпуск", EventKind::leave},                            // untranslated: a word of the table
    {u"без сохранения", EventKind::unpaid},                   // untranslated: a word of the table
    {u"без сохранения заработной платы", EventKind::unpaid},  // untranslated: a word of the table
    {u"по уходу за ребенком", EventKind::childCare},          // untranslated: a word of the table
    {u"прогул", EventKind::absence},                          // untranslated: a word of the table
};

// U+0451 and U+0401 are ё and Ё, replaced by е and Е. Then outer spaces go, inner runs of spaces
// shrink to one, and case is folded, so " По  уходу за РЕБЁНКОМ " becomes "по уходу за ребенком".
// Both sides of a comparison must be folded, or they never meet.
QString Folded(QString text) {
    text.replace(QChar(0x0451), QChar(0x0435)).replace(QChar(0x0401), QChar(0x0415));
    return text.simplified().toCaseFolded();
}

// Tells three outcomes apart: an empty cell is EventKind::none, a row that only names a person; a
// known word gives its kind; any other text gives nullopt, which ReadEvent reports as an error.
std::optional<EventKind> KindOf(const QString& text) {
    if (text.isEmpty()) return EventKind::none;
    // Folded once: every row of a long table asks.
    static const std::vector<std::pair<QString, EventKind>> words = [] {
        std::vector<std::pair<QString, EventKind>> folded;
        for (const KindWord& word : kKindWords)
            folded.emplace_back(Folded(QString::fromStdU16String(std::u16string(word.word))),
                                word.kind);
        return folded;
    }();
    const QString folded = Folded(text);
    for (const auto& [word, kind] : words) {
        if (folded == word) return kind;
    }
    return std::nullopt;
}

// kColumnNames only marks its strings for translation; the lookup happens here at run time, so the
// context "lomaris-plan" must be the same in both places for a translation to be found.
QString ColumnName(Column column) {
    return QCoreApplication::translate("lomaris-plan", "«%1»")
        .arg(QCoreApplication::translate("lomaris-plan", kColumnNames[column]));
}

// Cuts the cell to its first 60 characters, so that a long text in a wrong column does not swamp
// the message.
QString Quoted(const QString& text) {
    return QCoreApplication::translate("lomaris-plan", "«%1»").arg(text.left(60));
}

// The start of a row's error, to which Bad adds what is wrong. Row 3 and kAnnualDays give "Строка
// 3, столбец «Дней в год»: ".
QString At(long row, Column column) {
    return QCoreApplication::translate("lomaris-plan", "Строка %1, столбец %2: ")
        .arg(row)
        .arg(ColumnName(column));
}

// Days in hundredths as the table shows them: "11.67", "-2.33".
std::string DaysText(LeaveDays days) {
    const std::int64_t hundredths = days.RoundedHundredths();
    // The sign is split off before dividing because the whole part alone would lose it: -33
    // hundredths has the whole part 0, and must still come out as "-0.33". The "%02d" keeps the
    // zero of a value such as 205, "2.05".
    const std::int64_t whole = (hundredths < 0 ? -hundredths : hundredths);
    char text[32];
    std::snprintf(text, sizeof text, "%s%" PRId64 ".%02d", hundredths < 0 ? "-" : "", whole / 100,
                  static_cast<int>(whole % 100));
    return text;
}

std::string_view RuleKey(PayoutRule rule) {
    // There is no default branch, so that a compiler which warns of unhandled enumerators can
    // point here when a payout rule is added. The keys are part of the output format and are not
    // translated.
    switch (rule) {
        case PayoutRule::monthsOfService: return "months_of_service";
        case PayoutRule::fullYearFromElevenMonths: return "full_year_from_11_months";
    }
    return {};
}

// What the rows read so far say of one employee. hireRow and annualRow remember where a value was
// first given, for the message when a later row disagrees. Once bad is set nothing clears it, and
// the person gets no answer.
struct Person {
    std::string name, number;  // UTF-8
    long firstRow = 0;
    std::optional<TableDate> hire;
    long hireRow = 0;
    std::optional<std::int32_t> annualDays;
    long annualRow = 0;
    std::vector<UncountedPeriod> uncounted;
    std::vector<TakenLeave> leaves;
    // The row of each entry in leaves, by the same index. WarnOfEarlyLeaves looks up both with one
    // index, so the two must grow together.
    std::vector<long> leaveRows;
    std::vector<long> eventRows;  // of every dated event, for one before the hire date
    // The first day of each event, paired by index with eventRows. Kept apart from leaves and
    // uncounted so that Check can compare all events with the hire date in one pass.
    std::vector<DateValue> eventDays;
    bool bad = false;
};

// Needs a person with a hire date, as the optional is read without a test. Check guarantees it for
// everyone who is not bad. Annual days given on no row fall back to kDefaultEntitledDays.
LeaveHistory HistoryOf(const Person& person) {
    LeaveHistory history;
    history.hireDate = person.hire->date;
    history.annualDays = person.annualDays.value_or(kDefaultEntitledDays);
    history.uncounted = person.uncounted;
    history.leaves = person.leaves;
    return history;
}

// What each of a person's rows starts with, in the table's code page, and the form of the
// person's dates: the hire date's.
struct Whose {
    std::string name, number;
    TableDateForm form;
};

// A row for each working year up to the date's.
void WriteYears(CsvWriter& writer, const Whose& whose, const BalanceOnDate& on) {
    const auto dateText = [&whose](const DateValue& d) { return TableDateText(d, whose.form); };
    // The working year's number is its place in the list counted from 1, so this relies on the
    // years standing in order from the hire date. The fields must follow the heading WriteHeading
    // writes when years is set.
    for (std::size_t i = 0; i < on.years.size(); ++i) {
        const WorkingYear& year = on.years[i];
        writer.Field(whose.name);
        writer.Field(whose.number);
        writer.Field(std::to_string(i + 1));
        writer.Field(dateText(year.firstDay));
        writer.Field(dateText(year.lastDay));
        writer.Field(std::to_string(year.notCountedDays));
        writer.Field(DaysText(year.earned));
        writer.Field(DaysText(year.used));
        writer.Field(DaysText(year.Balance()));
        writer.EndRecord();
    }
}

// The row of the balance on the date, with the payout when the date is the last working day.
void WriteOnDate(CsvWriter& writer, const Whose& whose, const DateValue& date,
                 const LeaveBalance& balance, const BalanceOnDate& on,
                 const std::optional<Payout>& payout) {
    const auto dateText = [&whose](const DateValue& d) { return TableDateText(d, whose.form); };
    // Current may give null when no working year applies to the date. The two year cells are then
    // left empty and the months are 0, so that the row still has as many fields as the heading.
    const WorkingYear* current = on.Current();
    writer.Field(whose.name);
    writer.Field(whose.number);
    writer.Field(dateText(date));
    writer.Field(current ? dateText(current->firstDay) : std::string());
    writer.Field(current ? dateText(current->lastDay) : std::string());
    writer.Field(std::to_string(current ? current->serviceMonths : 0));
    writer.Field(DaysText(on.earned));
    writer.Field(DaysText(on.used));
    writer.Field(DaysText(on.Balance()));
    writer.Field(dateText(balance.FirstLeaveFrom()));
    // These two cells match the two columns WriteHeading adds for leaving. WritePerson fills
    // payout exactly when leaving is set, which keeps rows and heading the same width.
    if (payout) {
        writer.Field(DaysText(payout->days));
        writer.Field(RuleKey(payout->rule));
    }
    writer.EndRecord();
}

// Read must have returned true before Write is called, because it sets the encoding, the separator
// and the checked people that Write uses. Write is meant to be called once, since each call adds
// to the count of answered people. The planner and the error stream are held by reference and must
// outlive the object.
class BalanceTable {
public:
    BalanceTable(const LeavePlanner& planner, std::ostream& errors)
        : m_planner(planner), m_errors(errors) {}

    // False with the table's problem said when it cannot be read at all.
    bool Read(std::istream& in) {
        ScheduleTableReader reader(in);
        if (!reader.Open({})) return TableFailed(reader.Problems());
        // Where each known column stands in this table, or nullopt when it is absent. Columns may
        // come in any order and under either heading.
        std::array<std::optional<std::size_t>, kColumnCount> at{};
        // Heading problems are collected rather than ending the loop, so the user sees every
        // missing or repeated column in one run. A repeated column is refused even when it is
        // optional, as nothing tells which of the two to believe.
        bool complete = true;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            bool twice = false;
            at[c] = reader.FindColumn(kColumns[c], twice);
            if (twice) {
                Say(QCoreApplication::translate("lomaris-plan",
                                                "Строка 1: столбец %1 назван в заголовке дважды.")
                        .arg(ColumnName(static_cast<Column>(c))));
                complete = false;
            } else if (!at[c] && kRequired[c]) {
                Say(QCoreApplication::translate("lomaris-plan",
                                                "Строка 1: в заголовке нет столбца %1.")
                        .arg(ColumnName(static_cast<Column>(c))));
                complete = false;
            }
        }
        if (!complete) return false;
        // Kept from the reader, which is gone when Write runs, so that the answer can go out in
        // the table's form.
        m_encoding.emplace(reader.Encoding());
        m_separator = reader.Separator();
        m_byteOrderMark = reader.HadByteOrderMark();

        std::array<QString, kColumnCount> fields;
        while (reader.Next()) {
            const long row = reader.Row();
            if (const auto problem = reader.RowProblem()) {
                BadRow(schedule_text::TableProblemText(*problem));
                continue;
            }
            // A column the table lacks reads as an empty cell, so the code below has one case to
            // handle for both. The array is reused, so every element must be set for every row.
            for (std::size_t c = 0; c < kColumnCount; ++c)
                fields[c] = at[c] ? reader.TextAt(*at[c]) : QString();
            ReadRow(row, fields);
        }
        // Next also ends the loop when reading itself fails. The people read by then may lack
        // rows, and their balances would be wrong, so nothing is answered.
        if (!reader.Problems().empty()) return TableFailed(reader.Problems());
        // Runs after the last row because the hire date an event is compared with may stand below
        // that event.
        for (Person& person : m_people) Check(person);
        return true;
    }

    // The balances, on `date` or on leaving on it; false when the output fails.
    bool Write(std::ostream& out, const DateValue& date, bool leaving, bool years) {
        CsvWriter writer(out, m_separator);
        WriteHeading(writer, leaving, years);
        // People come out in the order of their first rows in the table.
        for (const Person& person : m_people) {
            if (person.bad) continue;
            // Every person who is not bad counts as answered; RunBalance takes this number from
            // People() to tell how many were left out.
            ++m_answered;
            WritePerson(writer, person, date, leaving, years);
            // Stops at the first failure instead of computing the remaining balances for a stream
            // that takes no more.
            if (!out) return false;
        }
        return writer.Flush();
    }

    long People() const { return static_cast<long>(m_people.size()); }
    long Answered() const { return m_answered; }
    long BadRows() const { return m_badRows; }

private:
    void WriteHeading(CsvWriter& writer, bool leaving, bool years) const {
        // As a plan is written: a spreadsheet that wrote a byte-order mark or semicolons in
        // UTF-8 needs one to read the answer as UTF-8.
        if (m_encoding->Encoding() == TableEncoding::utf8 &&
            (m_byteOrderMark || m_separator == ';'))
            writer.Raw("\xEF\xBB\xBF");
        std::vector<std::string_view> header;
        // With years set the payout columns are left out even on leaving, since a payout belongs
        // to the person and not to one working year.
        if (years) {
            header = {"person",      "personnel_number", "working_year",
                      "first_day",   "last_day",         "not_counted_days",
                      "earned_days", "used_days",        "balance_days"};
        } else {
            header = {"person",
                      "personnel_number",
                      "on",
                      "working_year_first_day",
                      "working_year_last_day",
                      "service_months",
                      "earned_days",
                      "used_days",
                      "balance_days",
                      "first_leave_from"};
            if (leaving) {
                header.push_back("payout_days");
                header.push_back("payout_rule");
            }
        }
        for (const std::string_view name : header) writer.Field(name);
        writer.EndRecord();
    }

    // A person's rows: the balance on the date, or one row per working year.
    void WritePerson(CsvWriter& writer, const Person& person, const DateValue& date, bool leaving,
                     bool years) {
        const LeaveBalance balance(HistoryOf(person));
        WarnOfEarlyLeaves(person, balance);
        // Names are held in UTF-8 and converted back once here, then reused for each of the
        // person's rows. Dates take the form of the hire date, so a person entered with DD.MM.YYYY
        // is answered that way whatever forms the events used.
        const Whose whose{m_encoding->FromUtf8(person.name), m_encoding->FromUtf8(person.number),
                          person.hire->form};

        std::optional<Payout> payout;
        if (leaving) payout = balance.OnLeaving(date);
        // On leaving, the balance that comes with the payout is used, so that the days written and
        // the payout rest on the same calculation.
        const BalanceOnDate on = payout ? payout->balance : balance.On(date);
        if (years) {
            WriteYears(writer, whose, on);
        } else {
            WriteOnDate(writer, whose, date, balance, on, payout);
        }
    }

    // A leave taken before six months of work is counted all the same, and said.
    void WarnOfEarlyLeaves(const Person& person, const LeaveBalance& balance) {
        const TableDateForm form = person.hire->form;
        // Each note names its leave by index in the history, which HistoryOf copies in the order
        // of person.leaves; that is why the index also finds the table row. A warning neither
        // marks the person bad nor changes the exit status.
        for (const BalanceNote& note : balance.Notes()) {
            const QString text =
                QCoreApplication::translate("lomaris-plan",
                                            "Строка %1: отпуск с %2 начинается раньше, чем "
                                            "через шесть месяцев работы: первый отпуск — с %3.")
                    .arg(person.leaveRows[note.leave])
                    .arg(QString::fromStdString(
                             TableDateText(person.leaves[note.leave].firstDay, form)),
                         QString::fromStdString(TableDateText(note.date, form)));
            m_errors << "lomaris-plan balance: warning: " << text.toStdString() << "\n";
        }
    }

    void Say(const QString& text) {
        m_errors << "lomaris-plan balance: " << text.toStdString() << "\n";
    }

    bool TableFailed(const std::vector<TableProblem>& problems) {
        for (const TableProblem& problem : problems) Say(schedule_text::TableProblemText(problem));
        return false;
    }

    void BadRow(const QString& text) {
        ++m_badRows;
        Say(text);
    }

    // The row's problem in its column; the person, if known, is left out.
    void Bad(Person* person, long row, Column column, const QString& what) {
        if (person) person->bad = true;
        BadRow(At(row, column) + what);
    }

    std::optional<TableDate> Date(Person* person, long row, Column column, const QString& text) {
        // The result keeps the form the date was written in along with the date itself. On nullopt
        // the error has already been reported and the person marked, so callers just return.
        const auto date = ReadTableDate(text.toStdString());
        if (!date) {
            Bad(person, row, column,
                QCoreApplication::translate("lomaris-plan",
                                            "%1 — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ.")
                    .arg(Quoted(text)));
        }
        return date;
    }

    std::optional<std::int32_t> Number(Person* person, long row, Column column,
                                       const QString& text) {
        // Only the digits 0 to 9 pass, so a sign, a decimal point, a space inside or a digit of
        // another script is "not a whole number" rather than out of range.
        bool number = !text.isEmpty();
        for (const QChar c : text)
            number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!number) {
            Bad(person, row, column,
                QCoreApplication::translate("lomaris-plan", "%1 — не целое число.")
                    .arg(Quoted(text)));
            return std::nullopt;
        }
        bool fits = false;
        // Nine digits always fit an int, the largest being 999999999. Longer text is not
        // converted: fits stays false and the message is the one about the limits, which suits a
        // number such as 10000000000.
        const int value = text.size() <= 9 ? text.toInt(&fits) : 0;
        if (!fits || value < kMinLeaveDays || value > kMaxLeaveDays) {
            Bad(person, row, column,
                QCoreApplication::translate("lomaris-plan", "%1 — число вне пределов от %2 до %3.")
                    .arg(Quoted(text))
                    .arg(kMinLeaveDays)
                    .arg(kMaxLeaveDays));
            return std::nullopt;
        }
        return value;
    }

    void Empty(Person* person, long row, Column column) {
        Bad(person, row, column, QCoreApplication::translate("lomaris-plan", "пусто."));
    }

    void ReadRow(long row, const std::array<QString, kColumnCount>& f) {
        const std::string name = f[kPerson].toStdString();
        const std::string number = f[kNumber].toStdString();
        // With neither a name nor a number there is no person to mark, so the row is only
        // reported. The person column is named, though either cell would do.
        if (name.empty() && number.empty()) return Empty(nullptr, row, kPerson);
        Person& person = PersonOf(row, name, number);
        // The three parts of a row are read independently: a bad hire date does not stop the
        // annual days or the event from being checked, so one run shows as many problems as it
        // can.
        if (!f[kHireDate].isEmpty()) ReadHireDate(person, row, f[kHireDate]);
        if (!f[kAnnualDays].isEmpty()) ReadAnnualDays(person, row, f[kAnnualDays]);
        ReadEvent(person, row, f);
    }

    // The person a row is of, told by personnel number or by name where it is empty; added
    // on the person's first row.
    Person& PersonOf(long row, const std::string& name, const std::string& number) {
        const std::string& key = number.empty() ? name : number;
        // Numbers and names have separate maps, so a number never matches a name that looks like
        // it. The index offered is the place the new person will take, m_people.size() before the
        // insertion; for a known key try_emplace ignores it and returns the stored one.
        auto [it, added] =
            (number.empty() ? m_byName : m_byNumber).try_emplace(key, m_people.size());
        if (added) {
            m_people.emplace_back();
            // The name comes from the person's first row; a different spelling on a later row with
            // the same personnel number is ignored.
            m_people.back().name = name;
            m_people.back().number = number;
            m_people.back().firstRow = row;
        }
        // The reference holds only until the next new person, as growing the vector may move its
        // elements. The maps store indexes for the same reason.
        return m_people[it->second];
    }

    // The hire date may stand on any of the person's rows, and must agree where it is given
    // again.
    void ReadHireDate(Person& person, long row, const QString& text) {
        const auto hire = Date(&person, row, kHireDate, text);
        if (!hire) return;
        // The first date given wins and also sets the form of the person's dates in the answer.
        // Only the dates are compared, so 2024-02-01 and 01.02.2024 agree.
        if (!person.hire) {
            person.hire = hire;
            person.hireRow = row;
        } else if (person.hire->date != hire->date) {
            Disagrees(person, row, kHireDate, text, person.hireRow,
                      TableDateText(person.hire->date, person.hire->form));
        }
    }

    // The same of the annual days.
    void ReadAnnualDays(Person& person, long row, const QString& text) {
        const auto days = Number(&person, row, kAnnualDays, text);
        if (!days) return;
        if (!person.annualDays) {
            person.annualDays = days;
            person.annualRow = row;
        } else if (*person.annualDays != *days) {
            Disagrees(person, row, kAnnualDays, text, person.annualRow,
                      std::to_string(*person.annualDays));
        }
    }

    // The row's event, if it has a kind: a leave, or days that do not count.
    void ReadEvent(Person& person, long row, const std::array<QString, kColumnCount>& f) {
        const auto kind = KindOf(f[kKind]);
        if (!kind) {
            return Bad(&person, row, kKind,
                       QCoreApplication::translate(
                           "lomaris-plan",
                           "%1 — не вид события: отпуск (leave), без сохранения (unpaid), по "
                           "уходу за ребёнком (child_care) или прогул (absence).")
                           .arg(Quoted(f[kKind])));
        }
        // A row without a kind ends here, so whatever stands in its date and days cells is not
        // looked at.
        if (*kind == EventKind::none) return;
        if (f[kFirstDay].isEmpty()) return Empty(&person, row, kFirstDay);
        const auto first = Date(&person, row, kFirstDay, f[kFirstDay]);
        if (!first) return;
        std::optional<TableDate> last;
        if (!f[kLastDay].isEmpty()) {
            last = Date(&person, row, kLastDay, f[kLastDay]);
            if (!last) return;
            // The last day may equal the first, which is an event of one day; only an earlier one
            // is refused.
            if (last->date < first->date) {
                return Bad(&person, row, kLastDay,
                           QCoreApplication::translate("lomaris-plan", "%1 — раньше даты начала.")
                               .arg(Quoted(f[kLastDay])));
            }
        }
        person.eventRows.push_back(row);
        person.eventDays.push_back(first->date);

        // A leave can do without a last day when it has a number of days; the other kinds cannot,
        // so the check for an empty last day comes after this branch.
        if (*kind == EventKind::leave) return ReadLeave(person, row, f[kDays], first->date, last);
        if (!last) return Empty(&person, row, kLastDay);
        const UncountedKind uncounted = *kind == EventKind::unpaid      ? UncountedKind::unpaid
                                        : *kind == EventKind::childCare ? UncountedKind::childCare
                                                                        : UncountedKind::absence;
        person.uncounted.push_back({uncounted, first->date, last->date});
    }

    // A leave of so many days, or from its first day to its last.
    void ReadLeave(Person& person, long row, const QString& daysText, const DateValue& first,
                   const std::optional<TableDate>& last) {
        // The number of days takes precedence: when a row gives both, the last day has been
        // checked against the first in ReadEvent but does not shape the leave. Either way the
        // planner's calendar and counting mode apply, which is how the settings affect a balance.
        if (!daysText.isEmpty()) {
            const auto days = Number(&person, row, kDays, daysText);
            if (!days) return;
            person.leaves.push_back(
                LeaveTaken(m_planner.Calendar(), m_planner.IncludesDaysOff(), first, *days));
        } else if (last) {
            person.leaves.push_back(LeaveTakenBetween(
                m_planner.Calendar(), m_planner.IncludesDaysOff(), first, last->date));
        } else {
            return Empty(&person, row, kDays);
        }
        // Reached only when a leave was added just above; the failing branches return first, which
        // keeps leaveRows in step with leaves.
        person.leaveRows.push_back(row);
    }

    void Disagrees(Person& person, long row, Column column, const QString& text, long otherRow,
                   const std::string& other) {
        // Both values are shown together with the row that gave the first one, since the mistake
        // may be in either. The person is left out rather than answered from one of them.
        Bad(&person, row, column,
            QCoreApplication::translate("lomaris-plan",
                                        "%1, а в строке %2 у того же сотрудника — %3.")
                .arg(Quoted(text))
                .arg(otherRow)
                .arg(Quoted(QString::fromStdString(other))));
    }

    // What can be told only once all of a person's rows are read.
    void Check(Person& person) {
        // A bad person has had an error reported already and gets no answer, so further checks
        // would only add messages that may follow from the first one.
        if (person.bad) return;
        if (!person.hire) {
            return Bad(&person, person.firstRow, kHireDate,
                       QCoreApplication::translate(
                           "lomaris-plan",
                           "пусто, и ни в одной строке этого сотрудника даты приёма нет."));
        }
        for (std::size_t i = 0; i < person.eventDays.size(); ++i) {
            // An event on the hire date itself is accepted. The loop goes on after an error, so
            // each event that is too early is named with its own row.
            if (person.eventDays[i] < person.hire->date) {
                Bad(&person, person.eventRows[i], kFirstDay,
                    QCoreApplication::translate("lomaris-plan", "%1 — раньше даты приёма %2.")
                        .arg(Quoted(QString::fromStdString(
                                 TableDateText(person.eventDays[i], person.hire->form))),
                             Quoted(QString::fromStdString(
                                 TableDateText(person.hire->date, person.hire->form)))));
            }
        }
    }

    const LeavePlanner& m_planner;
    std::ostream& m_errors;
    std::optional<TableText> m_encoding;  // the table's, for the answer in the same form
    char m_separator = ',';
    bool m_byteOrderMark = false;
    std::vector<Person> m_people;
    std::unordered_map<std::string, std::size_t> m_byNumber, m_byName;
    long m_badRows = 0;
    long m_answered = 0;
};

int UsageError(std::ostream& errors, const std::string& message) {
    errors << "lomaris-plan balance: " << message << "\n" << Usage();
    return kNothingAnswered;
}

int Refuse(std::ostream& errors, const std::string& message) {
    errors << "lomaris-plan balance: " << message << "\n";
    return kNothingAnswered;
}

// Why the table file cannot be opened, in the schedule's words.
TableProblem CannotOpen(const std::filesystem::path& file) {
    TableProblem problem{TableProblemKind::cannotRead, 0, ScheduleColumn::none, {}};
    std::error_code error;
    // A folder is tested for first because opening one for reading can succeed on some systems and
    // fail only later. This overload reports failure through error instead of throwing, and then
    // simply answers false.
    if (std::filesystem::is_directory(file, error)) {
        problem.readFailure = TableReadFailure::folder;
    } else if (errno == ENOENT) {
        problem.readFailure = TableReadFailure::missing;
    } else if (errno == EACCES) {
        problem.readFailure = TableReadFailure::denied;
    } else {
        problem.systemError = errno;
    }
    return problem;
}

// What `lomaris-plan balance` is asked, as given.
struct BalanceRequest {
    // RunBalance unpacks these members by position, so a change in their order must be made there
    // too. on and leaving have the same type, and swapping them would still compile.
    PlanOptions settings;
    std::string table;
    std::optional<DateValue> on, leaving;
    bool years = false;
};

// Takes an option's value into the request; what is wrong with it, for the user.
std::optional<std::string> TakeOption(const GivenOption& given, BalanceRequest& request) {
    const std::string name(given.name);
    if (name == "--years") {
        request.years = true;
    } else if (name == "--on" || name == "--leaving") {
        // Returning text means the option was refused; nullopt at the end means it was taken. An
        // option given twice keeps its last value.
        const auto day = ReadTableDate(given.value);
        if (!day)
            return name + " takes a date as YYYY-MM-DD or DD.MM.YYYY, not '" + given.value + "'";
        (name == "--on" ? request.on : request.leaving) = day->date;
    } else {
        return TakeSettingsOption(given, request.settings);
    }
    return std::nullopt;
}

std::string BalanceMistakeText(const CommandLineFailure& failure) {
    // kSyntax allows a single argument, so a stray one here is a second table, and this says so in
    // those terms. Other mistakes keep the common wording.
    if (failure.mistake == CommandLineMistake::strayArgument)
        return "one table only, not also '" + failure.argument + "'";
    return MistakeText(failure);
}

// The request on the command line, or the exit status when there is none to answer: the
// usage asked for, or a mistake in the line said with the usage.
std::variant<BalanceRequest, int> ReadRequest(const std::vector<std::string>& args,
                                              std::ostream& out, std::ostream& errors) {
    const CommandLine line = ReadCommandLine(kSyntax, args);
    BalanceRequest request;
    // Set before the options are taken, so that an option can replace the current folder.
    request.settings.folder = ".";
    for (const GivenOption& given : line.options) {
        if (const auto mistake = TakeOption(given, request)) return UsageError(errors, *mistake);
    }
    // The order decides which message the user gets: first a bad option value, then a mistake in
    // the line, then help. Help therefore ends with status 0 only on a line without such mistakes,
    // and does not need a table.
    if (line.failure) return UsageError(errors, BalanceMistakeText(*line.failure));
    if (line.help) {
        out << Usage();
        return 0;
    }
    if (line.arguments.empty()) return UsageError(errors, "the table is needed");
    if (request.on && request.leaving)
        return UsageError(errors, "--on and --leaving exclude each other");
    request.table = line.arguments.front();
    return request;
}

}  // namespace

int RunBalance(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    const std::variant<BalanceRequest, int> read = ReadRequest(args, out, errors);
    if (const int* status = std::get_if<int>(&read)) return *status;
    const auto& [settings, table, on, leaving, years] = std::get<BalanceRequest>(read);
    DateValue date;
    if (leaving) {
        date = *leaving;
    } else if (on) {
        date = *on;
    } else {
        const auto now = CurrentLocalServices().LocalNow();
        if (!now) return Refuse(errors, "the clock cannot be read: give --on");
        // Today's date is taken at midnight, with no time of day, since the calculation works in
        // whole days.
        date = DateValue::FromParts(now->year, now->month, now->day, 0, 0, 0);
    }

    try {
        const LeavePlanner planner(settings);
        for (const std::string& warning : planner.SettingsWarnings())
            errors << "lomaris-plan balance: warning: " << warning << "\n";

        // Cleared so that an error code left by earlier work, such as reading the settings, is not
        // taken for the reason the table did not open.
        errno = 0;
        std::ifstream in(table, std::ios::binary);
        if (!in || std::filesystem::is_directory(table)) {
            return Refuse(errors, schedule_text::TableProblemText(CannotOpen(table)).toStdString());
        }
        BalanceTable balances(planner, errors);
        // Read has already said what is wrong, so only the status is returned.
        if (!balances.Read(in)) return kNothingAnswered;
        if (!balances.Write(out, date, leaving.has_value(), years))
            return Refuse(errors,
                          std::string("cannot write the balances: ") + std::strerror(errno));
        if (balances.BadRows() == 0) return 0;
        // In the words of the rows' errors above it.
        errors << "lomaris-plan balance: "
               << QCoreApplication::translate("lomaris-plan",
                                              "Строк с ошибками: %1; не посчитано сотрудников: "
                                              "%2 из %3.")
                      .arg(balances.BadRows())
                      .arg(balances.People() - balances.Answered())
                      .arg(balances.People())
                      .toStdString()
               << "\n";
        // With five people of whom two were left out, the summary says 2 of 5 and the status is 1.
        // Had all five been left out, it would be 2, although the heading was written.
        return balances.Answered() > 0 ? kSomeRowsBad : kNothingAnswered;
    } catch (const PlanError& error) {
        // The settings are read when the planner is built, before the table is opened, so
        // unreadable settings end the run with nothing written to the output.
        return Refuse(errors, error.what());
    }
}
