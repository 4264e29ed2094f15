#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads big-endian bit fields from a block of known size. A read past the block's end yields zero
// bits and marks the reader overrun, so a damaged frame can never make the decoder read outside it.
class MpegBitReader {
  public:
    MpegBitReader() = default;
    MpegBitReader(const uint8_t* data, size_t bytes) : data_(data), limit_(bytes * 8) {}

    // At most 25 bits in one call.
    uint32_t Read(int count) {
        uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    bool ReadFlag() { return Read(1) != 0; }
    // The next count bits (at most 25) without moving on; zero bits past the end.
    uint32_t Peek(int count) const {
        if (count == 0) {
            return 0;
        }
        size_t byte = position_ >> 3;
        uint32_t window = 0;
        if (byte + 4 <= (limit_ >> 3)) {
            std::memcpy(&window, data_ + byte, 4);
            window = __builtin_bswap32(window);
        } else {
            for (size_t i = 0; i < 4; ++i) {
                window = (window << 8) | (byte + i < (limit_ >> 3) ? data_[byte + i] : 0u);
            }
        }
        return (window << (position_ & 7)) >> (32 - count);
    }
    void Skip(int count) {
        position_ += static_cast<size_t>(count);
        if (position_ > limit_) {
            overrun_ = true;
        }
    }
    void SetPosition(size_t bit) {
        position_ = bit;
        overrun_ = position_ > limit_;
    }
    size_t Position() const { return position_; }
    size_t Limit() const { return limit_; }
    bool IsOverrun() const { return overrun_; }

  private:
    const uint8_t* data_ = nullptr;
    size_t limit_ = 0;
    size_t position_ = 0;
    bool overrun_ = false;
};
