/*
 * Takes a TrueType font apart into its tables and writes a smaller font file from them. Read
 * gathers the tables, checks the sizes that later reads rely on and keeps the counts and the
 * offset format; Advance, Characters and Subset then work from those alone, without the QRawFont.
 * Subset follows composite glyphs to their parts, rebuilds glyf and loca, copies the other tables
 * (head with a few fields changed) and lays them all out behind a new directory. Glyph numbers
 * stay as they were because loca keeps an entry for every glyph.
 */
#include "platform/true_type_subset.h"

#include <QRawFont>
#include <algorithm>
#include <vector>

namespace true_type {
namespace {

// The font file's numbers are big-endian; a read past the end gives zero (a damaged table is
// caught by the sizes checked before anything is read from it).
std::uint32_t U16(const QByteArray& data, qsizetype at) {
    if (at < 0 || at + 2 > data.size()) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return (std::uint32_t{bytes[0]} << 8) | bytes[1];
}

std::int32_t S16(const QByteArray& data, qsizetype at) {
    return static_cast<std::int16_t>(U16(data, at));
}

std::uint32_t U32(const QByteArray& data, qsizetype at) {
    return (U16(data, at) << 16) | U16(data, at + 2);
}

void Put16(QByteArray& data, std::uint32_t value) {
    data.append(static_cast<char>((value >> 8) & 0xff));
    data.append(static_cast<char>(value & 0xff));
}

void Put32(QByteArray& data, std::uint32_t value) {
    Put16(data, value >> 16);
    Put16(data, value & 0xffff);
}

void Set16(QByteArray& data, qsizetype at, std::uint32_t value) {
    // No bounds are checked here, unlike in U16: the place must exist. Subset writes up to byte 51
    // of head, and Read has refused a head shorter than 54.
    data[at] = static_cast<char>((value >> 8) & 0xff);
    data[at + 1] = static_cast<char>(value & 0xff);
}

// The tables a subset carries: those every TrueType rasteriser needs, and the hinting
// programs, without which hinted glyphs are drawn wrong at small sizes.
constexpr const char* kRequired[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf"};
constexpr const char* kOptional[] = {"cmap", "cvt ", "fpgm", "prep"};

// A composite glyph's parts, to be kept with it.
std::vector<std::uint32_t> Components(const QByteArray& glyph) {
    std::vector<std::uint32_t> parts;
    // A glyph starts with a 10-byte header whose first number is its contour count; a negative one
    // marks a composite.
    if (glyph.size() < 10 || S16(glyph, 0) >= 0) return parts;
    constexpr std::uint32_t kWords = 0x1, kScale = 0x8, kMore = 0x20, kXyScale = 0x40,
                            kTwoByTwo = 0x80;
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > glyph.size()) break;
        const std::uint32_t flags = U16(glyph, at);
        parts.push_back(U16(glyph, at + 2));
        // Flags and part number take 4 bytes, the two placement arguments 4 as words or 2 as
        // bytes, and a scale 2, 4 or 8 more. With flags 0x29 the next part starts 4 + 4 + 2 = 10
        // bytes on.
        at += 4 + ((flags & kWords) ? 4 : 2);
        if (flags & kScale) {
            at += 2;
        } else if (flags & kXyScale) {
            at += 4;
        } else if (flags & kTwoByTwo) {
            at += 8;
        }
        if (!(flags & kMore)) break;
    }
    return parts;
}

std::uint32_t CheckSum(const QByteArray& table) {
    std::uint32_t sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4) {
        // Bytes missing from the last word count as zero, like the padding in the file: the bytes
        // 00 00 00 01 02 sum to 1 + 0x02000000.
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte =
                at + i < table.size() ? static_cast<unsigned char>(table[at + i]) : 0u;
            word = (word << 8) | byte;
        }
        sum += word;
    }
    return sum;
}

}  // namespace

std::optional<Font> Font::Read(const std::function<QByteArray(const char*)>& tables) {
    Font font;
    for (const char* tag : kRequired) {
        QByteArray table = tables(tag);
        if (table.isEmpty()) return std::nullopt;
        font.m_tables.emplace(tag, std::move(table));
    }
    for (const char* tag : kOptional) {
        QByteArray table = tables(tag);
        if (!table.isEmpty()) font.m_tables.emplace(tag, std::move(table));
    }
    const QByteArray& head = font.m_tables["head"];
    const QByteArray& hhea = font.m_tables["hhea"];
    const QByteArray& maxp = font.m_tables["maxp"];
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6) return std::nullopt;
    font.m_longOffsets = S16(head, 50) == 1;
    font.m_glyphCount = static_cast<int>(U16(maxp, 4));
    font.m_advanceCount = static_cast<int>(U16(hhea, 34));
    const qsizetype offsetSize = font.m_longOffsets ? 4 : 2;
    // loca holds one entry more than there are glyphs, since a glyph ends where the next begins:
    // 100 glyphs with long offsets need 404 bytes. An hmtx record is 4 bytes, and at least one is
    // needed because Advance falls back on the last.
    if (font.m_tables["loca"].size() < (font.m_glyphCount + 1) * offsetSize ||
        font.m_advanceCount < 1 || font.m_tables["hmtx"].size() < font.m_advanceCount * 4)
        return std::nullopt;

    FontMetrics& m = font.m_metrics;
    // Advance divides by this, so a zero in the table must not get through; 16 is the least the
    // format allows.
    m.unitsPerEm = std::max<int>(16, static_cast<int>(U16(head, 18)));
    m.xMin = S16(head, 36);
    m.yMin = S16(head, 38);
    m.xMax = S16(head, 40);
    m.yMax = S16(head, 42);
    m.italic = (U16(head, 44) & 0x2) != 0;
    m.ascent = S16(hhea, 4);
    m.descent = S16(hhea, 6);
    return font;
}

std::optional<Font> Font::Of(const QRawFont& font) {
    return Read([&font](const char* tag) { return font.fontTable(tag); });
}

double Font::Advance(std::uint32_t glyph) const {
    const QByteArray& hmtx = m_tables.at("hmtx");
    // Glyphs past the last full record share its advance, as in fonts of fixed width. An advance
    // of 1024 with 2048 units to the em gives 500.
    const auto entry =
        std::min<std::uint32_t>(glyph, static_cast<std::uint32_t>(m_advanceCount - 1));
    return U16(hmtx, entry * 4) * 1000.0 / m_metrics.unitsPerEm;
}

std::map<std::uint32_t, char32_t> Font::Characters(const std::set<std::uint32_t>& glyphs) const {
    std::map<std::uint32_t, char32_t> characters;
    const auto found = m_tables.find("cmap");
    if (found == m_tables.end()) return characters;
    const QByteArray& cmap = found->second;
    const auto give = [&](char32_t code, std::uint32_t glyph) {
        if (glyph != 0 && glyphs.count(glyph)) characters.emplace(glyph, code);
    };
    // The Unicode subtable: the full repertoire (format 12) if there is one, else the BMP's.
    qsizetype full = -1, basic = -1;
    const std::uint32_t count = U16(cmap, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const qsizetype record = 4 + static_cast<qsizetype>(i) * 8;
        const std::uint32_t platform = U16(cmap, record), encoding = U16(cmap, record + 2);
        const qsizetype at = U32(cmap, record + 4);
        if (at >= cmap.size()) continue;
        const std::uint32_t format = U16(cmap, at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (unicode && format == 12) full = at;
        if (unicode && format == 4) basic = at;
    }
    if (full >= 0) {
        const std::uint32_t groups = U32(cmap, full + 12);
        for (std::uint32_t g = 0; g < groups && full + 16 + (g + 1) * 12 <= cmap.size(); ++g) {
            const qsizetype group = full + 16 + static_cast<qsizetype>(g) * 12;
            const std::uint32_t first = U32(cmap, group), last = U32(cmap, group + 4);
            const std::uint32_t glyph = U32(cmap, group + 8);
            // The limit at 0x10ffff also ends the loop for a last of 0xffffffff, which code could
            // never exceed.
            for (std::uint32_t code = first; code <= last && code <= 0x10ffff; ++code)
                give(code, glyph + (code - first));
        }
    } else if (basic >= 0) {
        const qsizetype segments = U16(cmap, basic + 6) / 2;
        // The 2 skips a padding word after the end codes. With 3 segments the ends lie at 14, the
        // starts at 22, the deltas at 28 and the ranges at 34, counted from the subtable.
        const qsizetype ends = basic + 14, starts = ends + segments * 2 + 2;
        const qsizetype deltas = starts + segments * 2, ranges = deltas + segments * 2;
        for (qsizetype s = 0; s < segments; ++s) {
            const std::uint32_t first = U16(cmap, starts + s * 2), last = U16(cmap, ends + s * 2);
            const std::uint32_t delta = U16(cmap, deltas + s * 2);
            const std::uint32_t range = U16(cmap, ranges + s * 2);
            for (std::uint32_t code = first; code <= last && code < 0xffff; ++code) {
                std::uint32_t glyph = 0;
                if (range == 0) {
                    // The sum wraps at 65536, which lets delta act as a negative number: 0x41 with
                    // 0xffe3 gives 36.
                    glyph = (code + delta) & 0xffff;
                } else {
                    // range counts bytes from its own entry in the ranges array, not from the
                    // subtable's start.
                    glyph = U16(cmap, ranges + s * 2 + range + (code - first) * 2);
                    if (glyph != 0) glyph = (glyph + delta) & 0xffff;
                }
                give(code, glyph);
            }
        }
    }
    return characters;
}

QByteArray Font::Subset(const std::set<std::uint32_t>& glyphs) const {
    const QByteArray& loca = m_tables.at("loca");
    const QByteArray& glyf = m_tables.at("glyf");
    const auto offset = [&](std::uint32_t glyph) -> qsizetype {
        // The short form stores half the offset, so an entry of 50 means byte 100.
        return m_longOffsets ? U32(loca, glyph * 4) : U16(loca, glyph * 2) * 2;
    };
    const auto outline = [&](std::uint32_t glyph) {
        if (glyph >= static_cast<std::uint32_t>(m_glyphCount)) return QByteArray();
        const qsizetype from = offset(glyph), to = offset(glyph + 1);
        if (from < 0 || to <= from || to > glyf.size()) return QByteArray();
        return glyf.mid(from, to - from);
    };

    // The glyphs kept: those drawn, .notdef, and the parts of composite ones (and theirs).
    std::set<std::uint32_t> kept{0};
    std::vector<std::uint32_t> pending(glyphs.begin(), glyphs.end());
    while (!pending.empty()) {
        const std::uint32_t glyph = pending.back();
        pending.pop_back();
        // Expanding a glyph only when it is first kept ends the loop even if composites name each
        // other.
        if (glyph >= static_cast<std::uint32_t>(m_glyphCount) || !kept.insert(glyph).second)
            continue;
        for (const std::uint32_t part : Components(outline(glyph))) pending.push_back(part);
    }
    std::map<QByteArray, QByteArray> tables;
    for (const auto& [tag, table] : m_tables) tables.emplace(tag, table);
    QByteArray newGlyf, newLoca;
    for (std::uint32_t glyph = 0; glyph < static_cast<std::uint32_t>(m_glyphCount); ++glyph) {
        // Written for left-out glyphs too: theirs equals the next entry, which means no outline.
        Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        if (!kept.count(glyph)) continue;
        newGlyf.append(outline(glyph));
        while (newGlyf.size() % 4) newGlyf.append('\0');
    }
    Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    tables["glyf"] = newGlyf;
    tables["loca"] = newLoca;
    QByteArray& head = tables["head"];
    Set16(head, 8, 0);  // checkSumAdjustment: the whole file's sum is not asked for
    Set16(head, 10, 0);
    Set16(head, 50, 1);  // long offsets in loca

    // The file: the table directory, then the tables on four-byte boundaries.
    QByteArray file;
    const auto count = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1, log = 0;
    // The directory wants the largest power of two within the table count, for binary search. With
    // 10 tables power is 8 and log 3, so the fields are 128, 3 and 160 - 128 = 32.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    Put32(file, 0x00010000);
    Put16(file, count);
    Put16(file, power * 16);
    Put16(file, log);
    Put16(file, count * 16 - power * 16);
    auto at = static_cast<std::uint32_t>(12 + count * 16);
    for (const auto& [tag, table] : tables) {
        file.append(tag.leftJustified(4, ' ', true));
        Put32(file, CheckSum(table));
        Put32(file, at);
        Put32(file, static_cast<std::uint32_t>(table.size()));
        // The offset moves by the padded length, though the directory states the true one: a table
        // of 5 bytes takes 8. The loop below must walk the map in the same order for these offsets
        // to hold.
        at += static_cast<std::uint32_t>((table.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, table] : tables) {
        file.append(table);
        while (file.size() % 4) file.append('\0');
    }
    return file;
}

}  // namespace true_type
