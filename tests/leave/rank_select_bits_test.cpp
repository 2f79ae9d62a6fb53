// Rank and select on the calendar's bit vectors, against counting bit by bit: every position
// of random vectors at the sizes where words begin and end, sparse, even and dense.
#include "leave/rank_select_bits.h"

#include <bit>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A plain vector<bool> takes the same writes as the vector under test and serves as the reference;
// every query is then checked against a walk over it.
TEST(RankSelectBits, RankAndSelectAgreeWithCountingBitByBit) {
    std::mt19937_64 rng(146097);
    for (const std::int64_t size : {1, 2, 63, 64, 65, 127, 128, 129, 1000, 146097}) {
        // The draw below lies in 0..99, so 0 percent sets no bit and 100 sets them all; at 100 the
        // list of zeros stays empty and the SelectZero loop does not run.
        for (const int percent : {0, 3, 29, 50, 97, 100}) {
            std::vector<bool> bits(static_cast<std::size_t>(size));
            RankSelectBits vector(size);
            for (std::int64_t i = 0; i < size; ++i) {
                if (static_cast<int>(rng() % 100) < percent) {
                    bits[static_cast<std::size_t>(i)] = true;
                    vector.Set(i);
                }
            }
            vector.Seal();
            SCOPED_TRACE(testing::Message() << "size " << size << ", " << percent << "% set");

            std::int64_t ones = 0;
            std::vector<std::int64_t> zeros;
            for (std::int64_t i = 0; i < size; ++i) {
                // Rank(i) leaves bit i itself out, so it is checked before `ones` grows: for bits
                // 1, 0, 1 the ranks at 0 to 3 are 0, 1, 1, 2.
                ASSERT_EQ(vector.Rank(i), ones) << "rank at " << i;
                ASSERT_EQ(vector.Test(i), bits[static_cast<std::size_t>(i)]) << i;
                if (bits[static_cast<std::size_t>(i)]) {
                    ++ones;
                } else {
                    zeros.push_back(i);
                }
            }
            ASSERT_EQ(vector.Rank(size), ones);  // the padding past the end is never counted
            ASSERT_EQ(vector.Ones(), ones);
            ASSERT_EQ(vector.Zeros(), static_cast<std::int64_t>(zeros.size()));
            // k counts from 0 and stays below Zeros(); a select past the last zero is not tried.
            for (std::size_t k = 0; k < zeros.size(); ++k)
                ASSERT_EQ(vector.SelectZero(static_cast<std::int64_t>(k)), zeros[k]) << "zero " << k;
        }
    }
}

TEST(RankSelectBits, FlipCorrectsSetBitsBeforeSealing) {
    RankSelectBits vector(200);
    for (std::int64_t i = 0; i < 200; i += 2) vector.Set(i);
    vector.Flip(0);    // off
    vector.Flip(101);  // on
    vector.Seal();
    EXPECT_FALSE(vector.Test(0));
    EXPECT_TRUE(vector.Test(101));
    // The 100 even positions lose 0 and gain 101, so the total stays the same.
    EXPECT_EQ(vector.Ones(), 100);
    EXPECT_EQ(vector.Rank(102), 51);  // 2, 4, ..., 100 and 101
    EXPECT_EQ(vector.SelectZero(0), 0);
    EXPECT_EQ(vector.SelectZero(1), 1);
    // From k = 1 the zeros are the odd numbers 2k - 1, up to 99.
    EXPECT_EQ(vector.SelectZero(50), 99);
    EXPECT_EQ(vector.SelectZero(51), 103);  // 101 is no longer a zero
}

TEST(RankSelectBits, SelectInWordFindsEverySetBit) {
    std::mt19937_64 rng(20871);
    for (int i = 0; i < 2000; ++i) {
        // Anding two draws leaves about a quarter of the bits set.
        std::uint64_t word = rng() & rng();
        if (i == 0) word = ~std::uint64_t{0};
        // Only the top bit is set, so k = 0 must give 63.
        if (i == 1) word = std::uint64_t{1} << 63;
        int k = 0;
        for (int bit = 0; bit < 64; ++bit) {
            if (word >> bit & 1) {
                ASSERT_EQ(SelectInWord(word, k++), bit) << std::hex << word;
            }
        }
        ASSERT_EQ(k, std::popcount(word));
    }
}

}  // namespace
