/*
 * Enciphers and deciphers a buffer in place with tables built from a key. SetKey fills g_tables,
 * which the block functions read, so it has to run before Encipher or Decipher; until then the
 * tables hold their unkeyed initial values. Block mode goes through TransformBlocks and keeps no
 * state, while Feedback works from the object's register and position, which Initialize resets
 * before a separate message.
 */
#include "formats/blowfish_cipher.h"

#include <cassert>

#include "formats/blowfish_tables.h"

namespace {

using blowfish::kBoxCount;
using blowfish::kBoxSize;
using blowfish::kSubkeyCount;

// The working tables, shared by every cipher object (see the header).
struct KeyedTables {
    std::array<std::uint32_t, kSubkeyCount> p;
    std::array<std::array<std::uint32_t, kBoxSize>, kBoxCount> s;
};
KeyedTables g_tables{blowfish::kInitialSubkeys, blowfish::kInitialBoxes};

inline std::uint32_t Round(std::uint32_t x) {
    const auto& s = g_tables.s;
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// Each byte is widened before its shift, since a promoted int could overflow at << 24. Bytes 01 02
// 03 04 load as 0x04030201.
inline std::uint32_t LoadLittle(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

inline void StoreLittle(std::uint32_t w, std::uint8_t* b) {
    b[0] = static_cast<std::uint8_t>(w);
    b[1] = static_cast<std::uint8_t>(w >> 8);
    b[2] = static_cast<std::uint8_t>(w >> 16);
    b[3] = static_cast<std::uint8_t>(w >> 24);
}

}  // namespace

void BlowfishCipher::Initialize() {
    m_nPosition = 0;
    m_register.fill(0);
}

void BlowfishCipher::SetKey(const std::uint8_t* key, std::uint32_t length) {
    assert(key != nullptr && length > 0);
    // The steps below alter the tables in place, so without this reset the previous key would mix
    // into the new one.
    g_tables = KeyedTables{blowfish::kInitialSubkeys, blowfish::kInitialBoxes};

    if (length > 0) {
        std::uint32_t j = 0;
        for (auto& subkey : g_tables.p) {
            std::uint32_t w = 0;
            // A 3-byte key A B C gives the words ABCA, BCAB, CABC, then ABCA again, as j runs 0,
            // 1, 2, 0.
            for (std::uint32_t k = 0; k < 4; ++k) w = w << 8 | key[(j + k) % length];
            subkey ^= w;
            j = (j + 4) % length;
        }
    }

    // Each table word in turn is replaced by the running encryption of the zero block,
    // subkeys first, then the boxes in order.
    std::uint32_t left = 0, right = 0;
    for (std::size_t i = 0; i < kSubkeyCount; i += 2) {
        // left and right carry on from call to call, and each call already uses the words replaced
        // before it, so the order of these steps is fixed.
        EncipherBlock(left, right);
        g_tables.p[i] = left;
        g_tables.p[i + 1] = right;
    }
    for (auto& box : g_tables.s) {
        for (std::size_t i = 0; i < kBoxSize; i += 2) {
            EncipherBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void BlowfishCipher::EncipherBlock(std::uint32_t& left, std::uint32_t& right) {
    const auto& p = g_tables.p;
    std::uint32_t l = left, r = right;
    for (std::size_t i = 0; i < 16; i += 2) {
        l ^= p[i];
        r ^= Round(l);
        r ^= p[i + 1];
        l ^= Round(r);
    }
    // The halves swap roles inside the loop instead of being exchanged, so they are crossed once
    // here.
    left = r ^ p[17];
    right = l ^ p[16];
}

void BlowfishCipher::DecipherBlock(std::uint32_t& left, std::uint32_t& right) {
    const auto& p = g_tables.p;
    std::uint32_t l = left, r = right;
    // Subkeys in reverse: i runs 17, 15 and so on to 3, using p[17] down to p[2], which leaves
    // p[1] and p[0] for the end.
    for (std::size_t i = 17; i > 1; i -= 2) {
        l ^= p[i];
        r ^= Round(l);
        r ^= p[i - 1];
        l ^= Round(r);
    }
    left = r ^ p[0];
    right = l ^ p[1];
}

bool BlowfishCipher::Encipher(std::uint8_t* buffer, std::uint32_t length) {
    if (length % 8 == 0) {
        TransformBlocks(buffer, length, Way::encipher);
    } else {
        Feedback(buffer, length, Way::encipher);
    }
    return true;
}

bool BlowfishCipher::Decipher(std::uint8_t* buffer, std::uint32_t length) {
    if (length % 8 == 0) {
        TransformBlocks(buffer, length, Way::decipher);
    } else {
        Feedback(buffer, length, Way::decipher);
    }
    return true;
}

void BlowfishCipher::TransformBlocks(std::uint8_t* buffer, std::uint32_t length, Way way) {
    for (std::uint32_t at = 0; at < length; at += 8) {
        std::uint32_t left = LoadLittle(buffer + at), right = LoadLittle(buffer + at + 4);
        if (way == Way::encipher) {
            EncipherBlock(left, right);
        } else {
            DecipherBlock(left, right);
        }
        StoreLittle(left, buffer + at);
        StoreLittle(right, buffer + at + 4);
    }
}

void BlowfishCipher::Feedback(std::uint8_t* buffer, std::uint32_t length, Way way) {
    for (std::uint32_t i = 0; i < length; ++i) {
        // From position 0, 13 bytes encrypt the register at i = 0 and i = 8 and leave the position
        // at 5.
        if (m_nPosition == 0) {
            // Both directions run the register through the encryption: it makes the key stream.
            std::uint32_t left = LoadLittle(m_register.data());
            std::uint32_t right = LoadLittle(m_register.data() + 4);
            EncipherBlock(left, right);
            StoreLittle(left, m_register.data());
            StoreLittle(right, m_register.data() + 4);
        }
        std::uint8_t& keyByte = m_register[m_nPosition];
        if (way == Way::encipher) {
            buffer[i] ^= keyByte;
            keyByte = buffer[i];
        } else {
            // Saved before the buffer is overwritten: the register must take ciphertext in both
            // directions to give the same key stream.
            const std::uint8_t cipherByte = buffer[i];
            buffer[i] ^= keyByte;
            keyByte = cipherByte;
        }
        m_nPosition = (m_nPosition + 1) % 8;
    }
}
