// The cipher of the settings file: Blowfish (64-bit blocks, 16 rounds) under a short key,
// applied in place to a whole buffer without changing its length. A buffer whose length is
// a multiple of 8 is enciphered block by block (codebook); any other length byte by byte in
// 64-bit cipher feedback. Nothing marks the mode: the reader picks it from the length, as
// the writer did.
//
// Within each 8-byte block both 32-bit halves are little-endian.
//
// The keyed tables are process-wide: SetKey rekeys every cipher object at once, so a key
// setup must not fall between another object's own key setup and its last use. One file
// operation at a time, on one thread, as the program works, keeps that true.
#pragma once

#include <array>
#include <cstdint>

class BlowfishCipher {
public:
    // Resets the feedback position and register (eight zero bytes).
    void Initialize();

    // Rebuilds the process-wide tables from their initial values and the key (at least one
    // byte; the bytes are used cyclically, the first one most significant).
    static void SetKey(const std::uint8_t* key, std::uint32_t length);

    // One block (L, R) through the rounds, in place.
    static void EncipherBlock(std::uint32_t& left, std::uint32_t& right);
    static void DecipherBlock(std::uint32_t& left, std::uint32_t& right);

    // The whole buffer, in place, in the mode its length selects. In feedback mode the
    // position and register carry over from call to call, so consecutive calls on one object
    // behave as one call over the joined buffers. Both always return true.
    bool Encipher(std::uint8_t* buffer, std::uint32_t length);
    bool Decipher(std::uint8_t* buffer, std::uint32_t length);

private:
    enum class Way { encipher, decipher };
    static void TransformBlocks(std::uint8_t* buffer, std::uint32_t length, Way way);
    void Feedback(std::uint8_t* buffer, std::uint32_t length, Way way);

    std::uint32_t m_nPosition = 0;             // next register byte, 0-7
    std::array<std::uint8_t, 8> m_register{};  // the latest ciphertext bytes
};
