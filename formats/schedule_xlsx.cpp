/*
 * Turns a computed leave schedule into a spreadsheet workbook of three sheets: the printable form,
 * the list of findings and a grid of people against days. WriteScheduleWorkbook hands the safe
 * file write a callback that builds the workbook straight into the output. There WorkbookWriter
 * registers the cell styles first and then writes the sheets one after another. Before each sheet
 * begins, its data is gone through once to measure column widths and find the last row, because
 * both go into the sheet's setup ahead of the rows. Rows are then begun from the top down and
 * their cells written left to right, the order the sheet format requires.
 */
#include "formats/schedule_xlsx.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QIODevice>

#include "formats/xlsx_stream.h"
#include "platform/day_palette.h"
#include "texts/schedule_text.h"

namespace {

using schedule_text::FormTexts;
using xlsx::ColumnIndex;
using xlsx::Format;
using xlsx::RowIndex;
using xlsx::Style;

// The pictures' colours, so that a day reads the same on screen, on paper and in the sheet.
constexpr xlsx::Colour kCountedFill = day_palette::kCountedFill;  // a day of leave that counts
// The ground behind the hatch: m_uncounted uses this colour as its background and kUncountedHatch
// for the lines drawn over it.
constexpr xlsx::Colour kUncountedFill =
    day_palette::kUncountedFill;  // a day of leave that does not count
constexpr xlsx::Colour kUncountedHatch = day_palette::kUncountedHatch;
constexpr xlsx::Colour kDayOffFill = day_palette::kDayOffFill;
constexpr xlsx::Colour kDayOffText = day_palette::kDayOffText;
constexpr xlsx::Colour kHolidayFill = day_palette::kHolidayFill;
constexpr xlsx::Colour kMovedFill = day_palette::kMovedFill;
constexpr xlsx::Colour kWorkingFill = day_palette::kWorkingFill;
constexpr xlsx::Colour kOverLimitFill = day_palette::kOverLimitFill;
constexpr xlsx::Colour kOverLimitText = 0x7A1010;
constexpr xlsx::Colour kWhite = 0xFFFFFF;

// A format of the cell, not text: a date is stored as a day number and this only governs how it is
// shown, so dates still sort and compare as dates.
constexpr char kDateFormat[] = "dd.mm.yyyy";

// Column widths in characters of the default font: what the longest text needs, within
// limits; longer texts wrap.
constexpr double kNarrowest = 4;
// Caps measured texts only: AtLeast() can set a wider column. A text of 58 characters already
// reaches 60, and one of 80 gets 60 too and must wrap.
constexpr double kWidest = 60;

// Collects the width of each column of one sheet while its texts are gone through. Widths only
// grow, so texts may be measured in any order. The number of columns is fixed at the start and a
// column's index isn't checked, so it must be below that number.
class Widths {
public:
    // Every column starts at `least`, which is what a column with no measured text keeps.
    explicit Widths(std::size_t columns, double least = kNarrowest) : m_widths(columns, least) {}
    void Fit(std::size_t column, const QString& text) {
        // Each line of a text that wraps on its own.
        for (const QString& line : text.split(QLatin1Char('\n'))) FitLine(column, line.size());
    }
    // A text of the table, in UTF-8, measured as the same text in a QString, without making
    // one: the sheets fit their columns to every name, number and department of thousands.
    void Fit(std::size_t column, const std::string& text) {
        // A text with line breaks goes to the QString overload, which measures each line by
        // itself; the count below would take all its lines for one long line.
        if (text.find('\n') != std::string::npos) return Fit(column, QString::fromStdString(text));
        // Counts what QString::size() would give, so both overloads yield the same width. "Ян" is
        // four bytes, of which two are first bytes, so it counts 2; a character of four bytes,
        // such as an emoji, counts once in each test below and so also gives 2.
        qsizetype units = 0;  // of UTF-16
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80) ++units;  // a character's first byte
            if (byte >= 0xF0) ++units;           // beyond the first plane: a surrogate pair
        }
        FitLine(column, units);
    }
    // Sets a floor and never narrows a column, so it may come before or after the Fit() calls.
    void AtLeast(std::size_t column, double width) {
        m_widths[column] = std::max(m_widths[column], width);
    }
    double Width(std::size_t column) const { return m_widths[column]; }
    // The columns carry style 0, no look of their own. WriteDays appends its day columns after
    // these, so the order here is the order in the sheet.
    std::vector<xlsx::ColumnLook> Columns() const {
        std::vector<xlsx::ColumnLook> columns;
        for (const double width : m_widths) columns.push_back({width, 0});
        return columns;
    }

private:
    // Two characters of margin are added before the cap: a line of 10 characters asks for 12. An
    // empty text asks for 2, which is below the usual least width and changes nothing.
    void FitLine(std::size_t column, qsizetype length) {
        m_widths[column] =
            std::max(m_widths[column], std::min(kWidest, static_cast<double>(length) + 2));
    }

    std::vector<double> m_widths;
};

// The height of a line of the default font, in points.
constexpr double kLineHeight = 15;

// The lines a text takes in a column `width` characters wide, wrapped at spaces.
int LinesWrapped(const QString& text, double width) {
    // One character of the width is kept back as margin, and at least one is left: with a room of
    // zero the loop that breaks long words would never end.
    const auto room = std::max<qsizetype>(1, static_cast<qsizetype>(width) - 1);
    int lines = 0;
    // Each paragraph starts a line even when empty, so an empty text counts as one line and two
    // breaks in a row give a blank line.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        ++lines;
        qsizetype used = 0;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            // The 1 is the space before the word, needed only when something already stands on the
            // line. With a room of 10, "aaaa bbbb cccc" fills 4, then 9; the third word would need
            // 14, so it starts a second line with 4 used.
            const qsizetype needed = used == 0 ? word.size() : used + 1 + word.size();
            if (used > 0 && needed > room) {
                ++lines;
                used = word.size();
            } else {
                used = needed;
            }
            // A word longer than the column breaks where it must.
            while (used > room) {
                // With a room of 10, a word of 25 characters leaves 15, then 5, adding two lines;
                // the next word continues after those 5.
                ++lines;
                used -= room;
            }
        }
    }
    return lines;
}

// Writes one schedule into one workbook. It holds both by reference, so they must outlive it. The
// texts and the styles are ready once it is constructed; Write() is then meant to be called once,
// as every call would add the three sheets again.
class WorkbookWriter {
public:
    WorkbookWriter(xlsx::Workbook& book, const Schedule& schedule)
        : m_book(book),
          m_schedule(schedule),
          m_texts(schedule_text::ScheduleFormTexts(schedule.year, schedule.maxAway)) {
        MakeFormats();
    }

    QString Title() const { return m_texts.title + QLatin1Char(' ') + m_texts.year; }

    // The order of these calls is the order of the sheets in the workbook.
    void Write() {
        WriteSchedule();
        WriteCheck();
        WriteDays();
    }

private:
    Style Add(const Format& format) { return m_book.AddStyle(format); }

    // Registers each distinct look once and keeps its number, so thousands of cells share a few
    // styles. It runs in the constructor, before any sheet begins; until then every style member
    // is 0, the plain look.
    void MakeFormats() {
        using H = Format::Horizontal;
        using V = Format::Vertical;
        m_bold = Add({.bold = true});
        m_title = Add({.bold = true, .fontSize = 14, .horizontal = H::centre});
        m_centred = Add({.horizontal = H::centre});
        m_small = Add({.fontSize = 8, .horizontal = H::centre});
        m_smallRight = Add({.fontSize = 8, .horizontal = H::right, .wrap = true});
        m_right = Add({.horizontal = H::right});
        m_line = Add({.borders = Format::bottom});  // a place to write by hand
        m_box = Add({.horizontal = H::centre, .borders = Format::box});
        m_wrapLeft = Add({.vertical = V::top, .wrap = true});

        m_heading = Add({.bold = true,
                         .horizontal = H::centre,
                         .vertical = V::centre,
                         .wrap = true,
                         .borders = Format::box});
        m_number = Add({.fontSize = 8, .horizontal = H::centre, .borders = Format::box});
        m_cell = Add({.vertical = V::top, .wrap = true, .borders = Format::box});
        m_cellCentred = Add({.horizontal = H::centre, .vertical = V::top, .borders = Format::box});
        m_date = Add({.horizontal = H::centre,
                      .vertical = V::top,
                      .borders = Format::box,
                      .numberFormat = kDateFormat});

        // The days sheet.
        m_dayOffColumn = Add({.pattern = Format::Pattern::solid, .fill = kDayOffFill});
        m_counted = Add({.bold = true,
                         .fontColour = kWhite,
                         .horizontal = H::centre,
                         .pattern = Format::Pattern::solid,
                         .fill = kCountedFill});
        // In a patterned fill the fill colour draws the lines and the background shows between
        // them; in a solid fill, as in m_counted, the fill colour is the whole cell. Swapping the
        // two here would invert the hatch.
        m_uncounted = Add({.bold = true,
                           .horizontal = H::centre,
                           .pattern = Format::Pattern::lightUp,
                           .fill = kUncountedHatch,
                           .background = kUncountedFill});
        // Black text is the font's own colour.
        const auto dayHeading = [this](xlsx::Colour fill, std::optional<xlsx::Colour> text) {
            // The heading cell holds the whole date and shows only its day: 3 March appears as 03.
            Format format{.fontSize = 8,
                          .fontColour = text,
                          .horizontal = H::centre,
                          .borders = Format::box,
                          .numberFormat = "dd"};
            // A white heading gets no fill at all, so the ordinary working day stays a plain cell
            // with a box round it.
            if (fill != kWhite) {
                format.pattern = Format::Pattern::solid;
                format.fill = fill;
            }
            return Add(format);
        };
        m_workingDay = dayHeading(kWhite, std::nullopt);
        m_weekendDay = dayHeading(kDayOffFill, kDayOffText);
        m_holidayDay = dayHeading(kHolidayFill, kWhite);
        m_movedDay = dayHeading(kMovedFill, kWhite);
        m_workingWeekendDay = dayHeading(kWorkingFill, kWhite);
        m_month = Add({.bold = true, .horizontal = H::centre, .borders = Format::box});
        // This and m_away both have a top border, so one line runs across the whole row and parts
        // the count from the people above it.
        m_awayLabel = Add({.italic = true, .borders = Format::top});
        m_away = Add({.fontSize = 8, .horizontal = H::centre, .borders = Format::top});
        m_overLimit = Add({.bold = true,
                           .fontSize = 8,
                           .fontColour = kOverLimitText,
                           .horizontal = H::centre,
                           .pattern = Format::Pattern::solid,
                           .fill = kOverLimitFill,
                           .borders = Format::box,
                           .borderColour = kOverLimitText});
    }

    // Cells merged across a row: the text in the first, the others blank in its style so
    // that its borders run the whole width.
    void MergeAcross(ColumnIndex first, ColumnIndex last, const QString& text, Style style) {
        // Row() must have been called for this row first: the cells go into the current row and
        // the merge takes its number from m_row.
        m_book.String(first, text, style);
        for (ColumnIndex col = first + 1; col <= last; ++col) m_book.Blank(col, style);
        m_book.Merge(m_row, first, m_row, last);
    }
    // Begins a row and remembers its number for MergeAcross(). All rows are begun through here,
    // since a row begun on m_book directly would leave m_row behind and put merges in the wrong
    // row. A height of 0 asks for no height of its own.
    void Row(RowIndex row, double height = 0) {
        m_row = row;
        m_book.Row(row, height);
    }
    // A date cell; a date the spreadsheet cannot hold (before 1900) as its text.
    void Date(ColumnIndex col, const DateValue& date, Style style) {
        const auto parts = date.Calendar();
        // A date with no calendar parts becomes an empty cell in the same style, so its borders
        // stay unbroken. WriteCheck counts on this for findings that have no days.
        if (!parts) return m_book.Blank(col, style);
        const std::optional<std::int32_t> serial =
            xlsx::DaySerial(parts->year, parts->month, parts->day);
        if (!serial) return m_book.String(col, QString::fromStdU16String(date.ToText()), style);
        // The day number in the spreadsheets' count from 1900, for example 45292 for 1 January
        // 2024; the style must carry a date format or the bare number would show.
        m_book.Number(col, *serial, style);
    }

    // "График отпусков": the form T-7.
    void WriteSchedule() {
        // Rows and columns are counted from 0 throughout: kHead is row 18 as a spreadsheet shows
        // it, with two rows of headings and one of column numbers, so the first part stands in row
        // 21.
        constexpr ColumnIndex kLast = 9;  // the tenth column
        constexpr RowIndex kHead = 17;
        constexpr RowIndex kFirstPart = kHead + 3;

        // The columns fit their longest texts, and come before the rows in the file: the
        // notes are worked out once, for both.
        Widths widths(kLast + 1);
        for (const std::size_t col : {0, 1, 2, 3, 9}) widths.AtLeast(col, 16);
        // The longest word of their headings ("запланированная") on one line.
        for (ColumnIndex col = 4; col <= 8; ++col) widths.AtLeast(col, 18);
        // One note for each part, at the same index as the part; the row loop below relies on
        // that.
        std::vector<QString> notes;
        notes.reserve(m_schedule.parts.size());
        for (const SchedulePart& part : m_schedule.parts) {
            const SchedulePerson& person = m_schedule.people[part.person];
            widths.Fit(0, m_schedule.departments[person.department].name);
            widths.Fit(1, person.position);
            widths.Fit(2, person.name);
            widths.Fit(3, person.personnelNumber);
            notes.push_back(m_dates.PartNote(part));
            widths.Fit(9, notes.back());
        }
        // One row is left empty between the last part and the signatures. With 3 parts, they take
        // rows 20 to 22, row 23 stays empty and afterParts is 24; the captions under the signature
        // lines go in row 25, the last row.
        const auto afterParts = static_cast<RowIndex>(kFirstPart + m_schedule.parts.size() + 1);

        xlsx::SheetSetup setup;
        setup.name = m_texts.scheduleSheet.toStdString();
        setup.lastRow = afterParts + 1;
        setup.lastColumn = kLast;
        setup.columns = widths.Columns();
        // A count of rows, so rows 0 to 19 stay in place and the first part is the first to
        // scroll. repeatRows below holds the first and last row instead, both included: the two
        // heading rows and the numbers.
        setup.frozenRows = kFirstPart;
        setup.landscape = true;
        setup.paperSize = 9;  // A4
        setup.fitToPageWidth = true;
        setup.repeatRows = {kHead, kHead + 2};
        m_book.BeginSheet(setup);

        Row(0);
        MergeAcross(7, kLast, m_texts.formName, m_smallRight);
        Row(1);
        MergeAcross(7, kLast, m_texts.formApproval, m_smallRight);
        Row(2);
        m_book.String(kLast, m_texts.code, m_box);
        Row(3);
        m_book.String(8, m_texts.okudForm, m_right);
        m_book.String(kLast, m_texts.okudCode, m_box);
        Row(4);
        // An empty text in a bottom border makes a line to write on across seven cells; the
        // caption in the next row stands under it.
        MergeAcross(0, 6, QString(), m_line);
        m_book.String(8, m_texts.okpo, m_right);
        m_book.Blank(kLast, m_box);
        Row(5);
        MergeAcross(0, 6, m_texts.organisationCaption, m_small);

        Row(7);
        MergeAcross(0, 5, m_texts.unionOpinion, m_wrapLeft);
        MergeAcross(7, kLast, m_texts.approve, m_bold);
        Row(8);
        m_book.String(7, m_texts.head);
        MergeAcross(8, kLast, QString(), m_line);
        Row(9);
        m_book.String(2, m_texts.documentNumber, m_box);
        m_book.String(3, m_texts.documentDate, m_box);
        MergeAcross(8, kLast, m_texts.position, m_small);
        Row(10);
        m_book.Blank(2, m_box);
        m_book.Blank(3, m_box);
        m_book.Blank(7, m_line);
        MergeAcross(8, kLast, QString(), m_line);
        Row(11);
        m_book.String(7, m_texts.signature, m_small);
        MergeAcross(8, kLast, m_texts.signatureName, m_small);
        Row(12);
        MergeAcross(7, kLast, m_texts.approvalDate, m_centred);

        Row(14);
        MergeAcross(0, kLast, m_texts.title, m_title);
        Row(15);
        MergeAcross(0, kLast, m_texts.year, m_centred);

        // Two rows of headings: four columns and the note headed over both, the leave's
        // three and the transfer's two under their groups. Room for the long headings to
        // wrap whole words.
        constexpr ColumnIndex kOverBoth[] = {0, 1, 2, 3, 9};
        Row(kHead, 30);
        for (ColumnIndex col = 0; col <= 3; ++col)
            m_book.String(col, m_texts.columns[col], m_heading);
        MergeAcross(4, 6, m_texts.leaveGroup, m_heading);
        MergeAcross(7, 8, m_texts.transferGroup, m_heading);
        m_book.String(kLast, m_texts.columns[kLast], m_heading);
        // These merges reach into the next row before it is begun. Only the upper cell holds the
        // heading's text.
        for (const ColumnIndex col : kOverBoth) m_book.Merge(kHead, col, kHead + 1, col);
        Row(kHead + 1, 45);
        for (ColumnIndex col = 0; col <= kLast; ++col) {
            const bool over = col <= 3 || col == kLast;
            if (over) {
                // The lower half of a heading merged over two rows: it has no text but needs the
                // style, or the box would lack its lower edge.
                m_book.Blank(col, m_heading);
            } else {
                m_book.String(col, m_texts.columns[col], m_heading);
            }
        }
        Row(kHead + 2);
        // The form's columns are numbered from 1 to 10 under their headings.
        for (ColumnIndex col = 0; col <= kLast; ++col)
            m_book.String(col, QString::number(col + 1), m_number);

        RowIndex row = kFirstPart;
        for (std::size_t i = 0; i < m_schedule.parts.size(); ++i) {
            const SchedulePart& part = m_schedule.parts[i];
            const SchedulePerson& person = m_schedule.people[part.person];
            Row(row++);
            m_book.String(0, m_schedule.departments[person.department].name, m_cell);
            m_book.String(1, person.position, m_cell);
            m_book.String(2, person.name, m_cell);
            m_book.String(3, person.personnelNumber, m_cellCentred);
            m_book.Number(4, part.calendarDays, m_cellCentred);
            Date(5, part.firstDay, m_date);
            // The next three cells are left empty to be filled in later. They keep the box, and
            // columns 6 and 8 also have the date format, so a date typed there looks like the
            // planned one.
            m_book.Blank(6, m_date);
            m_book.Blank(7, m_cell);
            m_book.Blank(8, m_date);
            m_book.String(9, notes[i], m_cell);
            QString().swap(notes[i]);  // no longer needed
        }
        Row(afterParts);
        MergeAcross(0, 1, m_texts.hrHead, 0);
        m_book.Blank(2, m_line);
        MergeAcross(3, 5, QString(), m_line);
        MergeAcross(6, 8, QString(), m_line);
        Row(afterParts + 1);
        m_book.String(2, m_texts.position, m_small);
        MergeAcross(3, 5, m_texts.signature, m_small);
        MergeAcross(6, 8, m_texts.signatureName, m_small);
        m_book.EndSheet();
    }

    // "Проверка": the findings, one a row.
    void WriteCheck() {
        constexpr RowIndex kHead = 2;
        // The number of columns follows the texts, but columns up to 7 are addressed by number
        // below, so checkColumns must hold at least eight headings.
        const auto columns = static_cast<ColumnIndex>(m_texts.checkColumns.size());
        Widths widths(columns);
        for (ColumnIndex col = 0; col < columns; ++col) widths.Fit(col, m_texts.checkColumns[col]);
        // A date shown as dd.mm.yyyy has 10 characters, and 12 is that plus the margin FitLine()
        // adds. The dates are cells of numbers and are never measured, hence the floor.
        widths.AtLeast(5, 12);
        widths.AtLeast(6, 12);
        // The findings' texts fit the columns first; the rows that wrap are then as tall as
        // their lines in the column's width, or a spreadsheet program shows their lines over
        // the next row's (it keeps the heights a file gives its rows).
        static const std::string kNone;
        // Gives the department, name and personnel number of a finding as references, so nothing
        // is copied in either pass. A finding without a department or a person gets kNone, which
        // is static so that the references to it stay valid.
        const auto who = [this](const ScheduleFinding& finding) {
            const FindingSubject subject = m_schedule.SubjectOf(finding);
            const std::string& department = subject.department != kNoIndex
                                                ? m_schedule.departments[subject.department].name
                                                : kNone;
            const SchedulePerson* person =
                subject.person != kNoIndex ? &m_schedule.people[subject.person] : nullptr;
            return std::tuple<const std::string&, const std::string&, const std::string&>(
                department, person ? person->name : kNone,
                person ? person->personnelNumber : kNone);
        };
        // The findings' texts are made once and kept, as their widths are needed before the sheet
        // begins and the texts again in the rows. texts[i] belongs to findings[i].
        std::vector<QString> texts;
        texts.reserve(m_schedule.findings.size());
        for (const ScheduleFinding& finding : m_schedule.findings) {
            const auto [department, name, personnelNumber] = who(finding);
            texts.push_back(schedule_text::FindingText(m_schedule, finding));
            widths.Fit(2, department);
            widths.Fit(3, name);
            widths.Fit(4, personnelNumber);
            widths.Fit(7, texts.back());
        }

        xlsx::SheetSetup setup;
        setup.name = m_texts.checkSheet.toStdString();
        // At least one row below the headings is counted, since an empty list still writes its
        // message there. Four findings take rows 3 to 6, so the last row is 6.
        setup.lastRow = kHead + static_cast<RowIndex>(std::max<std::size_t>(1, texts.size()));
        setup.lastColumn = columns - 1;
        setup.columns = widths.Columns();
        setup.frozenRows = kHead + 1;
        setup.landscape = true;
        setup.paperSize = 9;
        setup.fitToPageWidth = true;
        setup.repeatRows = {kHead, kHead};
        m_book.BeginSheet(setup);

        Row(0);
        m_book.String(0, m_texts.checkTitle, m_bold);
        Row(kHead);
        for (ColumnIndex col = 0; col < columns; ++col)
            m_book.String(col, m_texts.checkColumns[col], m_heading);
        if (m_schedule.findings.empty()) {
            Row(kHead + 1);
            m_book.String(0, m_texts.noFindings);
        }
        RowIndex row = kHead + 1;
        for (std::size_t i = 0; i < m_schedule.findings.size(); ++i) {
            const ScheduleFinding& finding = m_schedule.findings[i];
            // Measured against the final width of column 7, which is why it waits until every text
            // has been fitted. A text of three lines makes a row 45 points high; one line leaves
            // the height unset.
            const int lines = LinesWrapped(texts[i], widths.Width(7));
            Row(row++, lines > 1 ? kLineHeight * lines : 0);
            m_book.Number(0, static_cast<std::int64_t>(i) + 1, m_cellCentred);
            const long tableRow = schedule_text::FindingRow(m_schedule, finding);
            // A finding that belongs to no row of the table gives 0 or less, and its cell is left
            // blank.
            if (tableRow > 0) {
                m_book.Number(1, tableRow, m_cellCentred);
            } else {
                m_book.Blank(1, m_cellCentred);
            }
            const auto [department, name, personnelNumber] = who(finding);
            m_book.String(2, department, m_cell);
            m_book.String(3, name, m_cell);
            m_book.String(4, personnelNumber, m_cellCentred);
            // A part's own days; a department's days over the limit, or its one busiest run.
            const std::optional<DayRun> days = m_schedule.DaysOf(finding);
            Date(5, days ? days->first : DateValue::Null(), m_date);
            Date(6, days ? days->last : DateValue::Null(), m_date);
            m_book.String(7, texts[i], m_cell);
        }
        m_book.EndSheet();
    }

    // A day may be of several kinds at once and the first match decides: a holiday on a weekend is
    // coloured as a holiday, and a weekend day that is worked as a working one. Moving the weekend
    // test up would hide the others.
    Style DayHeading(const DayKinds& kinds) const {
        if (kinds.holiday) return m_holidayDay;
        if (kinds.movedDayOff) return m_movedDay;
        if (kinds.workingWeekend) return m_workingWeekendDay;
        if (kinds.weekend) return m_weekendDay;
        return m_workingDay;
    }

    // "По дням": a row per person, a column per day.
    void WriteDays() {
        constexpr ColumnIndex kFirstDay = 5;
        // The months stand in row 5 and the days in row 6, under the title in row 0 and the
        // legend. The people begin in row 7.
        constexpr RowIndex kMonths = 5;
        constexpr RowIndex kDays = kMonths + 1;
        const auto dayCount = static_cast<std::size_t>(m_schedule.dayCount);

        Widths widths(kFirstDay);
        for (ColumnIndex col = 0; col < kFirstDay; ++col) widths.Fit(col, m_texts.daysColumns[col]);
        widths.AtLeast(0, 16);
        widths.AtLeast(1, 16);
        // A person's row, and each department's count of those away below its people, a
        // row of space after it.
        RowIndex lastRow = kDays;
        // This count must follow the same layout as the loop that writes the rows. With
        // departments of 3 and 2 people, it goes from 6 to 10, skips one empty row to 11 and ends
        // at 14: people in rows 7 to 9, their count in 10, then people in 12 and 13 and the count
        // in 14.
        for (const ScheduleDepartment& department : m_schedule.departments) {
            for (const std::size_t p : department.people) {
                widths.Fit(1, m_schedule.people[p].name);
                widths.Fit(2, m_schedule.people[p].personnelNumber);
            }
            widths.Fit(0, department.name);
            lastRow += static_cast<RowIndex>(department.people.size() + 1);
            if (&department != &m_schedule.departments.back()) ++lastRow;
        }
        std::vector<xlsx::ColumnLook> columns = widths.Columns();
        for (std::size_t day = 0; day < dayCount; ++day) {
            // Days off are shaded down the whole column.
            columns.push_back({3.3, m_schedule.days[day].IsDayOff() ? m_dayOffColumn : Style{0}});
        }

        xlsx::SheetSetup setup;
        setup.name = m_texts.daysSheet.toStdString();
        setup.lastRow = lastRow;
        // A year of 366 days ends at column 370. With no days at all, one day column is still
        // counted, so the last column never falls among the name columns.
        setup.lastColumn =
            static_cast<ColumnIndex>(kFirstDay + std::max<std::size_t>(dayCount, 1) - 1);
        setup.columns = std::move(columns);
        setup.frozenRows = kDays + 1;
        setup.frozenColumns = kFirstDay;
        // On paper: the names on every page across, the months and days on every page down,
        // a page's width at most.
        setup.landscape = true;
        setup.paperSize = 9;
        setup.fitToPageWidth = true;
        setup.repeatRows = {kMonths, kDays};
        setup.repeatColumns = {0, kFirstDay - 1};
        m_book.BeginSheet(setup);

        Row(0);
        m_book.String(0, m_texts.daysTitle, m_bold);
        // The legend's lines start in row 1 and may fill rows up to 4; the months' row is fixed at
        // 5, so a fifth line would collide with it.
        for (qsizetype i = 0; i < m_texts.legend.size(); ++i) {
            Row(static_cast<RowIndex>(1 + i));
            m_book.String(0, m_texts.legend[i]);
        }

        // The name columns headed over the months' row and the days'.
        Row(kMonths);
        for (ColumnIndex col = 0; col < kFirstDay; ++col) {
            m_book.String(col, m_texts.daysColumns[col], m_heading);
            m_book.Merge(kMonths, col, kDays, col);
        }
        std::size_t monthStart = 0;
        for (std::size_t day = 0; day < dayCount; ++day) {
            // A month ends on the last day of all or when the next day is the first of a month.
            // The test for the last day comes first, so DayAt() isn't asked for a day past the
            // end.
            const bool monthEnds = day + 1 == dayCount || m_schedule.DayAt(day + 1).Day() == 1;
            if (!monthEnds) continue;
            const QString month = m_texts.monthNames.value(m_schedule.DayAt(day).Month() - 1);
            // January ends at day 30, counted from 0, so it spans columns 5 to 35 and February
            // starts from day 31.
            const auto first = static_cast<ColumnIndex>(kFirstDay + monthStart);
            const auto last = static_cast<ColumnIndex>(kFirstDay + day);
            // A month with a single day is written as a plain cell, as there is nothing to merge.
            if (first == last) {
                m_book.String(first, month, m_month);
            } else {
                MergeAcross(first, last, month, m_month);
            }
            monthStart = day + 1;
        }
        Row(kDays);
        // The lower cells of the headings merged from the months' row, blank but styled so that
        // the boxes close at the bottom.
        for (ColumnIndex col = 0; col < kFirstDay; ++col) m_book.Blank(col, m_heading);
        for (std::size_t day = 0; day < dayCount; ++day) {
            Date(static_cast<ColumnIndex>(kFirstDay + day), m_schedule.DayAt(day),
                 DayHeading(m_schedule.days[day]));
        }

        // Converted to UTF-8 once here, as the same mark is written for every day of leave of
        // every person.
        const std::string letter = m_texts.leaveMark.toStdString();
        RowIndex row = kDays + 1;
        for (std::size_t d = 0; d < m_schedule.departments.size(); ++d) {
            if (m_book.Failed()) return m_book.EndSheet();  // nothing more reaches the file
            const ScheduleDepartment& department = m_schedule.departments[d];
            for (const std::size_t p : department.people) {
                const SchedulePerson& person = m_schedule.people[p];
                Row(row++);
                m_book.String(0, department.name);
                m_book.String(1, person.name);
                m_book.String(2, person.personnelNumber);
                m_book.Number(3, person.entitledDays);
                m_book.Number(4, person.plannedDays);
                WriteLeaveDays(kFirstDay, person, letter);
            }
            Row(row);
            m_book.String(0, department.name, m_awayLabel);
            m_book.String(1, m_texts.awayRow, m_awayLabel);
            for (ColumnIndex col = 2; col < kFirstDay; ++col) m_book.Blank(col, m_awayLabel);
            for (std::size_t day = 0; day < dayCount; ++day) {
                const auto col = static_cast<ColumnIndex>(kFirstDay + day);
                const std::int32_t away = department.away[day];
                // Tested before the plain count, so a day over the limit always gets the warning
                // look. A day with nobody away stays blank rather than showing 0, but keeps the
                // top border so that the line isn't broken.
                if (m_schedule.IsOverLimit(d, day)) {
                    m_book.Number(col, away, m_overLimit);
                } else if (away > 0) {
                    m_book.Number(col, away, m_away);
                } else {
                    m_book.Blank(col, m_away);
                }
            }
            row += 2;
        }
        m_book.EndSheet();
    }

    void WriteLeaveDays(ColumnIndex firstDay, const SchedulePerson& person,
                        const std::string& letter) {
        // A person's parts may overlap: each day is written once, in order, the counted
        // mark winning.
        const auto dayCount = static_cast<std::size_t>(m_schedule.dayCount);
        // Resets every day for this person; without it the marks of the person before would
        // remain. The vector is a member so that its memory is used again for each row.
        m_marks.assign(dayCount, 0);  // 0 none, 1 not counted, 2 counted
        for (const std::size_t partIndex : person.parts) {
            // The span leaves out its end: from 10 to 13 marks days 10, 11 and 12, and an equal
            // start and end mark none. Its days index m_marks directly, so the end must not exceed
            // dayCount.
            const DaySpan span = m_schedule.parts[partIndex].inYear;
            for (std::size_t day = span.from; day < span.to; ++day) {
                auto& mark = m_marks[day];
                mark = std::max<std::uint8_t>(mark, m_schedule.IsCalendarDay(day) ? 2 : 1);
            }
        }
        for (std::size_t day = 0; day < dayCount; ++day) {
            if (m_marks[day] == 0) continue;
            m_book.String(static_cast<ColumnIndex>(firstDay + day), letter,
                          m_marks[day] == 2 ? m_counted : m_uncounted);
        }
    }

    xlsx::Workbook& m_book;
    const Schedule& m_schedule;
    const FormTexts m_texts;
    schedule_text::DateTexts m_dates;
    // The row begun last through Row(), where MergeAcross() puts its merge.
    RowIndex m_row = 0;
    std::vector<std::uint8_t> m_marks;

    Style m_bold = 0, m_title = 0, m_centred = 0, m_small = 0, m_smallRight = 0, m_right = 0,
          m_line = 0, m_box = 0, m_wrapLeft = 0, m_heading = 0, m_number = 0, m_cell = 0,
          m_cellCentred = 0, m_date = 0;
    Style m_dayOffColumn = 0, m_counted = 0, m_uncounted = 0, m_workingDay = 0, m_weekendDay = 0,
          m_holidayDay = 0, m_movedDay = 0, m_workingWeekendDay = 0, m_month = 0, m_awayLabel = 0,
          m_away = 0, m_overLimit = 0;
};

}  // namespace

// Returns what WriteFileSafely() returns: a failure, or nothing when the file was written.
std::optional<WriteFailure> WriteScheduleWorkbook(const Schedule& schedule,
                                                  const std::filesystem::path& file) {
    // Straight into the program's safe write, deflated as it is made: no file of its own
    // anywhere, and the workbook never whole in memory.
    FileToWrite write;
    write.file = file;
    // The callback holds the schedule by reference, so it must run before this function returns.
    // Finish() comes after all sheets, and its result is handed back as the outcome of producing
    // the file.
    write.produce = [&schedule](QIODevice& out) {
        xlsx::Workbook book(out, 3);
        WorkbookWriter writer(book, schedule);
        writer.Write();
        return book.Finish(writer.Title().toStdString());
    };
    return WriteFileSafely(write);
}
