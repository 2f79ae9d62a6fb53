/*
 * Writes an xlsx workbook to a device while its rows are still being given, so a sheet is never
 * held whole in memory. Workbook turns calls into XML in one buffer, m_xml, and hands it at about
 * 64 KiB to ZipStream, whose worker thread deflates it and writes it to the device. The calls must
 * follow the file: BeginSheet, rows downwards with their cells left to right, EndSheet, then
 * Finish once after the last sheet. Styles gathers formats along the way and becomes a part of the
 * package only in Finish, as do the workbook's list of sheets and its properties. A failed write
 * is remembered rather than thrown, and Finish returns it as false.
 */
#include "formats/xlsx_stream.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <system_error>
#include <tuple>

#include <QDateTime>
#include <QIODevice>
#include <QString>

namespace xlsx {

namespace {

// The package's fixed parts and the sheets' fixed pieces.
constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// The default namespace of the workbook, sheet and style parts alike.
constexpr std::string_view kMainNamespace =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace behind the r: prefix, and as the stem of relationship types, with
// "/worksheet" or "/theme" added to it.
constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Also used both whole, as the namespace of the .rels parts, and as the stem of the core
// properties' relationship type.
constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
// Ends in a dot on purpose: the callers append the rest, such as "worksheet+xml" or
// "sheet.main+xml".
constexpr std::string_view kContentTypes =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Office's own theme, which the plain font's colour and typeface are taken from.
extern const char kTheme[];

// Little-endian numbers of the zip's headers, of up to 8 bytes.
void PutLittle(std::string& to, std::uint64_t value, int bytes) {
    // The lowest byte goes first. The signature 0x04034b50 in 4 bytes comes out as 50 4B 03 04,
    // the "PK" that a zip starts with. Bits of the value above the given number of bytes are
    // dropped, so a caller must have checked that the number fits its field.
    for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 1 January 1980, the earliest time a zip's member can have: the workbook's parts carry no
// time of their own, and so two writes of the same schedule differ only in its properties.
constexpr std::uint16_t kZipTime = 0;
// MS-DOS packs a date as years since 1980 from bit 9, the month from bit 5 and the day from bit 0.
// Year 0, month 1 and day 1 give 33.
constexpr std::uint16_t kZipDate = (1 << 5) | 1;
// The version a reader needs to unpack a member. Finish raises it to the next constant for a
// member whose directory entry carries a 64-bit extra field.
constexpr std::uint16_t kVersion20 = 20;  // deflate
constexpr std::uint16_t kVersion45 = 45;  // 64-bit sizes and offsets
// Bit 3: the CRC and sizes follow the member's data, as the writer knows them only then.
constexpr std::uint16_t kSizesAfterData = 1 << 3;
// Deflated bytes gather here, across several pieces of a member, and go to the device when the
// buffer is full or the member ends.
constexpr std::size_t kDeflatedBuffer = 1 << 16;
// How many pieces of a member may wait for the thread that deflates them.
constexpr std::size_t kPiecesAhead = 4;

}  // namespace

// The worker thread is started last, since Work uses the zlib state, the buffer and m_failed as
// soon as a job arrives. From then on those belong to the worker, and the calling thread touches
// them again only after joining it.
ZipStream::ZipStream(QIODevice& out, int level, std::uint64_t zip64From)
    : m_out(out), m_zip64From(zip64From), m_deflated(new char[kDeflatedBuffer]) {
    // A raw deflate stream (negative window bits): the zip's headers carry what zlib's
    // own would.
    m_zlibReady =
        deflateInit2(&m_zlib, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    // The constructor doesn't throw for this. Later jobs see m_failed and write nothing, and
    // Finish returns false.
    if (!m_zlibReady) m_failed = true;
    try {
        // If this throws, m_thread stays unjoinable, which is the sign Queue goes by to run a job
        // at once instead of queueing it.
        m_thread = std::thread(&ZipStream::Work, this);
    } catch (const std::system_error&) {
        // No thread to be had: each job is done as it is given, on the caller's.
    }
}

// Without a Finish before it, this abandons the archive: jobs still waiting are dropped and no
// directory is written. After Finish the thread is already joined and only zlib's memory is left
// to free.
ZipStream::~ZipStream() {
    if (m_thread.joinable()) {
        {
            // Both changes are made under the lock that Work tests them under, so the worker can't
            // miss the stop between its test and its wait.
            const std::lock_guard lock(m_lock);
            m_jobs.clear();  // left unfinished: no more of it is written
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    // Comes after the join, because the worker may be inside deflate until then, and only if the
    // stream was set up.
    if (m_zlibReady) deflateEnd(&m_zlib);
}

// Hands a job to the worker, or does it on the spot when there is no thread. Jobs run in the order
// they are queued, which is what keeps a member's header, data and descriptor in sequence.
void ZipStream::Queue(Job job) {
    if (!m_thread.joinable()) return Do(job);
    {
        // When the thread falls behind, the caller is held here until a job has been taken. At
        // most kPiecesAhead jobs wait, so memory stays bounded however large the sheet is.
        std::unique_lock lock(m_lock);
        // A few pieces ahead of the thread at most: the bytes waiting are few.
        m_changed.wait(lock, [this] { return m_jobs.size() < kPiecesAhead; });
        m_jobs.push_back(std::move(job));
    }
    // Notified after the lock is released, so the woken worker needn't wait for it again. The same
    // condition variable tells the worker of new jobs and the caller of free room.
    m_changed.notify_all();
}

// Begin, then Write or Take, then End: the archive has one current member, and a second Begin
// before End would replace it. The call only queues the work, so a failure shows up in Finish and
// not here.
void ZipStream::Begin(std::string name) {
    Queue({Job::Kind::begin, std::move(name)});
}

// Copies the bytes, so the caller's view may go away as soon as this returns. Take avoids the copy
// for large buffers.
void ZipStream::Write(std::string_view data) {
    if (!data.empty()) Queue({Job::Kind::data, std::string(data)});
}

// Moves the buffer's bytes to the queue and leaves an empty buffer with at least the old capacity
// in their place. Strings the worker is done with come back through m_spare, so a long sheet goes
// round a few buffers rather than allocating one for each piece.
void ZipStream::Take(std::string& buffer) {
    if (buffer.empty()) return;
    // Read before the move, since the moved-from string no longer tells its old capacity.
    const std::size_t room = buffer.capacity();
    // Done before m_lock is taken below, because Queue locks it itself, and so does Do when there
    // is no thread; holding it here would deadlock.
    Queue({Job::Kind::data, std::move(buffer)});
    buffer = std::string();
    {
        const std::lock_guard lock(m_lock);
        // With no finished piece to hand back yet, the buffer stays a fresh string and the reserve
        // below allocates it.
        if (!m_spare.empty()) {
            buffer = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    // A spare still holds the bytes of the piece it carried. Clearing keeps its memory, and the
    // reserve adds to it only if the spare is smaller than the buffer given away, as one that came
    // from Write may be.
    buffer.clear();
    buffer.reserve(room);
}

void ZipStream::End() {
    Queue({Job::Kind::end, {}});
}

// The worker's loop: take one job under the lock, then do it with the lock released, so that the
// caller can go on queueing during a slow deflate or disk write.
void ZipStream::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_lock);
            m_changed.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
            // Reached with an empty queue only when stopping. If jobs are left they are done
            // first, even after m_stopping is set; Finish relies on this to have everything
            // written by the time the thread is joined.
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Tells a caller held in Queue that there is room for another job.
        m_changed.notify_all();
        Do(job);
    }
}

// A piece of bytes done with is kept for Take to hand back.
void ZipStream::Do(Job& job) {
    switch (job.kind) {
        case Job::Kind::begin: DoBegin(std::move(job.text)); break;
        case Job::Kind::data: DoWrite(job.text); break;
        case Job::Kind::end: DoEnd(); break;
    }
    if (job.kind == Job::Kind::data) {
        // Do runs on the worker while Take may be looking at m_spare on the calling thread. The
        // list is capped, and a string beyond the cap is freed with its job.
        const std::lock_guard lock(m_lock);
        if (m_spare.size() < kPiecesAhead) m_spare.push_back(std::move(job.text));
    }
}

// The one way out to the device. A short write counts as a failure, and after a failure nothing
// more is written, so the output ends at that point. m_written grows only by what was accepted,
// and the members' offsets and the directory's start are taken from it.
void ZipStream::Emit(const char* data, std::size_t size) {
    if (m_failed || size == 0) return;
    const auto wanted = static_cast<qint64>(size);
    if (m_out.write(data, wanted) != wanted) {
        m_failed = true;
        return;
    }
    m_written += size;
}

void ZipStream::DoBegin(std::string name) {
    // The offset is taken before the header is emitted, since the directory must point at the
    // header itself. The member is set even after a failure, so that DoEnd still finds and closes
    // it.
    m_current = Member{std::move(name), m_written, 0, 0, 0};
    if (m_failed) return;
    // Each member is a deflate stream of its own. Resetting keeps zlib's allocated memory and the
    // level, where a new deflateInit2 would allocate it again.
    deflateReset(&m_zlib);
    m_zlib.next_out = reinterpret_cast<Bytef*>(m_deflated.get());
    m_zlib.avail_out = kDeflatedBuffer;
    std::string header;
    PutLittle(header, 0x04034b50, 4);
    PutLittle(header, kVersion20, 2);
    PutLittle(header, kSizesAfterData, 2);
    PutLittle(header, Z_DEFLATED, 2);
    PutLittle(header, kZipTime, 2);
    PutLittle(header, kZipDate, 2);
    // The CRC and the sizes come after the data.
    for (int field = 0; field < 3; ++field) PutLittle(header, 0, 4);
    // The name's length, then the extra field's, which is always 0 in this header; the 64-bit
    // numbers go only into the directory.
    PutLittle(header, m_current->name.size(), 2);
    PutLittle(header, 0, 2);
    header += m_current->name;
    Emit(header.data(), header.size());
}

// Runs zlib over the input set in m_zlib and passes full output buffers on. With Z_NO_FLUSH a
// partly filled buffer stays for the next call; with Z_FINISH the rest is written out too. The
// count of compressed bytes is kept here, as this is where they leave.
void ZipStream::Deflate(int flush) {
    for (;;) {
        const int result = deflate(&m_zlib, flush);
        const std::size_t ready = kDeflatedBuffer - m_zlib.avail_out;
        // A full buffer may mean that zlib has more output than fitted, even with all its input
        // taken. The loop therefore goes round again after emptying it, and an unfinished call is
        // never mistaken for a finished one.
        const bool full = m_zlib.avail_out == 0;
        if (full || (flush == Z_FINISH && ready > 0)) {
            Emit(m_deflated.get(), ready);
            m_current->compressed += ready;
            m_zlib.next_out = reinterpret_cast<Bytef*>(m_deflated.get());
            m_zlib.avail_out = kDeflatedBuffer;
        }
        // Z_BUF_ERROR isn't treated as a failure: zlib returns it when a call finds nothing to do,
        // as can happen on the extra round after a full buffer.
        if (result == Z_STREAM_ERROR) m_failed = true;
        if (m_failed) return;
        // Finishing ends only at Z_STREAM_END, which can take several rounds. Otherwise it is
        // enough that the input is used up and the buffer had room left.
        if (flush == Z_FINISH ? result == Z_STREAM_END : (m_zlib.avail_in == 0 && !full)) return;
    }
}

// Adds a piece to the current member, updating its plain size and CRC before compression, since
// the zip records both for the original bytes. Data given outside a member is ignored.
void ZipStream::DoWrite(const std::string& data) {
    if (m_failed || !m_current) return;
    m_current->size += data.size();
    const char* at = data.data();
    std::size_t left = data.size();
    // zlib takes at most 4 GiB at a time.
    while (left > 0) {
        // avail_in is a 32-bit number, so the input goes in steps of at most 1 GiB: 2.5 GiB is
        // taken as 1, 1 and 0.5. The CRC is carried from step to step and ends up the same as for
        // the whole.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        m_current->crc = static_cast<std::uint32_t>(
            crc32(m_current->crc, reinterpret_cast<const Bytef*>(at), piece));
        // zlib declares the input pointer without const but only reads from it.
        m_zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(at));
        m_zlib.avail_in = piece;
        Deflate(Z_NO_FLUSH);
        at += piece;
        left -= piece;
    }
}

// Closes the deflate stream and writes the descriptor with the numbers the header left at 0. The
// member then moves to m_members for the directory. It is moved there even after a failure, so
// m_current is empty again when Finish asserts it.
void ZipStream::DoEnd() {
    if (!m_current) return;
    if (!m_failed) {
        // The last DoWrite left a pointer into a string that may be gone by now. Finishing takes
        // no input, so it is cleared.
        m_zlib.next_in = nullptr;
        m_zlib.avail_in = 0;
        Deflate(Z_FINISH);
    }
    const Member& member = *m_current;
    // Both sizes take 8 bytes if either needs it, as the descriptor's two forms differ in the
    // width of the pair and not of a single number.
    const bool wide = Needs64(member.size) || Needs64(member.compressed);
    std::string descriptor;
    PutLittle(descriptor, 0x08074b50, 4);
    PutLittle(descriptor, member.crc, 4);
    PutLittle(descriptor, member.compressed, wide ? 8 : 4);
    PutLittle(descriptor, member.size, wide ? 8 : 4);
    Emit(descriptor.data(), descriptor.size());
    m_members.push_back(std::move(*m_current));
    m_current.reset();
}

// Writes the directory and ends the archive; true only if every write since the constructor
// succeeded. The last member must have been ended before this.
bool ZipStream::Finish() {
    // Everything queued is written once the thread has stopped; the rest is this thread's.
    {
        const std::lock_guard lock(m_lock);
        // Unlike the destructor, this leaves the queue alone, so the worker drains it before it
        // stops.
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    assert(!m_current);
    // Read after the join, when the worker no longer changes m_written, m_members or m_failed, so
    // no lock is needed from here on.
    const std::uint64_t directoryStart = m_written;
    std::string directory;
    for (const Member& member : m_members) {
        // A number too large for its field is 0xFFFFFFFF there and written whole in the
        // member's 64-bit extra field, in the order of the fields.
        std::string wide;
        const auto field = [&](std::uint64_t value) -> std::uint64_t {
            if (!Needs64(value)) return value;
            PutLittle(wide, value, 8);
            return 0xFFFFFFFF;
        };
        // Three separate statements fix the order in which the extra field is filled: size,
        // compressed size, offset. The record below has the compressed size first, so calling the
        // lambda from there would swap the two. For a small member that starts at 5 GiB only the
        // offset is added: 8 bytes, or 12 with the field's id and length.
        const std::uint64_t size = field(member.size);
        const std::uint64_t compressed = field(member.compressed);
        const std::uint64_t offset = field(member.offset);
        std::string extra;
        if (!wide.empty()) {
            PutLittle(extra, 0x0001, 2);
            PutLittle(extra, wide.size(), 2);
            extra += wide;
        }
        const std::uint16_t version = extra.empty() ? kVersion20 : kVersion45;
        PutLittle(directory, 0x02014b50, 4);
        PutLittle(directory, version, 2);  // made by, on MS-DOS's attributes
        PutLittle(directory, version, 2);  // needed
        PutLittle(directory, kSizesAfterData, 2);
        PutLittle(directory, Z_DEFLATED, 2);
        PutLittle(directory, kZipTime, 2);
        PutLittle(directory, kZipDate, 2);
        PutLittle(directory, member.crc, 4);
        PutLittle(directory, compressed, 4);
        PutLittle(directory, size, 4);
        PutLittle(directory, member.name.size(), 2);
        PutLittle(directory, extra.size(), 2);
        PutLittle(directory, 0, 2);  // comment
        PutLittle(directory, 0, 2);  // disk
        PutLittle(directory, 0, 2);  // internal attributes
        PutLittle(directory, 0, 4);  // external attributes
        PutLittle(directory, offset, 4);
        directory += member.name;
        directory += extra;
    }
    const std::uint64_t count = m_members.size();
    const std::uint64_t directorySize = directory.size();
    // 0xFFFF itself counts as too many, because in the closing record that value means "look in
    // the 64-bit one".
    if (count >= 0xFFFF || Needs64(directorySize) || Needs64(directoryStart)) {
        // Where the 64-bit record begins: right after the member entries. directorySize was taken
        // before anything more was appended, so it covers those entries alone, as both closing
        // records require.
        const std::uint64_t recordStart = directoryStart + directorySize;
        PutLittle(directory, 0x06064b50, 4);
        // The whole record is 56 bytes; its signature and this length field make up the 12 that
        // aren't counted.
        PutLittle(directory, 44, 8);  // the record's size after this field
        PutLittle(directory, kVersion45, 2);
        PutLittle(directory, kVersion45, 2);
        PutLittle(directory, 0, 4);  // this disk
        PutLittle(directory, 0, 4);  // the directory's disk
        PutLittle(directory, count, 8);
        PutLittle(directory, count, 8);
        PutLittle(directory, directorySize, 8);
        PutLittle(directory, directoryStart, 8);
        PutLittle(directory, 0x07064b50, 4);  // where that record is
        PutLittle(directory, 0, 4);
        PutLittle(directory, recordStart, 8);
        PutLittle(directory, 1, 4);  // disks
    }
    // Gives the number itself, or the field's largest value as the sign that the 64-bit record
    // holds it. A count of 70000 is written as 65535 here and in full above.
    const auto limited = [this](std::uint64_t value, std::uint64_t most) {
        return Needs64(value) || value >= most ? most : value;
    };
    PutLittle(directory, 0x06054b50, 4);
    PutLittle(directory, 0, 2);
    PutLittle(directory, 0, 2);
    PutLittle(directory, limited(count, 0xFFFF), 2);
    PutLittle(directory, limited(count, 0xFFFF), 2);
    PutLittle(directory, limited(directorySize, 0xFFFFFFFF), 4);
    PutLittle(directory, limited(directoryStart, 0xFFFFFFFF), 4);
    PutLittle(directory, 0, 2);  // comment
    // The directory is assembled in memory and written in one go, so a failure before or during it
    // shows in the same flag returned below.
    Emit(directory.data(), directory.size());
    return !m_failed;
}

namespace {

// Writes a column's letters backwards from `end`; returns where they start.
char* ColumnLetters(ColumnIndex column, char* end) {
    // Letters count from 1 with no digit for zero, hence the 1 added here and subtracted at each
    // step. Column 26 starts as 27: 26 % 26 gives A, 26 / 26 leaves 1, and that gives A again,
    // "AA". Columns 0 and 25 are "A" and "Z". The caller's array must have room before `end`; no
    // terminator is written.
    unsigned number = column + 1u;
    while (number > 0) {
        *--end = static_cast<char>('A' + (number - 1) % 26);
        number = (number - 1) / 26;
    }
    return end;
}

// 24 characters hold any 64-bit number, whose longest form has 20 with its sign. to_chars adds no
// terminator and ignores the locale, so no thousands separators can slip into the XML.
std::string Number(std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// "FF1A2B3C": opaque, as the styles spell a colour.
std::string Argb(Colour colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "FF";
    // Six hex digits from bit 20 downwards: red, green and blue. Anything above the low 24 bits is
    // ignored.
    for (int shift = 20; shift >= 0; shift -= 4) text.push_back(kDigits[(colour >> shift) & 0xF]);
    return text;
}

// A column's width as the file gives it: a column is a whole number of pixels wide, the
// characters of the default font's widest digit (7 pixels) and 5 pixels of margin, and the
// file counts in 256ths of a digit.
double StoredWidth(double characters) {
    // A width of 10 characters is 70 + 5 = 75 pixels; 75 / 7 * 256 is 2742.86, cut to 2742, and
    // the file gets 10.7109375. Below one character the margin shrinks in proportion: 0.5 gives 6
    // pixels and 0.85546875. Zero or less gives 0.
    constexpr double kDigit = 7;
    constexpr double kMargin = 5;
    if (characters <= 0) return 0;
    const double pixels = characters < 1 ? std::trunc(characters * (kDigit + kMargin) + 0.5)
                                         : std::trunc(characters * kDigit + 0.5) + kMargin;
    return std::trunc(pixels / kDigit * 256) / 256;
}

// How many characters a UTF-8 text has, and where the first `most` of them end.
std::size_t CutAtCharacters(std::string_view utf8, std::size_t most) {
    // Bytes of the form 10xxxxxx continue a character and aren't counted, so the cut falls between
    // characters and never inside one. "Лист" cut at 2 ends at byte 4, where the third letter
    // starts. A text with no more than `most` characters gives its full length.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) continue;  // inside one
        if (characters++ == most) return at;
    }
    return utf8.size();
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Text for an attribute's value or an element's.
std::string Escaped(std::string_view text) {
    // The ampersand and the rest are replaced in a single pass, so the "&" of an inserted entity
    // isn't escaped again. Quotes are included because the same function serves attribute values.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped.push_back(c);
        }
    }
    return escaped;
}

// The quoted sheet name of a formula: 'Лист 1'!
std::string SheetReference(const std::string& name) {
    std::string text = "'";
    for (const char c : name) {
        text.push_back(c);
        // An apostrophe inside the name is doubled, or it would end the quoted name early: Jan's
        // becomes 'Jan''s'!.
        if (c == '\'') text.push_back('\'');
    }
    return text + "'!";
}

}  // namespace

// Takes a zero-based column. Four letters reach far beyond the three that a sheet's last column,
// XFD, needs.
std::string ColumnName(ColumnIndex column) {
    char text[4];
    return std::string(ColumnLetters(column, text + sizeof text), text + sizeof text);
}

// Both indexes count from 0 while the name counts rows from 1: row 9 and column 27 give "AB10".
// The row is widened before 1 is added, so the largest index doesn't wrap round.
std::string CellName(RowIndex row, ColumnIndex column) {
    return ColumnName(column) + Number(static_cast<std::int64_t>(row) + 1);
}

// The number a spreadsheet stores for a date; nullopt for a year outside 1900 to 9999. Month and
// day are taken as they are given, so the caller must pass a date that exists.
std::optional<std::int32_t> DaySerial(int year, int month, int day) {
    if (year < 1900 || year > 9999) return std::nullopt;
    // Days since 1 March of year 0 of the proleptic Gregorian calendar.
    const auto daysFrom = [](int y, int m, int d) {
        // January and February count as the end of the year before, which puts the leap day last
        // and lets one formula give the day of the year. The rest counts in 400-year eras of
        // 146097 days.
        y -= m <= 2;
        const int era = y / 400;
        const int yearOfEra = y - era * 400;
        const int dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra;
    };
    // With 30 December 1899 as day 0, 1 March 1900 is 61 and later dates need no correction. 1
    // January 1900 comes out as 2 and is lowered to 1 below, and 28 February 1900 goes from 60 to
    // 59.
    const int serial = daysFrom(year, month, day) - daysFrom(1899, 12, 30);
    // Spreadsheets count a 29 February 1900 that never was: the days before 1 March 1900
    // (day 61) are a day earlier.
    return serial < 61 ? serial - 1 : serial;
}

// The workbook's formats and their fonts, fills, borders and number formats, each told once.
class Workbook::Styles {
public:
    // Style 0 is the plain format. Cells and columns leave their style attribute out when it is 0,
    // which is right only as long as this entry stays first.
    Styles() { m_formats.emplace_back(); }

    // A format equal to one already added gets that one's number. The search is linear, so callers
    // do better to keep the number than to add the format again for each cell.
    Style Add(const Format& format) {
        const auto found = std::find(m_formats.begin(), m_formats.end(), format);
        if (found != m_formats.end()) return static_cast<Style>(found - m_formats.begin());
        m_formats.push_back(format);
        return static_cast<Style>(m_formats.size() - 1);
    }

    // Builds the style part from the formats gathered so far. Fonts, fills, borders and number
    // formats are first collected into lists without repeats, and each format then becomes one xf
    // that refers to them by position.
    std::string Xml() const {
        using FontKey = std::tuple<bool, bool, int, std::optional<Colour>>;
        using FillKey = std::tuple<Format::Pattern, Colour, Colour>;
        using BorderKey = std::pair<std::uint8_t, std::optional<Colour>>;
        std::vector<FontKey> fonts;
        std::vector<FillKey> fills;
        std::vector<BorderKey> borders;
        std::vector<std::string> numberFormats;
        // Returns the key's position, adding the key at the end if it is new. Positions never
        // change afterwards, so they can go into the XML while the lists still grow.
        const auto indexOf = [](auto& list, const auto& key) {
            const auto found = std::find(list.begin(), list.end(), key);
            if (found != list.end()) return static_cast<std::size_t>(found - list.begin());
            list.push_back(key);
            return list.size() - 1;
        };
        // The first font, fill and border are the plain cell's; the second fill is the grey
        // pattern that spreadsheet programs expect there.
        const Format plain;
        indexOf(fonts, FontKey{plain.bold, plain.italic, plain.fontSize, plain.fontColour});
        // These two keys only hold positions 0 and 1. Formats with no pattern take fill 0 without
        // a search, so the made-up colours of the second are never matched.
        fills.emplace_back(Format::Pattern::none, 0, 0);
        fills.emplace_back(Format::Pattern::none, 1, 1);
        borders.emplace_back(0, std::nullopt);

        std::string xfs;
        // One xf for each format, in the order they were added, so an xf's position is the Style
        // number the cells already refer to.
        for (const Format& f : m_formats) {
            const std::size_t font =
                indexOf(fonts, FontKey{f.bold, f.italic, f.fontSize, f.fontColour});
            // For a solid fill the background goes into the key as 0, so that formats differing
            // only in a background that isn't drawn share one fill.
            const std::size_t fill =
                f.pattern == Format::Pattern::none
                    ? 0
                    : indexOf(fills,
                              FillKey{f.pattern, f.fill,
                                      f.pattern == Format::Pattern::solid ? 0 : f.background});
            // Without sides the border colour has no effect, and the format takes the plain border
            // whatever its colour.
            const std::size_t border =
                f.borders == 0 ? 0 : indexOf(borders, BorderKey{f.borders, f.borderColour});
            // Ids below 164 belong to the built-in formats. The first format of the program's own
            // is 164, the second 165, and the numFmts list below must count in the same way.
            const std::size_t numberFormat =
                f.numberFormat.empty() ? 0 : 164 + indexOf(numberFormats, f.numberFormat);
            const bool aligned = f.horizontal != Format::Horizontal::general ||
                                 f.vertical != Format::Vertical::bottom || f.wrap;
            xfs += "<xf numFmtId=\"" + std::to_string(numberFormat) + "\" fontId=\"" +
                   std::to_string(font) + "\" fillId=\"" + std::to_string(fill) + "\" borderId=\"" +
                   std::to_string(border) + "\" xfId=\"0\"";
            if (numberFormat != 0) xfs += " applyNumberFormat=\"1\"";
            if (font != 0) xfs += " applyFont=\"1\"";
            if (fill != 0) xfs += " applyFill=\"1\"";
            if (border != 0) xfs += " applyBorder=\"1\"";
            // The xf closes itself here when the alignment is the default; otherwise it stays open
            // to hold an alignment element.
            if (!aligned) {
                xfs += "/>";
                continue;
            }
            xfs += " applyAlignment=\"1\"><alignment";
            // Both tables are indexed by the enumerator's own number, so their order must follow
            // the enums Horizontal and Vertical.
            static constexpr const char* kHorizontal[] = {"", "left", "center", "right"};
            static constexpr const char* kVertical[] = {"", "center", "top"};
            if (f.horizontal != Format::Horizontal::general)
                xfs += std::string(" horizontal=\"") + kHorizontal[int(f.horizontal)] + "\"";
            if (f.vertical != Format::Vertical::bottom)
                xfs += std::string(" vertical=\"") + kVertical[int(f.vertical)] + "\"";
            if (f.wrap) xfs += " wrapText=\"1\"";
            xfs += "/></xf>";
        }

        std::string xml(kXmlDeclaration);
        xml += "<styleSheet xmlns=\"" + std::string(kMainNamespace) + "\">";
        // Written only when there is something in it. The sections of a style sheet come in a
        // fixed order: number formats, fonts, fills, borders, then the xfs.
        if (!numberFormats.empty()) {
            xml += "<numFmts count=\"" + std::to_string(numberFormats.size()) + "\">";
            for (std::size_t i = 0; i < numberFormats.size(); ++i) {
                xml += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" +
                       Escaped(numberFormats[i]) + "\"/>";
            }
            xml += "</numFmts>";
        }
        xml += "<fonts count=\"" + std::to_string(fonts.size()) + "\">";
        for (const auto& [bold, italic, size, colour] : fonts) {
            xml += "<font>";
            if (bold) xml += "<b/>";
            if (italic) xml += "<i/>";
            xml += "<sz val=\"" + std::to_string(size) + "\"/>";
            // With no colour of its own the font takes theme colour 1, the theme's dark text
            // colour.
            xml += colour ? "<color rgb=\"" + Argb(*colour) + "\"/>" : "<color theme=\"1\"/>";
            xml += "<name val=\"Calibri\"/><family val=\"2\"/><scheme val=\"minor\"/></font>";
        }
        xml += "</fonts><fills count=\"" + std::to_string(fills.size()) + "\">";
        for (std::size_t i = 0; i < fills.size(); ++i) {
            const auto& [pattern, colour, background] = fills[i];
            // The two reserved fills are written by position, not from their keys; the grey one's
            // key says "none" as well.
            if (i < 2) {
                xml += i == 0 ? "<fill><patternFill patternType=\"none\"/></fill>"
                              : "<fill><patternFill patternType=\"gray125\"/></fill>";
                continue;
            }
            // A solid fill is its foreground colour; under it, the system's window colour.
            xml += pattern == Format::Pattern::solid
                       ? "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + Argb(colour) +
                             "\"/><bgColor indexed=\"64\"/></patternFill></fill>"
                       : "<fill><patternFill patternType=\"lightUp\"><fgColor rgb=\"" +
                             Argb(colour) + "\"/><bgColor rgb=\"" + Argb(background) +
                             "\"/></patternFill></fill>";
        }
        xml += "</fills><borders count=\"" + std::to_string(borders.size()) + "\">";
        for (const auto& [sides, colour] : borders) {
            xml += "<border>";
            // The part shared by the sides that are drawn. It starts inside the opening tag and
            // ends after the colour, so each side only adds its name before and its closing tag
            // after.
            const std::string line =
                " style=\"thin\">" +
                (colour ? "<color rgb=\"" + Argb(*colour) + "\"/>" : "<color auto=\"1\"/>");
            // The format fixes this order of sides. A side without a line still gets an empty
            // element.
            for (const auto& [side, name] : {std::pair{Format::left, "left"},
                                             {Format::right, "right"},
                                             {Format::top, "top"},
                                             {Format::bottom, "bottom"}}) {
                xml += (sides & side) ? "<" + std::string(name) + line + "</" + name + ">"
                                      : "<" + std::string(name) + "/>";
            }
            xml += "<diagonal/></border>";
        }
        xml +=
            "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs>";
        xml += "<cellXfs count=\"" + std::to_string(m_formats.size()) + "\">" + xfs + "</cellXfs>";
        xml +=
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
            "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
            "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
            "</styleSheet>";
        return xml;
    }

private:
    // A format's position here is its Style number, so entries are only ever added at the end.
    std::vector<Format> m_formats;
};

namespace {

// The buffer goes to the zip once it holds this much: large enough that deflate is called
// rarely, small enough to stay in the processor's cache.
constexpr std::size_t kFlushAt = 1 << 16;

}  // namespace

// The number of sheets must be known now, because the list of parts names each of them and is
// written before any sheet. As many sheets must then be begun and ended as were announced.
Workbook::Workbook(QIODevice& out, std::size_t sheets, int level)
    : m_zip(out, level), m_sheetCount(sheets), m_styles(std::make_unique<Styles>()) {
    // Twice the flushing size, because the buffer is checked only after a text or a row has been
    // added. What runs past 64 KiB normally still fits without a new allocation.
    m_xml.reserve(2 * kFlushAt);
    // The list of the package's parts first, and where the workbook is: what a program
    // looks at to tell the file for a workbook.
    std::string types(kXmlDeclaration);
    types +=
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"";
    types += kContentTypes;
    types +=
        "styles+xml\"/>"
        "<Override PartName=\"/xl/theme/theme1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"";
    types += kContentTypes;
    types += "sheet.main+xml\"/>";
    for (std::size_t i = 1; i <= sheets; ++i) {
        types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i) +
                 ".xml\" ContentType=\"" + std::string(kContentTypes) + "worksheet+xml\"/>";
    }
    types += "</Types>";
    WholeMember("[Content_Types].xml", types);

    std::string relations(kXmlDeclaration);
    relations += "<Relationships xmlns=\"" + std::string(kPackageRelationships) + "\">";
    relations += "<Relationship Id=\"rId1\" Type=\"" + std::string(kRelationshipsNamespace) +
                 "/officeDocument\" Target=\"xl/workbook.xml\"/>";
    relations += "<Relationship Id=\"rId2\" Type=\"" + std::string(kPackageRelationships) +
                 "/metadata/core-properties\" Target=\"docProps/core.xml\"/>";
    relations += "<Relationship Id=\"rId3\" Type=\"" + std::string(kRelationshipsNamespace) +
                 "/extended-properties\" Target=\"docProps/app.xml\"/>";
    relations += "</Relationships>";
    WholeMember("_rels/.rels", relations);
}

Workbook::~Workbook() = default;

// May be called at any time before Finish, between rows too, as the style part is written only
// there.
Style Workbook::AddStyle(const Format& format) {
    return m_styles->Add(format);
}

// Writes a small part past m_xml, straight to the zip. It must not be called between BeginSheet
// and EndSheet, when the sheet is the zip's current member.
void Workbook::WholeMember(std::string name, std::string_view text) {
    m_zip.Begin(std::move(name));
    m_zip.Write(text);
    m_zip.End();
}

void Workbook::Put(std::string_view text) {
    m_xml.append(text);
}

void Workbook::Put(char c) {
    m_xml.push_back(c);
}

void Workbook::PutNumber(std::int64_t value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    m_xml.append(text, result.ptr);
}

// to_chars without a precision gives the shortest text that reads back as the same number, always
// with a point and never a locale's comma.
void Workbook::PutNumber(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    m_xml.append(text, result.ptr);
}

// Take leaves an empty buffer with its capacity kept, so the Put calls carry on at once. With
// nothing buffered this does nothing.
void Workbook::Flush() {
    m_zip.Take(m_xml);
}

// Text of a cell: the characters XML reserves as entities; the control characters that XML
// cannot hold, and an underscore that would otherwise start such a form, in the _xHHHH_
// form spreadsheets read them in.
void Workbook::PutEscaped(std::string_view utf8) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Ordinary characters aren't copied one by one: the run since the last replacement is appended
    // when the next one comes, and what remains at the end.
    std::size_t plain = 0;  // the start of the run copied as it is
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const char c = utf8[at];
        const auto byte = static_cast<unsigned char>(c);
        std::string_view instead;
        char control[8];
        // The test is on the unsigned byte, so the bytes of non-Latin letters, 0x80 and up, count
        // as ordinary and not as negative control characters.
        if (byte >= 0x20 && c != '&' && c != '<' && c != '>' && c != '_') continue;
        if (c == '&') {
            instead = "&amp;";
        } else if (c == '<') {
            instead = "&lt;";
        } else if (c == '>') {
            instead = "&gt;";
        } else if (c == '_') {
            // Readers differ in how many digits they take ("_x1_" is a character to some),
            // so any number of them.
            std::size_t digits = 0;
            // Counts the hex digits after "_x". With "_x0041_" there are 4 and an underscore
            // follows, so the first underscore is replaced and the file has "_x005F_x0041_", which
            // reads back as typed. "_x" without digits or without the closing underscore stays as
            // it is.
            if (at + 1 < utf8.size() && utf8[at + 1] == 'x') {
                while (at + 2 + digits < utf8.size() && IsHexDigit(utf8[at + 2 + digits])) ++digits;
            }
            if (digits == 0 || at + 2 + digits >= utf8.size() || utf8[at + 2 + digits] != '_')
                continue;
            instead = "_x005F_";  // the underscore itself; "x0041_" follows as it is
        } else if (c == '\t' || c == '\n') {
            continue;
        } else {
            // A carriage return, 0x0D, becomes "_x000D_". Only bytes below 0x20 get here, so the
            // first two of the four digits are always 0. Tab and line feed were passed over above,
            // as XML can hold them.
            control[0] = '_';
            control[1] = 'x';
            control[2] = '0';
            control[3] = '0';
            control[4] = kDigits[byte >> 4];
            control[5] = kDigits[byte & 0xF];
            control[6] = '_';
            instead = std::string_view(control, 7);
        }
        m_xml.append(utf8.data() + plain, at - plain);
        m_xml.append(instead);
        plain = at + 1;
    }
    m_xml.append(utf8.data() + plain, utf8.size() - plain);
}

// Starts a sheet's member and writes its XML up to the opening of sheetData. One sheet at a time:
// the row state and the merges belong to the current one and are reset here.
void Workbook::BeginSheet(const SheetSetup& setup) {
    assert(!m_inSheet && m_sheets.size() < m_sheetCount);
    m_inSheet = true;
    m_row.reset();
    m_rowOpen = false;
    m_rowSkipped = false;
    m_merges.clear();
    // What Finish and EndSheet need later is copied, as `setup` is only the caller's. The entry
    // goes in before the member is named: its size gives the number, counted from 1, that the part
    // list and the relationships use, and WriteHead tells the first sheet by it.
    m_sheets.push_back({setup.name, setup.landscape, setup.paperSize, setup.fitToPageWidth,
                        setup.repeatRows, setup.repeatColumns});
    m_zip.Begin("xl/worksheets/sheet" + std::to_string(m_sheets.size()) + ".xml");
    WriteHead(setup);
}

// The elements follow the order the format prescribes: sheetPr, dimension, sheetViews,
// sheetFormatPr, cols, sheetData. Everything here comes before the first row, so it rests on what
// the caller announced in `setup` and not on the cells written.
void Workbook::WriteHead(const SheetSetup& setup) {
    Put(kXmlDeclaration);
    Put("<worksheet xmlns=\"");
    Put(kMainNamespace);
    Put("\" xmlns:r=\"");
    Put(kRelationshipsNamespace);
    Put("\">");
    if (setup.fitToPageWidth) Put("<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>");
    Put("<dimension ref=\"A1");
    // The announced range is cut to the sheet's limits. If it is only the first cell, the
    // reference stays "A1" without a second half.
    const RowIndex lastRow = std::min(setup.lastRow, kMaxRows - 1);
    const ColumnIndex lastColumn = std::min<ColumnIndex>(setup.lastColumn, kMaxColumns - 1);
    if (lastRow > 0 || lastColumn > 0) Put(":" + CellName(lastRow, lastColumn));
    Put("\"/><sheetViews><sheetView ");
    if (m_sheets.size() == 1) Put("tabSelected=\"1\" ");  // the sheet a reader opens on
    Put("workbookViewId=\"0\"");
    const RowIndex rows = setup.frozenRows;
    const ColumnIndex columns = setup.frozenColumns;
    // The first cell that scrolls, since the number of frozen rows is also the index of the row
    // after them. One frozen row and two columns give "C2"; in the branch for both, the pane at
    // the right then starts at "C1" and the one below at "A2".
    const std::string corner = CellName(rows, columns);
    if (rows > 0 && columns > 0) {
        Put("><pane xSplit=\"" + std::to_string(columns) + "\" ySplit=\"" + std::to_string(rows) +
            "\" topLeftCell=\"" + corner + "\" activePane=\"bottomRight\" state=\"frozen\"/>");
        const std::string right = CellName(0, columns);
        const std::string below = CellName(rows, 0);
        Put("<selection pane=\"topRight\" activeCell=\"" + right + "\" sqref=\"" + right +
            "\"/><selection pane=\"bottomLeft\" activeCell=\"" + below + "\" sqref=\"" + below +
            "\"/><selection pane=\"bottomRight\"/></sheetView>");
    } else if (rows > 0) {
        Put("><pane ySplit=\"" + std::to_string(rows) + "\" topLeftCell=\"" + corner +
            "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/>"
            "</sheetView>");
    } else if (columns > 0) {
        Put("><pane xSplit=\"" + std::to_string(columns) + "\" topLeftCell=\"" + corner +
            "\" activePane=\"topRight\" state=\"frozen\"/><selection pane=\"topRight\"/>"
            "</sheetView>");
    } else {
        Put("/>");
    }
    Put("</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>");
    if (!setup.columns.empty()) {
        Put("<cols>");
        // Columns count from 1 in the file. Each gets an element of its own, even beside one of
        // the same width, and those past the sheet's limit are left out.
        for (std::size_t c = 0; c < setup.columns.size() && c < kMaxColumns; ++c) {
            const std::string number = std::to_string(c + 1);
            Put("<col min=\"" + number + "\" max=\"" + number + "\" width=\"");
            PutNumber(StoredWidth(setup.columns[c].width));
            Put('"');
            if (setup.columns[c].style != 0) {
                Put(" style=\"");
                PutNumber(std::int64_t{setup.columns[c].style});
                Put('"');
            }
            Put(" customWidth=\"1\"/>");
        }
        Put("</cols>");
    }
    Put("<sheetData>");
}

// Sets the current row without writing anything yet: its tag is written by the first cell, or by
// CloseRow if only a height was given. A row with neither leaves no trace in the file.
void Workbook::Row(RowIndex row, double height) {
    assert(m_inSheet);
    // Row numbers must grow, as the XML is already on its way and can't be reordered. A row that
    // doesn't is refused and the current one stays.
    if (m_row && row <= *m_row) {
        assert(false && "rows in order");
        return;
    }
    // Must come before the fields below change, since it finishes the previous row from its own
    // number and height.
    CloseRow();
    m_row = row;
    m_rowHeight = height;
    m_rowOpen = false;
    // A row past the sheet's limit is accepted but its cells are dropped by OpenCell, so the
    // caller needn't check.
    m_rowSkipped = row >= kMaxRows;
    m_column.reset();
    // The row's number is turned into digits once and reused in the name of each of its cells. 1
    // is added as a 64-bit number, so the largest index doesn't wrap round.
    const auto result = std::to_chars(m_rowDigits, m_rowDigits + sizeof m_rowDigits, row + 1ull);
    m_rowDigitCount = static_cast<std::size_t>(result.ptr - m_rowDigits);
}

// Ends the current row, if there is one. Row calls it for the row before, and EndSheet for the
// last.
void Workbook::CloseRow() {
    if (!m_row || m_rowSkipped) return;
    if (m_rowOpen) {
        Put("</row>");
    } else if (m_rowHeight > 0) {  // a row of no cells, only its height
        Put("<row r=\"");
        Put(std::string_view(m_rowDigits, m_rowDigitCount));
        Put("\" ht=\"");
        PutNumber(m_rowHeight);
        Put("\" customHeight=\"1\"/>");
    }
    // Between rows is where a sheet of numbers is flushed, since Number doesn't check the buffer's
    // size itself.
    if (m_xml.size() >= kFlushAt) Flush();
}

// Starts a cell of the current row, up to its attributes; false for none.
bool Workbook::OpenCell(ColumnIndex column, Style style) {
    assert(m_row);
    if (!m_row || m_rowSkipped || column >= kMaxColumns) return false;
    if (m_column && column <= *m_column) {
        assert(false && "cells in order");
        return false;
    }
    // Set only once the cell is certain to be written, so a refused cell doesn't block those after
    // it.
    m_column = column;
    if (!m_rowOpen) {
        m_rowOpen = true;
        Put("<row r=\"");
        Put(std::string_view(m_rowDigits, m_rowDigitCount));
        if (m_rowHeight > 0) {
            Put("\" ht=\"");
            PutNumber(m_rowHeight);
            Put("\" customHeight=\"1");
        }
        Put("\">");
    }
    char letters[4];
    char* const end = letters + sizeof letters;
    char* const first = ColumnLetters(column, end);
    Put("<c r=\"");
    m_xml.append(first, end);
    m_xml.append(m_rowDigits, m_rowDigitCount);
    if (style != 0) {
        Put("\" s=\"");
        PutNumber(std::int64_t{style});
    }
    // Closes whichever attribute came last, the style or the name.
    Put('"');
    return true;
}

// Writes the text into the cell itself rather than into a shared table, which would have to be
// kept in memory until the end. An empty text becomes a blank cell that keeps its style.
void Workbook::String(ColumnIndex column, std::string_view utf8, Style style) {
    if (utf8.empty()) return Blank(column, style);
    if (!OpenCell(column, style)) return;
    // The size in bytes is never less than the number of characters, so short texts skip the
    // count. Cutting comes before escaping: the limit is on the text, and an entity can't be
    // split.
    if (utf8.size() > kMaxCellText) utf8 = utf8.substr(0, CutAtCharacters(utf8, kMaxCellText));
    // Spaces at either end are the text's own, not the file's layout.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    Put(space(utf8.front()) || space(utf8.back())
            ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
            : " t=\"inlineStr\"><is><t>");
    PutEscaped(utf8);
    Put("</t></is></c>");
    // Checked after each text, as a row of long texts could otherwise fill the buffer far beyond
    // its size.
    if (m_xml.size() >= kFlushAt) Flush();
}

void Workbook::String(ColumnIndex column, const QString& text, Style style) {
    const QByteArray utf8 = text.toUtf8();
    String(column, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())),
           style);
}

void Workbook::Number(ColumnIndex column, std::int64_t value, Style style) {
    if (!OpenCell(column, style)) return;
    Put("><v>");
    PutNumber(value);
    Put("</v></c>");
}

// An empty cell is worth writing only for its style. With style 0 nothing is written, not even the
// row's tag.
void Workbook::Blank(ColumnIndex column, Style style) {
    if (style == 0 || !OpenCell(column, style)) return;
    Put("/>");
}

// Only notes the range, because merges follow the rows in the file; it may be called at any time
// while the sheet is open. A range that reaches past the sheet's limits is dropped whole. Rows 0
// to 1 of columns 0 to 2 are kept as "A1:C2".
void Workbook::Merge(RowIndex firstRow, ColumnIndex firstColumn, RowIndex lastRow,
                     ColumnIndex lastColumn) {
    if (lastRow >= kMaxRows || lastColumn >= kMaxColumns) return;
    m_merges.push_back(CellName(firstRow, firstColumn) + ":" + CellName(lastRow, lastColumn));
}

// Writes what follows the rows, in the format's order: merges, margins, page setup. The last row
// must be closed first, or its tag would be left open.
void Workbook::EndSheet() {
    assert(m_inSheet);
    CloseRow();
    m_row.reset();
    Put("</sheetData>");
    if (!m_merges.empty()) {
        Put("<mergeCells count=\"" + std::to_string(m_merges.size()) + "\">");
        for (const std::string& range : m_merges) Put("<mergeCell ref=\"" + range + "\"/>");
        Put("</mergeCells>");
    }
    Put("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/>");
    const Sheet& sheet = m_sheets.back();
    if (sheet.landscape || sheet.paperSize != 0 || sheet.fitToPageWidth) {
        Put("<pageSetup");
        if (sheet.paperSize != 0) Put(" paperSize=\"" + std::to_string(sheet.paperSize) + "\"");
        if (sheet.fitToPageWidth) Put(" fitToHeight=\"0\"");  // as many pages down as it takes
        Put(sheet.landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>");
    }
    Put("</worksheet>");
    // The rest of the XML has to be queued before the end of the member, or it would arrive when
    // no member is open and be ignored.
    Flush();
    m_zip.End();
    m_inSheet = false;
}

// Writes the parts that depend on the sheets or styles as a whole, then the zip's directory. The
// workbook can't be added to afterwards. False means that some write, here or earlier, failed and
// the file is not complete.
bool Workbook::Finish(std::string_view title) {
    assert(!m_inSheet);
    const std::size_t sheets = m_sheets.size();
    std::string names;  // the print titles' names, for the workbook and its properties
    std::string parts;  // the properties' list of sheets and names
    std::size_t named = 0;
    for (std::size_t i = 0; i < sheets; ++i) {
        const Sheet& sheet = m_sheets[i];
        parts += "<vt:lpstr>" + Escaped(sheet.name) + "</vt:lpstr>";
        if (!sheet.repeatRows && !sheet.repeatColumns) continue;
        const std::string reference = SheetReference(sheet.name);
        std::string titles;
        // The columns come first and the rows after a comma. For a sheet "Plan" that repeats
        // columns 0 to 1 and row 0 the result is 'Plan'!$A:$B,'Plan'!$1:$1.
        if (sheet.repeatColumns) {
            titles += reference + "$" + ColumnName(sheet.repeatColumns->first) + ":$" +
                      ColumnName(sheet.repeatColumns->second);
        }
        if (sheet.repeatRows) {
            if (!titles.empty()) titles += ",";
            titles += reference + "$" + std::to_string(sheet.repeatRows->first + 1) + ":$" +
                      std::to_string(sheet.repeatRows->second + 1);
        }
        // localSheetId counts sheets from 0, while sheetId and the relationship ids further down
        // count from 1.
        names += "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"" + std::to_string(i) +
                 "\">" + Escaped(titles) + "</definedName>";
        ++named;
    }
    // The names after the sheets, in the order of their text, as spreadsheet programs list
    // them.
    std::vector<std::string> titled;
    // Tests the same condition as the loop above, so this list has exactly `named` entries; the
    // sizes written into the properties depend on it.
    for (const Sheet& sheet : m_sheets) {
        if (sheet.repeatRows || sheet.repeatColumns)
            titled.push_back(SheetReference(sheet.name) + "Print_Titles");
    }
    std::sort(titled.begin(), titled.end());
    for (const std::string& name : titled) parts += "<vt:lpstr>" + Escaped(name) + "</vt:lpstr>";

    std::string workbook(kXmlDeclaration);
    workbook += "<workbook xmlns=\"" + std::string(kMainNamespace) + "\" xmlns:r=\"" +
                std::string(kRelationshipsNamespace) + "\">";
    workbook +=
        "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
        "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" "
        "yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets>";
    for (std::size_t i = 0; i < sheets; ++i) {
        const std::string number = std::to_string(i + 1);
        // The id must be the one that the relationships below give to the same sheet: rId1 for the
        // first, and so on.
        workbook += "<sheet name=\"" + Escaped(m_sheets[i].name) + "\" sheetId=\"" + number +
                    "\" r:id=\"rId" + number + "\"/>";
    }
    workbook += "</sheets>";
    if (!names.empty()) workbook += "<definedNames>" + names + "</definedNames>";
    workbook += "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
    WholeMember("xl/workbook.xml", workbook);

    std::string relations(kXmlDeclaration);
    relations += "<Relationships xmlns=\"" + std::string(kPackageRelationships) + "\">";
    // Appends one relationship to `relations`. Targets are relative to the folder "xl", where the
    // workbook part is.
    const auto relation = [&](std::size_t id, std::string_view type, const std::string& target) {
        relations += "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" +
                     std::string(kRelationshipsNamespace) + "/" + std::string(type) +
                     "\" Target=\"" + target + "\"/>";
    };
    for (std::size_t i = 1; i <= sheets; ++i)
        relation(i, "worksheet", "worksheets/sheet" + std::to_string(i) + ".xml");
    // The ids after the sheets' own, so they can't clash: with 3 sheets the theme is rId4 and the
    // styles are rId5.
    relation(sheets + 1, "theme", "theme/theme1.xml");
    relation(sheets + 2, "styles", "styles.xml");
    relations += "</Relationships>";
    WholeMember("xl/_rels/workbook.xml.rels", relations);

    WholeMember("xl/theme/theme1.xml", std::string(kXmlDeclaration) + kTheme);
    // Left until now so that it holds the formats added during the last sheet as well.
    WholeMember("xl/styles.xml", m_styles->Xml());

    // The time is taken in UTC because the text ends in Z. Read once, so the created and modified
    // times are equal.
    const std::string now = QDateTime::currentDateTimeUtc()
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"))
                                .toStdString();
    std::string core(kXmlDeclaration);
    core +=
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    core += "<dc:title>" + Escaped(title) + "</dc:title>";
    core += "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>";
    core += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + now + "</dcterms:created>";
    core += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now + "</dcterms:modified>";
    core += "</cp:coreProperties>";
    WholeMember("docProps/core.xml", core);

    // The application named as the workbooks of this program have always named it: readers
    // that take a file's quirks from its maker treat it as they did.
    std::string app(kXmlDeclaration);
    app +=
        "<Properties "
        "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
        "<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size=\"";
    // The vector's size counts single values and not pairs: a heading and its number for the
    // sheets, and two more if there are print titles.
    app += std::to_string(named > 0 ? 4 : 2) + "\" baseType=\"variant\">";
    app += "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>" +
           std::to_string(sheets) + "</vt:i4></vt:variant>";
    if (named > 0) {
        app += "<vt:variant><vt:lpstr>Named Ranges</vt:lpstr></vt:variant><vt:variant><vt:i4>" +
               std::to_string(named) + "</vt:i4></vt:variant>";
    }
    // The size must equal the number of entries in `parts`, one for each sheet and one for each
    // sheet with print titles.
    app += "</vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"" +
           std::to_string(sheets + named) + "\" baseType=\"lpstr\">" + parts +
           "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
           "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
           "<AppVersion>12.0000</AppVersion></Properties>";
    WholeMember("docProps/app.xml", app);

    // Joins the worker, so this is also where the caller waits for the last pieces to be deflated
    // and written.
    return m_zip.Finish();
}

namespace {

// The pieces are joined by the language with nothing between them, so a split may fall inside a
// value, as in "Office Theme", and a space at a break counts. The XML declaration isn't part of
// it; Finish puts it in front. The minor font's Latin typeface, Calibri, is the one the style part
// names with the scheme "minor", so the two must change together.
const char kTheme[] =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office)"
    R"( Theme"><a:themeElements><a:clrScheme name="Office"><a:dk1>)"
    R"(<a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1>)"
    R"(<a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/>)"
    R"(</a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/>)"
    R"(</a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3>)"
    R"(<a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>)"
    R"(<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/>)"
    R"(</a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink>)"
    R"(<a:srgbClr val="800080"/></a:folHlink></a:clrScheme><a:fontScheme name="Office">)"
    R"(<a:majorFont><a:latin typeface="Cambria"/><a:ea typeface=""/><a:cs typeface=""/>)"
    R"(<a:font script="Jpan" typeface="ＭＳ Ｐゴシック"/><a:font script="Hang" typeface="맑은 고딕"/>)"
    R"(<a:font script="Hans" typeface="宋体"/><a:font script="Hant" typeface="新細明體"/>)"
    R"(<a:font script="Arab" typeface="Times New Roman"/>)"
    R"(<a:font script="Hebr" typeface="Times New Roman"/>)"
    R"(<a:font script="Thai" typeface="Tahoma"/><a:font script="Ethi" typeface="Nyala"/>)"
    R"(<a:font script="Beng" typeface="Vrinda"/><a:font script="Gujr" typeface="Shruti"/>)"
    R"(<a:font script="Khmr" typeface="MoolBoran"/><a:font script="Knda" typeface="Tunga"/>)"
    R"(<a:font script="Guru" typeface="Raavi"/><a:font script="Cans" typeface="Euphemia"/>)"
    R"(<a:font script="Cher" typeface="Plantagenet Cherokee"/>)"
    R"(<a:font script="Yiii" typeface="Microsoft Yi Baiti"/>)"
    R"(<a:font script="Tibt" typeface="Microsoft Himalaya"/>)"
    R"(<a:font script="Thaa" typeface="MV Boli"/><a:font script="Deva" typeface="Mangal"/>)"
    R"(<a:font script="Telu" typeface="Gautami"/><a:font script="Taml" typeface="Latha"/>)"
    R"(<a:font script="Syrc" typeface="Estrangelo Edessa"/>)"
    R"(<a:font script="Orya" typeface="Kalinga"/><a:font script="Mlym" typeface="Kartika"/>)"
    R"(<a:font script="Laoo" typeface="DokChampa"/>)"
    R"(<a:font script="Sinh" typeface="Iskoola Pota"/>)"
    R"(<a:font script="Mong" typeface="Mongolian Baiti"/>)"
    R"(<a:font script="Viet" typeface="Times New Roman"/>)"
    R"(<a:font script="Uigh" typeface="Microsoft Uighur"/></a:majorFont><a:minorFont>)"
    R"(<a:latin typeface="Calibri"/><a:ea typeface=""/><a:cs typeface=""/>)"
    R"(<a:font script="Jpan" typeface="ＭＳ Ｐゴシック"/><a:font script="Hang" typeface="맑은 고딕"/>)"
    R"(<a:font script="Hans" typeface="宋体"/><a:font script="Hant" typeface="新細明體"/>)"
    R"(<a:font script="Arab" typeface="Arial"/><a:font script="Hebr" typeface="Arial"/>)"
    R"(<a:font script="Thai" typeface="Tahoma"/><a:font script="Ethi" typeface="Nyala"/>)"
    R"(<a:font script="Beng" typeface="Vrinda"/><a:font script="Gujr" typeface="Shruti"/>)"
    R"(<a:font script="Khmr" typeface="DaunPenh"/><a:font script="Knda" typeface="Tunga"/>)"
    R"(<a:font script="Guru" typeface="Raavi"/><a:font script="Cans" typeface="Euphemia"/>)"
    R"(<a:font script="Cher" typeface="Plantagenet Cherokee"/>)"
    R"(<a:font script="Yiii" typeface="Microsoft Yi Baiti"/>)"
    R"(<a:font script="Tibt" typeface="Microsoft Himalaya"/>)"
    R"(<a:font script="Thaa" typeface="MV Boli"/><a:font script="Deva" typeface="Mangal"/>)"
    R"(<a:font script="Telu" typeface="Gautami"/><a:font script="Taml" typeface="Latha"/>)"
    R"(<a:font script="Syrc" typeface="Estrangelo Edessa"/>)"
    R"(<a:font script="Orya" typeface="Kalinga"/><a:font script="Mlym" typeface="Kartika"/>)"
    R"(<a:font script="Laoo" typeface="DokChampa"/>)"
    R"(<a:font script="Sinh" typeface="Iskoola Pota"/>)"
    R"(<a:font script="Mong" typeface="Mongolian Baiti"/>)"
    R"(<a:font script="Viet" typeface="Arial"/>)"
    R"(<a:font script="Uigh" typeface="Microsoft Uighur"/></a:minorFont></a:fontScheme>)"
    R"(<a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/>)"
    R"(</a:solidFill><a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0">)"
    R"(<a:schemeClr val="phClr"><a:tint val="50000"/><a:satMod val="300000"/></a:schemeClr>)"
    R"(</a:gs><a:gs pos="35000"><a:schemeClr val="phClr"><a:tint val="37000"/>)"
    R"(<a:satMod val="300000"/></a:schemeClr></a:gs><a:gs pos="100000">)"
    R"(<a:schemeClr val="phClr"><a:tint val="15000"/><a:satMod val="350000"/></a:schemeClr>)"
    R"(</a:gs></a:gsLst><a:lin ang="16200000" scaled="1"/></a:gradFill>)"
    R"(<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr">)"
    R"(<a:shade val="51000"/><a:satMod val="130000"/></a:schemeClr></a:gs><a:gs pos="80000">)"
    R"(<a:schemeClr val="phClr"><a:shade val="93000"/><a:satMod val="130000"/></a:schemeClr>)"
    R"(</a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="94000"/>)"
    R"(<a:satMod val="135000"/></a:schemeClr></a:gs></a:gsLst>)"
    R"(<a:lin ang="16200000" scaled="0"/></a:gradFill></a:fillStyleLst><a:lnStyleLst>)"
    R"(<a:ln w="9525" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr">)"
    R"(<a:shade val="95000"/><a:satMod val="105000"/></a:schemeClr></a:solidFill>)"
    R"(<a:prstDash val="solid"/></a:ln><a:ln w="25400" cap="flat" cmpd="sng" algn="ctr">)"
    R"(<a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln>)"
    R"(<a:ln w="38100" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/>)"
    R"(</a:solidFill><a:prstDash val="solid"/></a:ln></a:lnStyleLst><a:effectStyleLst>)"
    R"(<a:effectStyle><a:effectLst>)"
    R"(<a:outerShdw blurRad="40000" dist="20000" dir="5400000" rotWithShape="0">)"
    R"(<a:srgbClr val="000000"><a:alpha val="38000"/></a:srgbClr></a:outerShdw></a:effectLst>)"
    R"(</a:effectStyle><a:effectStyle><a:effectLst>)"
    R"(<a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0">)"
    R"(<a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw></a:effectLst>)"
    R"(</a:effectStyle><a:effectStyle><a:effectLst>)"
    R"(<a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0">)"
    R"(<a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw></a:effectLst>)"
    R"(<a:scene3d><a:camera prst="orthographicFront"><a:rot lat="0" lon="0" rev="0"/>)"
    R"(</a:camera><a:lightRig rig="threePt" dir="t"><a:rot lat="0" lon="0" rev="1200000"/>)"
    R"(</a:lightRig></a:scene3d><a:sp3d><a:bevelT w="63500" h="25400"/></a:sp3d>)"
    R"(</a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill>)"
    R"(<a:schemeClr val="phClr"/></a:solidFill><a:gradFill rotWithShape="1"><a:gsLst>)"
    R"(<a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="40000"/><a:satMod val="350000"/>)"
    R"(</a:schemeClr></a:gs><a:gs pos="40000"><a:schemeClr val="phClr"><a:tint val="45000"/>)"
    R"(<a:shade val="99000"/><a:satMod val="350000"/></a:schemeClr></a:gs><a:gs pos="100000">)"
    R"(<a:schemeClr val="phClr"><a:shade val="20000"/><a:satMod val="255000"/></a:schemeClr>)"
    R"(</a:gs></a:gsLst><a:path path="circle">)"
    R"(<a:fillToRect l="50000" t="-80000" r="50000" b="180000"/></a:path></a:gradFill>)"
    R"(<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr">)"
    R"(<a:tint val="80000"/><a:satMod val="300000"/></a:schemeClr></a:gs><a:gs pos="100000">)"
    R"(<a:schemeClr val="phClr"><a:shade val="30000"/><a:satMod val="200000"/></a:schemeClr>)"
    R"(</a:gs></a:gsLst><a:path path="circle">)"
    R"(<a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path></a:gradFill>)"
    R"(</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/>)"
    R"(<a:extraClrSchemeLst/></a:theme>)";

}  // namespace

}  // namespace xlsx
