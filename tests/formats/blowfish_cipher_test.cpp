/*
 * Checks the Blowfish tables, the bare block transform and the two buffer modes against published
 * vectors and against each other. The key is set through a static call and shared by every cipher
 * object, while the feedback state belongs to one object, so tests set the key first and start a
 * stream with Initialize. The length of a call picks the mode: a multiple of 8 goes block by block
 * as a codebook, other lengths run as a feedback stream. Later tests lean on that, using 8-byte
 * calls as a plain block encryption to predict what the stream must hold.
 */
#include "formats/blowfish_cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "formats/blowfish_tables.h"
#include "settings_test_support.h"

namespace {

std::uint64_t Hex64(const char* hex) {
    return std::stoull(hex, nullptr, 16);
}

Bytes HexBytes(const std::string& hex) {
    Bytes bytes;
    // Takes two digits at a time, so "F0E1" gives F0 and E1. The bound `i + 1` drops an odd last
    // digit and lets an empty string give no bytes.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The published vectors give each half most significant byte first.
std::uint64_t EncipherPublished(std::uint64_t block) {
    // 0x0123456789ABCDEF splits into left 0x01234567 and right 0x89ABCDEF; the cast drops the
    // upper half. The transform then changes both in place.
    auto left = static_cast<std::uint32_t>(block >> 32), right = static_cast<std::uint32_t>(block);
    BlowfishCipher::EncipherBlock(left, right);
    return std::uint64_t{left} << 32 | right;
}

std::uint64_t DecipherPublished(std::uint64_t block) {
    auto left = static_cast<std::uint32_t>(block >> 32), right = static_cast<std::uint32_t>(block);
    BlowfishCipher::DecipherBlock(left, right);
    return std::uint64_t{left} << 32 | right;
}

// The 8 bytes of a published block as the buffer modes see them: each half little-endian.
Bytes LittleEndianHalves(std::uint64_t block) {
    Bytes bytes(8);
    for (int i = 0; i < 4; ++i) {
        // 0x0123456789ABCDEF becomes 67 45 23 01 EF CD AB 89: the left half still comes first,
        // only the bytes within each half are turned round.
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block >> (32 + 8 * i));
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(block >> (8 * i));
    }
    return bytes;
}

// Replaces the key for every cipher object, those already initialized included.
void Key(const Bytes& key) {
    BlowfishCipher::SetKey(key.data(), static_cast<std::uint32_t>(key.size()));
}

Bytes EncipherFresh(Bytes buffer, const SettingsKey& key = kSettingsKey) {
    return Enciphered(std::move(buffer), key);
}

Bytes Pattern(std::size_t length) {
    Bytes bytes(length);
    // 37 is odd, so no value repeats within 256 bytes: 11, 48, 85 and so on. Bytes shifted or
    // swapped between blocks therefore show up.
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

// Positions where the two differ. Only the length of `a` is walked, so `b` must be at least as
// long.
std::set<std::size_t> ChangedBytes(const Bytes& a, const Bytes& b) {
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) changed.insert(i);
    }
    return changed;
}

// Looks at the first and last entry of the subkeys and of the boxes, where a shifted table would
// show.
TEST(BlowfishTables, StartFromTheDigitsOfPi) {
    EXPECT_EQ(blowfish::kInitialSubkeys[0], 0x243F6A88u);
    EXPECT_EQ(blowfish::kInitialSubkeys[17], 0x8979FB1Bu);
    EXPECT_EQ(blowfish::kInitialBoxes[0][0], 0xD1310BA6u);
    EXPECT_EQ(blowfish::kInitialBoxes[3][255], 0x3AC372E6u);
}

struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// googletest finds this by argument type and uses it to name the vector in a failure.
void PrintTo(const Vector& v, std::ostream* out) { *out << "key " << v.key << ", block " << v.plain; }

class PublishedVector : public testing::TestWithParam<Vector> {};

TEST_P(PublishedVector, BlockTransformMatches) {
    const Vector& v = GetParam();
    Key(HexBytes(v.key));
    EXPECT_EQ(EncipherPublished(Hex64(v.plain)), Hex64(v.cipher));
    EXPECT_EQ(DecipherPublished(Hex64(v.cipher)), Hex64(v.plain));
}

TEST_P(PublishedVector, EightByteBufferMatchesWithLittleEndianHalves) {
    const Vector& v = GetParam();
    Key(HexBytes(v.key));
    BlowfishCipher cipher;
    cipher.Initialize();
    Bytes buffer = LittleEndianHalves(Hex64(v.plain));
    EXPECT_TRUE(cipher.Encipher(buffer.data(), 8));
    EXPECT_EQ(buffer, LittleEndianHalves(Hex64(v.cipher)));
    // Runs on the same object with no new Initialize, so enciphering a whole block must leave
    // nothing behind that upsets deciphering.
    EXPECT_TRUE(cipher.Decipher(buffer.data(), 8));
    EXPECT_EQ(buffer, LittleEndianHalves(Hex64(v.plain)));
}

INSTANTIATE_TEST_SUITE_P(
    EightByteKeys, PublishedVector,
    testing::Values(Vector{"0000000000000000", "0000000000000000", "4EF997456198DD78"},
                    Vector{"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
                    Vector{"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
                    Vector{"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
                    Vector{"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
                    Vector{"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
                    Vector{"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
                    Vector{"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
                    Vector{"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
                    Vector{"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
                    Vector{"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"}));

// The key bytes are used cyclically: every prefix of one long key is a key of its own.
INSTANTIATE_TEST_SUITE_P(
    KeysOfOneToTwentyFourBytes, PublishedVector,
    testing::Values(Vector{"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
                    Vector{"F0E1", "FEDCBA9876543210", "E91D21C1D961A6D6"},
                    Vector{"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
                    Vector{"F0E1D2C3", "FEDCBA9876543210", "BE1E639408640F05"},
                    Vector{"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
                    Vector{"F0E1D2C3B4A5", "FEDCBA9876543210", "9457AA83B1928C0D"},
                    Vector{"F0E1D2C3B4A596", "FEDCBA9876543210", "8BB77032F960629D"},
                    Vector{"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
                    Vector{"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210",
                           "93142887EE3BE15C"},
                    Vector{"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210",
                           "05044B62FA52D080"}));

TEST(BlowfishCipher, EmptyBufferStaysAsItIs) {
    Key(Bytes(kSettingsKey.begin(), kSettingsKey.end()));
    BlowfishCipher cipher;
    cipher.Initialize();
    // A real byte to point at: with length 0 neither call may touch it.
    std::uint8_t guard = 0x5A;
    EXPECT_TRUE(cipher.Encipher(&guard, 0));
    EXPECT_TRUE(cipher.Decipher(&guard, 0));
    EXPECT_EQ(guard, 0x5A);

    // ... and leaves the feedback state alone: what follows enciphers as from a fresh object.
    Bytes after = Pattern(9);
    // Nine bytes select the feedback mode, where a register moved by the empty calls would alter
    // the result.
    cipher.Encipher(after.data(), 9);
    EXPECT_EQ(after, EncipherFresh(Pattern(9)));
}

TEST(BlowfishCipher, CodebookModeEnciphersEqualBlocksAlike) {
    const Bytes half = Pattern(8);
    Bytes buffer = half;
    // Copies from `half`, since inserting a vector's own range into itself is undefined.
    buffer.insert(buffer.end(), half.begin(), half.end());

    const Bytes out = EncipherFresh(buffer);
    const Bytes block = EncipherFresh(half);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 8), block);
    EXPECT_EQ(Bytes(out.begin() + 8, out.end()), block);
    EXPECT_NE(block, half);
}

// With zero plaintext the XOR leaves the bare key stream. 76 is not a multiple of 8, so this is
// feedback mode; its first 8 bytes must equal an encrypted zero block, and the next 8 the
// encryption of those first ones.
TEST(BlowfishCipher, FeedbackModeKeyStreamIsTheRunningEncryptionOfTheRegister) {
    const Bytes out = EncipherFresh(Bytes(76, 0));
    const Bytes first(out.begin(), out.begin() + 8);
    EXPECT_EQ(first, EncipherFresh(Bytes(8, 0)));
    EXPECT_EQ(Bytes(out.begin() + 8, out.begin() + 16), EncipherFresh(first));
}

TEST(BlowfishCipher, DeciphersWhatItEnciphersForEveryLengthUpTo300) {
    for (std::size_t length = 0; length <= 300; ++length) {
        const Bytes plain = Pattern(length);
        const Bytes cipher = EncipherFresh(plain);
        ASSERT_EQ(cipher.size(), length);
        // An empty buffer equals its ciphertext, so only longer ones must differ.
        if (length > 0) {
            ASSERT_NE(cipher, plain) << length;
        }
        ASSERT_EQ(Deciphered(cipher), plain) << length;
    }
}

TEST(BlowfishCipher, FeedbackStateCarriesOverBetweenCalls) {
    const Bytes whole = EncipherFresh(Pattern(9));

    BlowfishCipher cipher;
    cipher.Initialize();
    Key(Bytes(kSettingsKey.begin(), kSettingsKey.end()));
    Bytes parts = Pattern(9);
    // Neither 3 nor 6 is a multiple of 8, so both calls stay in feedback mode. The second starts
    // at offset 3 of the register and crosses into the next block after 5 bytes; a piece of 8
    // would switch to the codebook.
    cipher.Encipher(parts.data(), 3);
    cipher.Encipher(parts.data() + 3, 6);
    EXPECT_EQ(parts, whole);

    // Deciphering in pieces of other sizes undoes it.
    BlowfishCipher reader;
    reader.Initialize();
    reader.Decipher(parts.data(), 5);
    reader.Decipher(parts.data() + 5, 4);
    EXPECT_EQ(parts, Pattern(9));
}

TEST(BlowfishCipher, SameKeyAndPlaintextGiveTheSameBytes) {
    const Bytes first = EncipherFresh(Pattern(94));
    EncipherFresh(Pattern(94), kOtherKey);  // rekeys the shared tables in between
    EXPECT_EQ(EncipherFresh(Pattern(94)), first);
    EXPECT_NE(EncipherFresh(Pattern(94), kOtherKey), first);
}

// One altered byte in a message; `length` also decides the mode, and `changed` must be below it.
struct Spread {
    std::size_t length;
    std::size_t changed;  // the ciphertext byte that is altered
};

void PrintTo(const Spread& s, std::ostream* out) {
    *out << s.length << " bytes, byte " << s.changed << " changed";
}

class ErrorSpread : public testing::TestWithParam<Spread> {};

TEST_P(ErrorSpread, GarblesOnlyTheBytesTheModeTies) {
    const auto [length, changed] = GetParam();
    const Bytes plain = Pattern(length);
    Bytes cipher = EncipherFresh(plain);
    // Flips a single bit, the smallest change there is.
    cipher[changed] ^= 0x01;
    const auto garbled = ChangedBytes(Deciphered(cipher), plain);

    std::set<std::size_t> expected;
    if (length % 8 == 0) {
        // Codebook: the changed byte's own block, and nothing else.
        for (const std::size_t i : garbled) EXPECT_EQ(i / 8, changed / 8) << i;
        // The loop above passes on an empty set, so this makes sure the change had an effect at
        // all.
        EXPECT_FALSE(garbled.empty());
        return;
    }
    // Feedback: the byte itself, then the block after it, when the register comes round.
    expected.insert(changed);
    // For length 94 and byte 45, block 5, this adds 48 to 55. For byte 87 the end cuts it to 88 to
    // 93, and for byte 88, in the last partial block, nothing is added.
    for (std::size_t i = (changed / 8 + 1) * 8; i < std::min(length, (changed / 8 + 2) * 8); ++i) {
        expected.insert(i);
    }
    EXPECT_EQ(garbled, expected);
}

// 94 and 76 leave a partial block and so test feedback, while 112 is 14 whole blocks and tests the
// codebook. The bytes chosen sit at the edges of blocks and messages as well as inside them.
INSTANTIATE_TEST_SUITE_P(Modes, ErrorSpread,
                         testing::Values(Spread{94, 0}, Spread{94, 7}, Spread{94, 8},
                                         Spread{94, 45}, Spread{94, 87}, Spread{94, 88},
                                         Spread{94, 93}, Spread{76, 70}, Spread{112, 0},
                                         Spread{112, 60}, Spread{112, 111}));

}  // namespace
