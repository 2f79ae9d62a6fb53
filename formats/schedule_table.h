// The table of a department's leave schedule, as HR keeps it in a spreadsheet: one row per
// part of a leave. Read as spreadsheets save CSV: UTF-8 with or without a byte-order mark, or
// Windows-1251; commas or semicolons; headers in English or Russian, in any case and order:
//
//     department        Структурное подразделение
//     position          Должность
//     person            ФИО
//     personnel_number  Табельный номер
//     first_day         Дата начала          YYYY-MM-DD or DD.MM.YYYY
//     days              Количество дней      1 ... 2800
//     entitled_days     Положено дней        optional, 1 ... 2800
//
// A row that cannot be read is described and left out; the others are read. A table that
// cannot be read at all (not text, no header, a column missing) gives its problem and no
// rows; so does one with a NUL byte anywhere, however far into it. Memory grows with the
// rows kept, never with a damaged row's size.
//
// lomaris-plan reads its tables with the same reader, a row at a time (ScheduleTableReader):
// the same forms, the same headings, the same problems.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "leave/leave_schedule.h"

class TableText;

// The most rows read; the rest of a larger table is reported, not read.
inline constexpr long kMaxScheduleRows = 200000;
// The longest text a field may hold, in characters.
inline constexpr std::size_t kMaxScheduleFieldChars = 1000;

// The column's English key, as a table's header may name it.
std::string_view ScheduleColumnKey(ScheduleColumn column);

// A column of another table read with the same reader: its English key and Russian heading.
struct TableColumnName {
    std::string_view key;
    std::u16string_view heading;
};

ScheduleTable ReadScheduleTable(std::istream& in);
// Only a regular file is opened; a folder, a pipe or a device is a table that cannot be
// read (cannotRead, with the system's code nearest to it).
ScheduleTable ReadScheduleTableFile(const std::filesystem::path& file);

// The table read a row at a time, for a program that keeps no row but passes each on as it
// comes: memory stays the same however long the table is. Whatever the table's encoding,
// the texts it gives are UTF-8 and the fields are the table's own bytes.
class ScheduleTableReader {
public:
    explicit ScheduleTableReader(std::istream& in);
    ~ScheduleTableReader();
    ScheduleTableReader(const ScheduleTableReader&) = delete;
    ScheduleTableReader& operator=(const ScheduleTableReader&) = delete;

    // Reads the header and finds the columns by their names: those `required` must be there,
    // the `optional` ones may be; no other column is looked for. False when the table cannot
    // be read at all, with the problems in Problems(): every column missing or named twice.
    bool Open(std::span<const ScheduleColumn> required,
              std::span<const ScheduleColumn> optional = {});

    // The next row that is not blank. False at the end of the table, and when the rest of it
    // cannot be read (Problems() says why: the system's failure, or a NUL byte, which makes
    // the whole table no text, the rows given before it too).
    bool Next();

    // What kept the table, or its rest, from being read.
    const std::vector<TableProblem>& Problems() const;

    // The current row's number as a spreadsheet shows it (the header is row 1).
    long Row() const;
    // What is wrong with the current row as a whole; nothing when its fields can be read.
    std::optional<TableProblem> RowProblem() const;
    // The current row's fields as they stand; none for a row too long to keep.
    std::span<const std::string> Fields() const;
    // The field of the column in the current row as text: spaces around it taken off,
    // control characters and bytes that are no text made spaces and replacement characters.
    // Empty where the table has no such column or the row has no such field.
    QString Text(ScheduleColumn column) const;
    // A problem of the current row's field in the column, quoting what it holds.
    TableProblem FieldProblem(TableProblemKind kind, ScheduleColumn column) const;

    // The header's fields as they stand, and where the columns looked for stand in it.
    std::span<const std::string> Header() const;
    std::optional<std::size_t> Column(ScheduleColumn column) const;

    // The table's form, for a table written back like it: its code page, its separator, and
    // whether it began with a byte-order mark.
    const TableText& Encoding() const;
    char Separator() const;
    bool HadByteOrderMark() const;

    // For another table than the schedule's, opened with no column of the schedule's looked
    // for: where a column stands in the header, found by its key or heading in any case, ё
    // read as е; nothing when the header lacks it. `twice` says it is named more than once.
    std::optional<std::size_t> FindColumn(const TableColumnName& name, bool& twice) const;
    // The current row's field at that place in the header, as Text() gives a column's.
    QString TextAt(std::size_t column) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
