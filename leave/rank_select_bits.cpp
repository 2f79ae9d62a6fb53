/*
 * Sizes the bit vector and, once it is filled, takes the running counts that Rank and SelectZero
 * read.
 */
#include "leave/rank_select_bits.h"

#include <cassert>

RankSelectBits::RankSelectBits(std::int64_t size)
    : m_size(size), m_words(Words(size)), m_onesBeforeWord(Words(size)) {
    assert(size >= 0 && size <= std::int64_t{UINT32_MAX});  // prefix counts in 32 bits
}

void RankSelectBits::Seal() {
    // Skipped for whole words, which also keeps back() off the empty vector of size 0.
    if (const int used = static_cast<int>(m_size % 64); used != 0)
        m_words.back() |= ~std::uint64_t{0} << used;
    std::uint32_t before = 0;
    for (std::size_t w = 0; w < m_words.size(); ++w) {
        m_onesBeforeWord[w] = before;
        before += static_cast<std::uint32_t>(std::popcount(m_words[w]));
    }
    // Size 70 fills two words: 128 - 70 = 58 padding ones to subtract.
    const auto padding = static_cast<std::int64_t>(m_words.size() * 64) - m_size;
    m_ones = before - padding;
    assert(m_ones >= 0 && m_ones <= m_size);
}
