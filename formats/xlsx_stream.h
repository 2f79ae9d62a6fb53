// A workbook for spreadsheets (Office Open XML) written in one pass straight into a device:
// the sheets' XML is put together in a buffer that is used again and again, deflated into
// the package's zip as it fills, and nothing is kept whole, neither a sheet nor the file.
// A sheet of a million cells takes no more memory than one of ten (its merged ranges
// apart, which are written after its rows).
//
// The price of one pass: everything that comes before a sheet's rows in its file (its
// columns, frozen panes, the range its cells take) is given when the sheet begins, and the
// cells come in order, row after row and, within a row, column after column. Strings are
// written inline in their cells, so that no table of them has to wait for the last sheet.
#pragma once

#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class QIODevice;
class QString;

namespace xlsx {

// Rows and columns counted from 0; a sheet holds at most kMaxRows × kMaxColumns cells.
using RowIndex = std::uint32_t;
using ColumnIndex = std::uint16_t;
constexpr RowIndex kMaxRows = 1048576;
constexpr ColumnIndex kMaxColumns = 16384;
// The most characters a cell holds; a longer text is cut there.
constexpr std::size_t kMaxCellText = 32767;

// "AB12" for row 11, column 27.
std::string CellName(RowIndex row, ColumnIndex column);
std::string ColumnName(ColumnIndex column);

// The day a date cell holds, counted as spreadsheets count it (1 January 1900 is day 1, and
// they take 1900 for a leap year); nothing for a date before 1900 or after 9999.
std::optional<std::int32_t> DaySerial(int year, int month, int day);

// A colour as 0xRRGGBB.
using Colour = std::uint32_t;

// How a cell looks. The default is the workbook's plain cell: 11-point Calibri in the
// theme's text colour, no fill, no borders, the number shown as it is.
struct Format {
    enum class Horizontal : std::uint8_t { general, left, centre, right };
    enum class Vertical : std::uint8_t { bottom, centre, top };
    enum class Pattern : std::uint8_t { none, solid, lightUp };
    // Thin lines on the sides named.
    enum Side : std::uint8_t { left = 1, right = 2, top = 4, bottom = 8, box = 15 };

    bool bold = false;
    bool italic = false;
    int fontSize = 11;
    std::optional<Colour> fontColour = std::nullopt;
    Horizontal horizontal = Horizontal::general;
    Vertical vertical = Vertical::bottom;
    bool wrap = false;
    // Solid: `fill` all over; light up: lines of `fill` over `background`.
    Pattern pattern = Pattern::none;
    Colour fill = 0;
    Colour background = 0;
    std::uint8_t borders = 0;  // of Side
    std::optional<Colour> borderColour = std::nullopt;
    std::string numberFormat = {};  // "dd.mm.yyyy"; empty: as the number is

    bool operator==(const Format&) const = default;
};

// A format as the workbook numbers it; 0 is the plain cell.
using Style = std::uint16_t;

// A sheet's column: its width in characters of the default font, and the look of its cells
// that nothing else gives one.
struct ColumnLook {
    double width = 8.43;
    Style style = 0;
};

// What a sheet is before its first row: given whole when the sheet begins.
struct SheetSetup {
    std::string name;  // UTF-8, at most 31 characters
    // The range the cells take, from A1: what the sheet tells a reader before its rows.
    RowIndex lastRow = 0;
    ColumnIndex lastColumn = 0;
    std::vector<ColumnLook> columns;  // from column A
    // Rows at the top and columns on the left that stay in place while the rest scrolls.
    RowIndex frozenRows = 0;
    ColumnIndex frozenColumns = 0;
    // On paper: landscape, on the paper of the spreadsheets' numbering (9 for A4; 0 for the
    // printer's own), a page wide at most, and rows and columns repeated on every page.
    bool landscape = false;
    int paperSize = 0;
    bool fitToPageWidth = false;
    std::optional<std::pair<RowIndex, RowIndex>> repeatRows;
    std::optional<std::pair<ColumnIndex, ColumnIndex>> repeatColumns;
};

// A zip file written as it goes, for a device that is written only forward: each member
// deflated as its bytes come, its CRC and sizes after it, the directory at the end. The
// 64-bit forms of the sizes and offsets appear only where a number needs them.
//
// The deflating and the writing are done on a thread of their own, so that the bytes of a
// member are put together while those before them are deflated; the device is used only
// from that thread until Finish has returned.
class ZipStream {
public:
    // `zip64From`: sizes and offsets from this on are written in their 64-bit form (a lower
    // figure than the format's own limit only to try that form out on small files).
    explicit ZipStream(QIODevice& out, int level = Z_BEST_SPEED,
                       std::uint64_t zip64From = 0xFFFFFFFF);
    ~ZipStream();
    ZipStream(const ZipStream&) = delete;
    ZipStream& operator=(const ZipStream&) = delete;

    void Begin(std::string name);
    void Write(std::string_view data);
    // Takes `buffer`'s bytes for the member, leaving it empty with room for as many again.
    void Take(std::string& buffer);
    void End();
    // Writes the directory once everything before it is written; false when any write to
    // the device failed (nothing is written after the first that fails).
    bool Finish();
    bool Failed() const { return m_failed; }

private:
    struct Member {
        std::string name;
        std::uint64_t offset = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
    };
    // What the thread is given to do, in order: a member's start (`text` its name), some of
    // its bytes, its end.
    struct Job {
        enum class Kind : std::uint8_t { begin, data, end } kind;
        std::string text;
    };

    void Queue(Job job);
    void Work();
    void Do(Job& job);
    void DoBegin(std::string name);
    void DoWrite(const std::string& data);
    void DoEnd();
    void Deflate(int flush);
    void Emit(const char* data, std::size_t size);
    bool Needs64(std::uint64_t value) const { return value >= m_zip64From; }

    // Shared with the thread.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    std::vector<std::string> m_spare;  // buffers done with, for Take to hand back
    bool m_stopping = false;
    bool m_busy = false;
    std::atomic<bool> m_failed = false;

    // The thread's own until Finish.
    QIODevice& m_out;
    std::uint64_t m_zip64From;
    z_stream m_zlib{};
    bool m_zlibReady = false;
    std::uint64_t m_written = 0;  // the bytes of the file so far
    std::vector<Member> m_members;
    std::optional<Member> m_current;
    std::unique_ptr<char[]> m_deflated;  // deflate's output, written to the device when full

    std::thread m_thread;
};

// Deflate's second level: as fast as its first on a sheet's XML, and a twentieth smaller.
constexpr int kWorkbookLevel = 2;

// The workbook: styles first or at any time, then each sheet from its setup through its
// rows to its end, then Finish.
class Workbook {
public:
    // `sheets`: how many there will be, named by the package's list of its parts, which
    // comes first in the file.
    Workbook(QIODevice& out, std::size_t sheets, int level = kWorkbookLevel);
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Style AddStyle(const Format& format);

    void BeginSheet(const SheetSetup& setup);
    // The row the next cells go to, after the rows before; `height` in points, 0 for the
    // default. A row past the last a sheet can have takes no cells.
    void Row(RowIndex row, double height = 0);
    // Cells of the current row, each to the right of the one before. An empty text is a
    // blank cell; a blank cell of the plain style is no cell at all.
    void String(ColumnIndex column, std::string_view utf8, Style style = 0);
    void String(ColumnIndex column, const char* utf8, Style style = 0) {
        String(column, std::string_view(utf8), style);
    }
    void String(ColumnIndex column, const QString& text, Style style = 0);
    void Number(ColumnIndex column, std::int64_t value, Style style = 0);
    void Blank(ColumnIndex column, Style style);
    // Cells merged into one: the first holds the value; the others should be written blank in
    // the first one's style for the merged cell's borders to show whole.
    void Merge(RowIndex firstRow, ColumnIndex firstColumn, RowIndex lastRow,
               ColumnIndex lastColumn);
    void EndSheet();

    // The workbook's own parts after the sheets; false when anything could not be written.
    bool Finish(std::string_view title);
    bool Failed() const { return m_zip.Failed(); }

private:
    class Styles;
    // What is written of a sheet after its rows, and in the workbook's own parts.
    struct Sheet {
        std::string name;
        bool landscape = false;
        int paperSize = 0;
        bool fitToPageWidth = false;
        std::optional<std::pair<RowIndex, RowIndex>> repeatRows;
        std::optional<std::pair<ColumnIndex, ColumnIndex>> repeatColumns;
    };

    // A member of the package written at once.
    void WholeMember(std::string name, std::string_view text);
    void WriteHead(const SheetSetup& setup);
    void CloseRow();
    bool OpenCell(ColumnIndex column, Style style);
    void Flush();
    // Text added to the buffer.
    void Put(std::string_view text);
    void Put(char c);
    void PutNumber(std::int64_t value);
    void PutNumber(double value);
    void PutEscaped(std::string_view utf8);

    ZipStream m_zip;
    std::size_t m_sheetCount;
    std::unique_ptr<Styles> m_styles;
    std::vector<Sheet> m_sheets;
    std::vector<std::string> m_merges;

    std::string m_xml;  // what has not been deflated yet
    bool m_inSheet = false;
    std::optional<RowIndex> m_row;
    double m_rowHeight = 0;
    bool m_rowOpen = false;               // its start tag written
    bool m_rowSkipped = false;            // past the last a sheet can have
    std::optional<ColumnIndex> m_column;  // the last cell's of the row
    char m_rowDigits[12] = {};
    std::size_t m_rowDigitCount = 0;
};

}  // namespace xlsx
