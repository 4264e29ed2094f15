#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// The game-phase cipher on client output: a 256-byte table enciphered in place with Twofish
// (128-bit key, ECB), read byte by byte and enciphered again whenever it is used up.
class Keystream {
  public:
    static constexpr size_t TableSize = 256;

    Keystream();
    ~Keystream();

    // Key := the word repeated four times, each copy laid out little-endian; table := 0..255
    // enciphered once; index := 0.
    void Init(uint32_t keyWord);
    void Apply(uint8_t* bytes, size_t count);
    void ResetIndex() { index_ = 0; }
    const std::array<uint8_t, TableSize>& GetTable() const { return table_; }
    size_t Index() const { return index_; }

  private:
    void EncipherTable();

    // The Twofish key schedule, whose layout only the cipher library knows.
    struct Cipher;
    std::unique_ptr<Cipher> cipher_;
    std::array<uint8_t, TableSize> table_{};
    size_t index_ = 0;
};

using Md5Digest = std::array<uint8_t, 16>;

// MD5 (RFC 1321) of a byte range.
Md5Digest ComputeMd5(const uint8_t* bytes, size_t count);
