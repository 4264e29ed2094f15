#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Tags are four characters read big-endian: IffTag("FORM").
constexpr uint32_t IffTag(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3]));
}

// An open FORM or CHUNK: where its tag lies, its size and its tag (a FORM's type).
struct IffFrame {
    size_t start = 0;
    uint32_t size = 0;
    uint32_t tag = 0;
};

// Walks a small IFF dialect in memory: "FORM", u32 size, type, contents; chunks of tag, u32 size,
// data and a pad byte after an odd size. Tags and sizes are big-endian. A FORM or CHUNK whose size
// passes the end of the one holding it (or of the bytes) is refused, and no read goes past the
// innermost open one, so the bytes are never read out of bounds. Failures are silent: results only.
class IffReader {
  public:
    explicit IffReader(std::span<const uint8_t> bytes);
    void Close();
    void SetFileName(std::string name) { fileName_ = std::move(name); }

    // 0 when fewer than four bytes are left.
    uint32_t PeekTag() const;
    // At a FORM of that type (any type for 0).
    bool IsForm(uint32_t type) const;
    // At a CHUNK with that tag (never for 0).
    bool IsChunk(uint32_t tag) const;
    bool EnterForm(uint32_t type);
    bool EnterChunk(uint32_t tag);
    // With check set, data left unread in the chunk is an error.
    bool ExitChunk(uint32_t tag, bool check);
    bool ExitForm(uint32_t type);
    bool AtEnd() const;
    size_t BytesLeft() const;
    // Copies a NUL-terminated string into destination, at most capacity - 1 characters kept; moves
    // past its NUL (or to the end of the open frame when it has none).
    void ReadString(char* destination, size_t capacity);
    // 0 without moving when fewer than four bytes are left.
    int32_t ReadInt32(bool bigEndian);
    // A u16 little-endian unit, the same way.
    uint16_t ReadUnit16();
    const uint8_t* CurrentData() const { return bytes_.data() + position_; }
    size_t Position() const { return position_; }
    int32_t Depth() const { return static_cast<int32_t>(frames_.size()); }

    // Whether any operation failed or found damage since the reader was made.
    bool HadErrors() const { return errors_ != 0; }
    uint32_t LastFormSize() const { return lastFormSize_; }
    uint32_t LastChunkSize() const { return lastChunkSize_; }

  private:
    // Where reading must stop: the end of the innermost open frame, or of the bytes.
    size_t Limit() const;
    size_t FrameEnd(const IffFrame& frame) const;
    bool Enter(uint32_t tag, bool form, size_t headerSize);
    void Error() { ++errors_; }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    std::vector<IffFrame> frames_;
    std::string fileName_;
    uint32_t lastFormSize_ = 0;
    uint32_t lastChunkSize_ = 0;
    int32_t errors_ = 0;
};
