#include "formats/schedule_xlsx.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "platform/day_palette.h"
#include "platform/file_sync.h"
#include "texts/schedule_text.h"

namespace {

using schedule_text::FormTexts;

// The pictures' colours, so that a day reads the same on screen, on paper and in the sheet.
constexpr lxw_color_t kCountedFill = day_palette::kCountedFill;  // a day of leave that counts
constexpr lxw_color_t kUncountedFill =
    day_palette::kUncountedFill;  // a day of leave that does not count
constexpr lxw_color_t kUncountedHatch = day_palette::kUncountedHatch;
constexpr lxw_color_t kDayOffFill = day_palette::kDayOffFill;
constexpr lxw_color_t kDayOffText = day_palette::kDayOffText;
constexpr lxw_color_t kHolidayFill = day_palette::kHolidayFill;
constexpr lxw_color_t kMovedFill = day_palette::kMovedFill;
constexpr lxw_color_t kWorkingFill = day_palette::kWorkingFill;
constexpr lxw_color_t kOverLimitFill = day_palette::kOverLimitFill;
constexpr lxw_color_t kOverLimitText = 0x7A1010;
constexpr lxw_color_t kWhite = 0xFFFFFF;

constexpr char kDateFormat[] = "dd.mm.yyyy";

// Column widths in characters of the default font: what the longest text needs, within
// limits; longer texts wrap.
constexpr double kNarrowest = 4;
constexpr double kWidest = 60;

class Widths {
public:
    explicit Widths(std::size_t columns, double least = kNarrowest) : m_widths(columns, least) {}
    void Fit(std::size_t column, const QString& text) {
        // Each line of a text that wraps on its own.
        for (const QString& line : text.split(QLatin1Char('\n'))) FitLine(column, line.size());
    }
    // A text of the table, in UTF-8, measured as the same text in a QString, without making
    // one: the sheets fit their columns to every name, number and department of thousands.
    void Fit(std::size_t column, const std::string& text) {
        if (text.find('\n') != std::string::npos) return Fit(column, QString::fromStdString(text));
        qsizetype units = 0;  // of UTF-16
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80) ++units;  // a character's first byte
            if (byte >= 0xF0) ++units;           // beyond the first plane: a surrogate pair
        }
        FitLine(column, units);
    }
    void AtLeast(std::size_t column, double width) {
        m_widths[column] = std::max(m_widths[column], width);
    }
    double Width(std::size_t column) const { return m_widths[column]; }
    void Apply(lxw_worksheet* sheet, lxw_format* format = nullptr) const {
        for (std::size_t c = 0; c < m_widths.size(); ++c) {
            worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 m_widths[c], format);
        }
    }

private:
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
    const auto room = std::max<qsizetype>(1, static_cast<qsizetype>(width) - 1);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        ++lines;
        qsizetype used = 0;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const qsizetype needed = used == 0 ? word.size() : used + 1 + word.size();
            if (used > 0 && needed > room) {
                ++lines;
                used = word.size();
            } else {
                used = needed;
            }
            // A word longer than the column breaks where it must.
            while (used > room) {
                ++lines;
                used -= room;
            }
        }
    }
    return lines;
}

class WorkbookWriter {
public:
    WorkbookWriter(lxw_workbook* book, const Schedule& schedule)
        : m_book(book),
          m_schedule(schedule),
          m_texts(schedule_text::ScheduleFormTexts(schedule.year, schedule.maxAway)) {
        MakeFormats();
    }

    void Write() {
        const std::string title = (m_texts.title + QLatin1Char(' ') + m_texts.year).toStdString();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.c_str());
        workbook_set_properties(m_book, &properties);

        WriteSchedule(AddSheet(m_texts.scheduleSheet, true));
        WriteCheck(AddSheet(m_texts.checkSheet, false));
        WriteDays(AddSheet(m_texts.daysSheet, true));
    }

private:
    // libxlsxwriter copies every text it is given; the last one converted lives here until the
    // next conversion.
    const char* Utf8(const QString& text) {
        m_utf8 = text.toStdString();
        return m_utf8.c_str();
    }

    lxw_format* Format() { return workbook_add_format(m_book); }

    // A sheet written `rowByRow` keeps only its current row in memory, the rows before it in
    // a temporary file: a row once left cannot be written again, so every cell, a merged
    // range's first, a row's height, comes in order. The library takes the mode from the
    // workbook's options as each sheet is added; the check sheet sets its rows' heights
    // after the fact and is small, so it keeps every cell.
    lxw_worksheet* AddSheet(const QString& name, bool rowByRow) {
        m_book->options.constant_memory = rowByRow ? LXW_TRUE : LXW_FALSE;
        return workbook_add_worksheet(m_book, Utf8(name));
    }

    void MakeFormats() {
        m_bold = Format();
        format_set_bold(m_bold);
        m_title = Format();
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);
        format_set_align(m_title, LXW_ALIGN_CENTER);
        m_centred = Format();
        format_set_align(m_centred, LXW_ALIGN_CENTER);
        m_small = Format();
        format_set_font_size(m_small, 8);
        format_set_align(m_small, LXW_ALIGN_CENTER);
        m_smallRight = Format();
        format_set_font_size(m_smallRight, 8);
        format_set_align(m_smallRight, LXW_ALIGN_RIGHT);
        format_set_text_wrap(m_smallRight);
        m_right = Format();
        format_set_align(m_right, LXW_ALIGN_RIGHT);
        m_line = Format();  // a place to write by hand
        format_set_bottom(m_line, LXW_BORDER_THIN);
        m_box = Format();
        format_set_border(m_box, LXW_BORDER_THIN);
        format_set_align(m_box, LXW_ALIGN_CENTER);
        m_wrapLeft = Format();
        format_set_text_wrap(m_wrapLeft);
        format_set_align(m_wrapLeft, LXW_ALIGN_VERTICAL_TOP);

        m_heading = Format();
        format_set_bold(m_heading);
        format_set_border(m_heading, LXW_BORDER_THIN);
        format_set_text_wrap(m_heading);
        format_set_align(m_heading, LXW_ALIGN_CENTER);
        format_set_align(m_heading, LXW_ALIGN_VERTICAL_CENTER);
        m_number = Format();
        format_set_border(m_number, LXW_BORDER_THIN);
        format_set_align(m_number, LXW_ALIGN_CENTER);
        format_set_font_size(m_number, 8);
        m_cell = Format();
        format_set_border(m_cell, LXW_BORDER_THIN);
        format_set_text_wrap(m_cell);
        format_set_align(m_cell, LXW_ALIGN_VERTICAL_TOP);
        m_cellCentred = Format();
        format_set_border(m_cellCentred, LXW_BORDER_THIN);
        format_set_align(m_cellCentred, LXW_ALIGN_CENTER);
        format_set_align(m_cellCentred, LXW_ALIGN_VERTICAL_TOP);
        m_date = Format();
        format_set_border(m_date, LXW_BORDER_THIN);
        format_set_num_format(m_date, kDateFormat);
        format_set_align(m_date, LXW_ALIGN_CENTER);
        format_set_align(m_date, LXW_ALIGN_VERTICAL_TOP);

        // The days sheet.
        m_dayOffColumn = Format();
        format_set_bg_color(m_dayOffColumn, kDayOffFill);
        m_counted = Format();
        format_set_bg_color(m_counted, kCountedFill);
        format_set_font_color(m_counted, kWhite);
        format_set_bold(m_counted);
        format_set_align(m_counted, LXW_ALIGN_CENTER);
        m_uncounted = Format();
        format_set_pattern(m_uncounted, LXW_PATTERN_LIGHT_UP);
        format_set_fg_color(m_uncounted, kUncountedHatch);
        format_set_bg_color(m_uncounted, kUncountedFill);
        format_set_bold(m_uncounted);
        format_set_align(m_uncounted, LXW_ALIGN_CENTER);
        const auto dayHeading = [this](lxw_color_t fill, lxw_color_t text) {
            lxw_format* format = Format();
            format_set_num_format(format, "dd");
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_border(format, LXW_BORDER_THIN);
            format_set_font_size(format, 8);
            if (fill != kWhite) format_set_bg_color(format, fill);
            format_set_font_color(format, text);
            return format;
        };
        m_workingDay = dayHeading(kWhite, 0x000000);
        m_weekendDay = dayHeading(kDayOffFill, kDayOffText);
        m_holidayDay = dayHeading(kHolidayFill, kWhite);
        m_movedDay = dayHeading(kMovedFill, kWhite);
        m_workingWeekendDay = dayHeading(kWorkingFill, kWhite);
        m_month = Format();
        format_set_bold(m_month);
        format_set_border(m_month, LXW_BORDER_THIN);
        format_set_align(m_month, LXW_ALIGN_CENTER);
        m_awayLabel = Format();
        format_set_italic(m_awayLabel);
        format_set_top(m_awayLabel, LXW_BORDER_THIN);
        m_away = Format();
        format_set_align(m_away, LXW_ALIGN_CENTER);
        format_set_font_size(m_away, 8);
        format_set_top(m_away, LXW_BORDER_THIN);
        m_overLimit = Format();
        format_set_align(m_overLimit, LXW_ALIGN_CENTER);
        format_set_font_size(m_overLimit, 8);
        format_set_bold(m_overLimit);
        format_set_bg_color(m_overLimit, kOverLimitFill);
        format_set_font_color(m_overLimit, kOverLimitText);
        format_set_border(m_overLimit, LXW_BORDER_THIN);
        format_set_border_color(m_overLimit, kOverLimitText);
    }

    void String(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QString& text,
                lxw_format* format) {
        worksheet_write_string(sheet, row, col, Utf8(text), format);
    }
    void String(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& text,
                lxw_format* format) {
        worksheet_write_string(sheet, row, col, text.c_str(), format);
    }
    void Merge(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t first, lxw_row_t lastRow,
               lxw_col_t last, const QString& text, lxw_format* format) {
        worksheet_merge_range(sheet, row, first, lastRow, last, Utf8(text), format);
    }
    // A date cell; a date the spreadsheet cannot hold (before 1900) as its text.
    void Date(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const DateValue& date,
              lxw_format* format) {
        const auto parts = date.Calendar();
        if (!parts) {
            worksheet_write_blank(sheet, row, col, format);
            return;
        }
        if (parts->year < 1900) {
            String(sheet, row, col, QString::fromStdU16String(date.ToText()), format);
            return;
        }
        lxw_datetime value{parts->year, parts->month, parts->day, 0, 0, 0};
        worksheet_write_datetime(sheet, row, col, &value, format);
    }

    // "График отпусков": the form T-7.
    void WriteSchedule(lxw_worksheet* sheet) {
        constexpr lxw_col_t kLast = 9;  // the tenth column
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, 9);  // A4
        worksheet_fit_to_pages(sheet, 1, 0);

        Merge(sheet, 0, 7, 0, kLast, m_texts.formName, m_smallRight);
        Merge(sheet, 1, 7, 1, kLast, m_texts.formApproval, m_smallRight);
        String(sheet, 2, kLast, m_texts.code, m_box);
        String(sheet, 3, 8, m_texts.okudForm, m_right);
        String(sheet, 3, kLast, m_texts.okudCode, m_box);
        Merge(sheet, 4, 0, 4, 6, QString(), m_line);
        String(sheet, 4, 8, m_texts.okpo, m_right);
        worksheet_write_blank(sheet, 4, kLast, m_box);
        Merge(sheet, 5, 0, 5, 6, m_texts.organisationCaption, m_small);

        Merge(sheet, 7, 0, 7, 5, m_texts.unionOpinion, m_wrapLeft);
        Merge(sheet, 7, 7, 7, kLast, m_texts.approve, m_bold);
        String(sheet, 8, 7, m_texts.head, nullptr);
        Merge(sheet, 8, 8, 8, kLast, QString(), m_line);
        Merge(sheet, 9, 8, 9, kLast, m_texts.position, m_small);
        String(sheet, 9, 2, m_texts.documentNumber, m_box);
        String(sheet, 9, 3, m_texts.documentDate, m_box);
        worksheet_write_blank(sheet, 10, 2, m_box);
        worksheet_write_blank(sheet, 10, 3, m_box);
        worksheet_write_blank(sheet, 10, 7, m_line);
        Merge(sheet, 10, 8, 10, kLast, QString(), m_line);
        String(sheet, 11, 7, m_texts.signature, m_small);
        Merge(sheet, 11, 8, 11, kLast, m_texts.signatureName, m_small);
        Merge(sheet, 12, 7, 12, kLast, m_texts.approvalDate, m_centred);

        Merge(sheet, 14, 0, 14, kLast, m_texts.title, m_title);
        Merge(sheet, 15, 0, 15, kLast, m_texts.year, m_centred);

        constexpr lxw_row_t kHead = 17;
        // Room for the long headings to wrap whole words.
        worksheet_set_row(sheet, kHead, 30, nullptr);
        // The first heading row whole before the second: the headings over both rows
        // written first, then merged (their first cells are written by then).
        for (const lxw_col_t col : {0, 1, 2, 3, 9})
            String(sheet, kHead, col, m_texts.columns[col], m_heading);
        Merge(sheet, kHead, 4, kHead, 6, m_texts.leaveGroup, m_heading);
        Merge(sheet, kHead, 7, kHead, 8, m_texts.transferGroup, m_heading);
        for (const lxw_col_t col : {0, 1, 2, 3, 9})
            Merge(sheet, kHead, col, kHead + 1, col, m_texts.columns[col], m_heading);
        worksheet_set_row(sheet, kHead + 1, 45, nullptr);
        for (lxw_col_t col = 4; col <= 8; ++col)
            String(sheet, kHead + 1, col, m_texts.columns[col], m_heading);
        for (lxw_col_t col = 0; col <= kLast; ++col) {
            String(sheet, kHead + 2, col, QString::number(col + 1), m_number);
        }
        worksheet_repeat_rows(sheet, kHead, kHead + 2);
        worksheet_freeze_panes(sheet, kHead + 3, 0);

        Widths widths(kLast + 1);
        for (const std::size_t col : {0, 1, 2, 3, 9}) widths.AtLeast(col, 16);
        // The longest word of their headings ("запланированная") on one line.
        for (lxw_col_t col = 4; col <= 8; ++col) widths.AtLeast(col, 18);
        lxw_row_t row = kHead + 3;
        for (const SchedulePart& part : m_schedule.parts) {
            const SchedulePerson& person = m_schedule.people[part.person];
            const std::string& department = m_schedule.departments[person.department].name;
            String(sheet, row, 0, department, m_cell);
            String(sheet, row, 1, person.position, m_cell);
            String(sheet, row, 2, person.name, m_cell);
            String(sheet, row, 3, person.personnelNumber, m_cellCentred);
            worksheet_write_number(sheet, row, 4, part.calendarDays, m_cellCentred);
            Date(sheet, row, 5, part.firstDay, m_date);
            worksheet_write_blank(sheet, row, 6, m_date);
            worksheet_write_blank(sheet, row, 7, m_cell);
            worksheet_write_blank(sheet, row, 8, m_date);
            const QString note = m_dates.PartNote(part);
            String(sheet, row, 9, note, m_cell);
            widths.Fit(0, department);
            widths.Fit(1, person.position);
            widths.Fit(2, person.name);
            widths.Fit(3, person.personnelNumber);
            widths.Fit(9, note);
            ++row;
        }
        ++row;
        Merge(sheet, row, 0, row, 1, m_texts.hrHead, nullptr);
        worksheet_write_blank(sheet, row, 2, m_line);
        Merge(sheet, row, 3, row, 5, QString(), m_line);
        Merge(sheet, row, 6, row, 8, QString(), m_line);
        String(sheet, row + 1, 2, m_texts.position, m_small);
        Merge(sheet, row + 1, 3, row + 1, 5, m_texts.signature, m_small);
        Merge(sheet, row + 1, 6, row + 1, 8, m_texts.signatureName, m_small);
        widths.Apply(sheet);
    }

    // "Проверка": the findings, one a row.
    void WriteCheck(lxw_worksheet* sheet) {
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, 9);
        worksheet_fit_to_pages(sheet, 1, 0);
        String(sheet, 0, 0, m_texts.checkTitle, m_bold);
        constexpr lxw_row_t kHead = 2;
        const auto columns = static_cast<lxw_col_t>(m_texts.checkColumns.size());
        Widths widths(columns);
        for (lxw_col_t col = 0; col < columns; ++col) {
            String(sheet, kHead, col, m_texts.checkColumns[col], m_heading);
            widths.Fit(col, m_texts.checkColumns[col]);
        }
        widths.AtLeast(5, 12);
        widths.AtLeast(6, 12);
        worksheet_repeat_rows(sheet, kHead, kHead);
        worksheet_freeze_panes(sheet, kHead + 1, 0);

        lxw_row_t row = kHead + 1;
        if (m_schedule.findings.empty()) String(sheet, row, 0, m_texts.noFindings, nullptr);
        // A spreadsheet program keeps the heights a file gives its rows: a finding that wraps
        // needs its row as tall as its lines, or its lines cover the next row's.
        std::vector<std::pair<lxw_row_t, QString>> wrapped;
        int number = 0;
        for (const ScheduleFinding& finding : m_schedule.findings) {
            worksheet_write_number(sheet, row, 0, ++number, m_cellCentred);
            const long tableRow = schedule_text::FindingRow(m_schedule, finding);
            if (tableRow > 0) {
                worksheet_write_number(sheet, row, 1, static_cast<double>(tableRow), m_cellCentred);
            } else {
                worksheet_write_blank(sheet, row, 1, m_cellCentred);
            }
            QString department, name, personnelNumber;
            const FindingSubject subject = m_schedule.SubjectOf(finding);
            if (subject.department != kNoIndex) {
                department =
                    QString::fromStdString(m_schedule.departments[subject.department].name);
            }
            if (subject.person != kNoIndex) {
                name = QString::fromStdString(m_schedule.people[subject.person].name);
                personnelNumber =
                    QString::fromStdString(m_schedule.people[subject.person].personnelNumber);
            }
            String(sheet, row, 2, department, m_cell);
            String(sheet, row, 3, name, m_cell);
            String(sheet, row, 4, personnelNumber, m_cellCentred);
            // A part's own days; a department's days over the limit, or its one busiest run.
            const std::optional<DayRun> days = m_schedule.DaysOf(finding);
            const DateValue from = days ? days->first : DateValue::Null();
            const DateValue to = days ? days->last : DateValue::Null();
            Date(sheet, row, 5, from, m_date);
            Date(sheet, row, 6, to, m_date);
            const QString text = schedule_text::FindingText(m_schedule, finding);
            String(sheet, row, 7, text, m_cell);
            wrapped.emplace_back(row, text);
            widths.Fit(2, department);
            widths.Fit(3, name);
            widths.Fit(4, personnelNumber);
            widths.Fit(7, text);
            ++row;
        }
        widths.Apply(sheet);
        for (const auto& [at, text] : wrapped) {
            const int lines = LinesWrapped(text, widths.Width(7));
            if (lines > 1) worksheet_set_row(sheet, at, kLineHeight * lines, nullptr);
        }
    }

    lxw_format* DayHeading(const DayKinds& kinds) const {
        if (kinds.holiday) return m_holidayDay;
        if (kinds.movedDayOff) return m_movedDay;
        if (kinds.workingWeekend) return m_workingWeekendDay;
        if (kinds.weekend) return m_weekendDay;
        return m_workingDay;
    }

    // "По дням": a row per person, a column per day.
    void WriteDays(lxw_worksheet* sheet) {
        constexpr lxw_col_t kFirstDay = 5;
        constexpr lxw_row_t kMonths = 5;
        constexpr lxw_row_t kDays = kMonths + 1;
        const auto dayCount = static_cast<std::size_t>(m_schedule.dayCount);
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, 9);

        String(sheet, 0, 0, m_texts.daysTitle, m_bold);
        for (qsizetype i = 0; i < m_texts.legend.size(); ++i) {
            String(sheet, static_cast<lxw_row_t>(1 + i), 0, m_texts.legend[i], nullptr);
        }

        // The months' row whole before the days' row (the sheet is written row by row): the
        // name columns' headings over both rows written first, merged once the months are.
        Widths widths(kFirstDay);
        for (lxw_col_t col = 0; col < kFirstDay; ++col) {
            String(sheet, kMonths, col, m_texts.daysColumns[col], m_heading);
            widths.Fit(col, m_texts.daysColumns[col]);
        }
        widths.AtLeast(0, 16);
        widths.AtLeast(1, 16);
        std::size_t monthStart = 0;
        for (std::size_t day = 0; day < dayCount; ++day) {
            const auto col = static_cast<lxw_col_t>(kFirstDay + day);
            const DateValue date = m_schedule.DayAt(day);
            const DayKinds& kinds = m_schedule.days[day];
            // Days off are shaded down the whole column.
            worksheet_set_column(sheet, col, col, 3.3, kinds.IsDayOff() ? m_dayOffColumn : nullptr);
            const bool monthEnds = day + 1 == dayCount || m_schedule.DayAt(day + 1).Day() == 1;
            if (monthEnds) {
                const QString month = m_texts.monthNames.value(date.Month() - 1);
                const auto first = static_cast<lxw_col_t>(kFirstDay + monthStart);
                if (first == col) {
                    String(sheet, kMonths, col, month, m_month);
                } else {
                    Merge(sheet, kMonths, first, kMonths, col, month, m_month);
                }
                monthStart = day + 1;
            }
        }
        for (lxw_col_t col = 0; col < kFirstDay; ++col)
            Merge(sheet, kMonths, col, kDays, col, m_texts.daysColumns[col], m_heading);
        for (std::size_t day = 0; day < dayCount; ++day) {
            Date(sheet, kDays, static_cast<lxw_col_t>(kFirstDay + day), m_schedule.DayAt(day),
                 DayHeading(m_schedule.days[day]));
        }
        worksheet_freeze_panes(sheet, kDays + 1, kFirstDay);
        // On paper: the names on every page across, the months and days on every page down,
        // a page's width at most.
        worksheet_repeat_columns(sheet, 0, kFirstDay - 1);
        worksheet_repeat_rows(sheet, kMonths, kDays);
        worksheet_fit_to_pages(sheet, 1, 0);

        lxw_row_t row = kDays + 1;
        for (std::size_t d = 0; d < m_schedule.departments.size(); ++d) {
            const ScheduleDepartment& department = m_schedule.departments[d];
            const QString departmentName = QString::fromStdString(department.name);
            for (const std::size_t p : department.people) {
                const SchedulePerson& person = m_schedule.people[p];
                String(sheet, row, 0, department.name, nullptr);
                String(sheet, row, 1, person.name, nullptr);
                String(sheet, row, 2, person.personnelNumber, nullptr);
                worksheet_write_number(sheet, row, 3, person.entitledDays, nullptr);
                worksheet_write_number(sheet, row, 4, person.plannedDays, nullptr);
                widths.Fit(1, person.name);
                widths.Fit(2, person.personnelNumber);
                WriteLeaveDays(sheet, row, kFirstDay, person);
                ++row;
            }
            String(sheet, row, 0, department.name, m_awayLabel);
            String(sheet, row, 1, m_texts.awayRow, m_awayLabel);
            for (lxw_col_t col = 2; col < kFirstDay; ++col)
                worksheet_write_blank(sheet, row, col, m_awayLabel);
            for (std::size_t day = 0; day < dayCount; ++day) {
                const auto col = static_cast<lxw_col_t>(kFirstDay + day);
                const std::int32_t away = department.away[day];
                if (m_schedule.IsOverLimit(d, day)) {
                    worksheet_write_number(sheet, row, col, away, m_overLimit);
                } else if (away > 0) {
                    worksheet_write_number(sheet, row, col, away, m_away);
                } else {
                    worksheet_write_blank(sheet, row, col, m_away);
                }
            }
            widths.Fit(0, departmentName);
            row += 2;
        }
        widths.Apply(sheet);
    }

    void WriteLeaveDays(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t firstDay,
                        const SchedulePerson& person) {
        // A person's parts may overlap: each day is written once, in order, the counted
        // mark winning.
        const auto dayCount = static_cast<std::size_t>(m_schedule.dayCount);
        std::vector<std::uint8_t> marks(dayCount, 0);  // 0 none, 1 not counted, 2 counted
        for (const std::size_t partIndex : person.parts) {
            const DaySpan span = m_schedule.parts[partIndex].inYear;
            for (std::size_t day = span.from; day < span.to; ++day) {
                auto& mark = marks[day];
                mark = std::max<std::uint8_t>(mark, m_schedule.IsCalendarDay(day) ? 2 : 1);
            }
        }
        const std::string letter = m_texts.leaveMark.toStdString();
        for (std::size_t day = 0; day < dayCount; ++day) {
            if (marks[day] == 0) continue;
            worksheet_write_string(sheet, row, static_cast<lxw_col_t>(firstDay + day),
                                   letter.c_str(), marks[day] == 2 ? m_counted : m_uncounted);
        }
    }

    lxw_workbook* m_book;
    const Schedule& m_schedule;
    const FormTexts m_texts;
    schedule_text::DateTexts m_dates;
    std::string m_utf8;

    lxw_format *m_bold = nullptr, *m_title = nullptr, *m_centred = nullptr, *m_small = nullptr,
               *m_smallRight = nullptr, *m_right = nullptr, *m_line = nullptr, *m_box = nullptr,
               *m_wrapLeft = nullptr, *m_heading = nullptr, *m_number = nullptr, *m_cell = nullptr,
               *m_cellCentred = nullptr, *m_date = nullptr;
    lxw_format *m_dayOffColumn = nullptr, *m_counted = nullptr, *m_uncounted = nullptr,
               *m_workingDay = nullptr, *m_weekendDay = nullptr, *m_holidayDay = nullptr,
               *m_movedDay = nullptr, *m_workingWeekendDay = nullptr, *m_month = nullptr,
               *m_awayLabel = nullptr, *m_away = nullptr, *m_overLimit = nullptr;
};

WriteFailure LibraryFailure(const std::filesystem::path& file, int systemError) {
    WriteFailure failure;
    failure.file = file;
    failure.step = WriteFailure::Step::write;
    failure.systemError = systemError;
    failure.problem = platform::ProblemOf(systemError);
    if (systemError != 0) failure.systemText = platform::SystemErrorText(systemError);
    return failure;
}

}  // namespace

std::optional<WriteFailure> WriteScheduleWorkbook(const Schedule& schedule,
                                                  const std::filesystem::path& file) {
    // The library writes to a file of its own naming, and keeps its sheets' rows in files of
    // its own: in a private folder beside the file asked for, on the disk the user chose,
    // so that a full disk is that one and said of it.
    const QFileInfo target(QString::fromStdU16String(file.u16string()));
    QTemporaryDir folder(target.absoluteDir().filePath(QStringLiteral(".lomaris-XXXXXX")));
    if (!folder.isValid()) {
        WriteFailure failure = LibraryFailure(file, errno);
        failure.step = WriteFailure::Step::create;
        return failure;
    }
    const std::string name = folder.filePath(QStringLiteral("schedule.xlsx")).toStdString();
    const std::string temporary = folder.path().toStdString();
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(temporary.c_str());
    errno = 0;
    lxw_workbook* book = workbook_new_opt(name.c_str(), &options);
    if (book == nullptr) return LibraryFailure(file, errno);
    WorkbookWriter(book, schedule).Write();
    errno = 0;
    if (workbook_close(book) != LXW_NO_ERROR) return LibraryFailure(file, errno);

    // Copied in pieces into the program's safe write.
    FileToWrite write;
    write.file = file;
    write.produce = [&name](QIODevice& out) {
        QFile written(QString::fromStdString(name));
        if (!written.open(QIODevice::ReadOnly)) return false;
        QByteArray piece;
        while (!(piece = written.read(1 << 20)).isEmpty()) {
            if (out.write(piece) != piece.size()) return false;
        }
        return written.error() == QFileDevice::NoError;
    };
    return WriteFileSafely(write);
}
