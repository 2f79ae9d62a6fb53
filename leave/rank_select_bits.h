// A bit vector with rank and select: one bit per day of a stretch of days, and the prefix
// counts that answer "how many set bits before position i" (rank) in constant time and "where
// is the zero with k zeros before it" (select) from a guess and a step or two. The working-day
// calendar keeps its days off in these: rank counts days off, select finds the n-th working
// day.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

class RankSelectBits {
public:
    explicit RankSelectBits(std::int64_t size);

    // Filling; Seal once every bit is in place, before any query.
    void Set(std::int64_t i) { m_words[Word(i)] |= Bit(i); }
    void Flip(std::int64_t i) { m_words[Word(i)] ^= Bit(i); }
    std::vector<std::uint64_t>& Words() { return m_words; }
    // Takes the prefix counts. The bits past the end are set, so that no query ever takes
    // them for zeros.
    void Seal();

    bool Test(std::int64_t i) const { return (m_words[Word(i)] & Bit(i)) != 0; }
    const std::vector<std::uint64_t>& Words() const { return m_words; }
    std::int64_t Size() const { return m_size; }
    std::int64_t Ones() const { return m_ones; }
    std::int64_t Zeros() const { return m_size - m_ones; }

    // Set bits in [0, i), for 0 <= i <= Size().
    std::int64_t Rank(std::int64_t i) const {
        const std::size_t w = Word(i);
        if (w == m_words.size()) return m_ones;  // i == Size(), a multiple of 64
        return m_onesBeforeWord[w] + std::popcount(m_words[w] & (Bit(i) - 1));
    }

    // The position of the zero that has `k` zeros before it, for 0 <= k < Zeros().
    inline std::int64_t SelectZero(std::int64_t k) const;

private:
    static std::size_t Words(std::int64_t size) { return static_cast<std::size_t>((size + 63) / 64); }
    static std::size_t Word(std::int64_t i) { return static_cast<std::size_t>(i) / 64; }
    static std::uint64_t Bit(std::int64_t i) { return std::uint64_t{1} << (i % 64); }

    std::int64_t m_size;
    std::vector<std::uint64_t> m_words;
    std::vector<std::uint32_t> m_onesBeforeWord;  // the prefix counts, one per word
    std::int64_t m_ones = 0;
};

// The position of the set bit of a word that has `k` set bits before it (k below the
// word's number of set bits): a byte at a time, then a table of every byte's set bits in
// order.
inline int SelectInWord(std::uint64_t word, std::int64_t k) {
    struct ByteTables {
        std::array<std::uint8_t, 256> count{};
        std::array<std::array<std::uint8_t, 8>, 256> position{};
        ByteTables() {
            for (int b = 0; b < 256; ++b) {
                for (int bit = 0; bit < 8; ++bit) {
                    if (b >> bit & 1) position[b][count[b]++] = static_cast<std::uint8_t>(bit);
                }
            }
        }
    };
    static const ByteTables tables;
    assert(k >= 0 && k < std::popcount(word));
    for (int shift = 0;; shift += 8) {
        const auto byte = static_cast<std::size_t>(word >> shift & 0xFF);
        if (k < tables.count[byte]) return shift + tables.position[byte][static_cast<std::size_t>(k)];
        k -= tables.count[byte];
    }
}

std::int64_t RankSelectBits::SelectZero(std::int64_t k) const {
    assert(k >= 0 && k < Zeros());
    const auto zerosBefore = [this](std::size_t w) {
        return static_cast<std::int64_t>(w * 64) - m_onesBeforeWord[w];
    };
    // Days off are spread nearly evenly: start where an even spread puts the zero and walk
    // the few words to the true one.
    const auto last = static_cast<std::int64_t>(m_words.size()) - 1;
    auto w = static_cast<std::size_t>(std::min(k * m_size / Zeros() / 64, last));
    while (w > 0 && zerosBefore(w) > k) --w;
    while (w + 1 < m_words.size() && zerosBefore(w + 1) <= k) ++w;
    const std::int64_t i = static_cast<std::int64_t>(w * 64) + SelectInWord(~m_words[w], k - zerosBefore(w));
    assert(i < m_size && !Test(i) && i - Rank(i) == k);
    return i;
}
