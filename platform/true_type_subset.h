// A TrueType font cut down to the glyphs a document uses, to be embedded in it: the glyphs
// keep their numbers (a document that draws glyph 70 finds it at 70), the outlines of all
// the others are left out. A name on a printout needs a few dozen of a font's thousands.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

class QRawFont;

namespace true_type {

// What a PDF says of a font beside its file, in thousandths of its em.
struct FontMetrics {
    int unitsPerEm = 1000;
    int ascent = 0, descent = 0;                 // from the baseline; descent below zero
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // the box every glyph fits in
    bool italic = false;
};

// A font's tables, read once.
class Font {
public:
    // The font `tables` gives (a table's bytes by its tag, as QRawFont::fontTable gives them);
    // nothing when a table a subset needs is missing or damaged.
    static std::optional<Font> Read(const std::function<QByteArray(const char*)>& tables);
    static std::optional<Font> Of(const QRawFont& font);

    const FontMetrics& Metrics() const { return m_metrics; }
    // A glyph's advance in thousandths of the em.
    double Advance(std::uint32_t glyph) const;
    // The characters that the font's character map gives `glyphs` (the first of several).
    std::map<std::uint32_t, char32_t> Characters(const std::set<std::uint32_t>& glyphs) const;
    // The font file with only `glyphs` (and .notdef, and the parts of composite glyphs) drawn.
    QByteArray Subset(const std::set<std::uint32_t>& glyphs) const;

private:
    std::map<QByteArray, QByteArray> m_tables;
    FontMetrics m_metrics;
    int m_glyphCount = 0;
    int m_advanceCount = 0;
    bool m_longOffsets = false;
};

}  // namespace true_type
