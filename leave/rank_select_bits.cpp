#include "leave/rank_select_bits.h"

#include <algorithm>
#include <array>
#include <cassert>

RankSelectBits::RankSelectBits(std::int64_t size)
    : m_size(size), m_words(Words(size)), m_onesBeforeWord(Words(size)) {
    assert(size >= 0 && size <= std::int64_t{UINT32_MAX});  // prefix counts in 32 bits
}

void RankSelectBits::Seal() {
    if (const int used = static_cast<int>(m_size % 64); used != 0)
        m_words.back() |= ~std::uint64_t{0} << used;
    std::uint32_t before = 0;
    for (std::size_t w = 0; w < m_words.size(); ++w) {
        m_onesBeforeWord[w] = before;
        before += static_cast<std::uint32_t>(std::popcount(m_words[w]));
    }
    const auto padding = static_cast<std::int64_t>(m_words.size() * 64) - m_size;
    m_ones = before - padding;
    assert(m_ones >= 0 && m_ones <= m_size);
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

int SelectInWord(std::uint64_t word, std::int64_t k) {
    // A byte at a time, then a table of every byte's set bits in order.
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
