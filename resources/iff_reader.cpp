/*
 * Walks nested FORMs and chunks over bytes it does not own, which must outlive their use here. A
 * stack of frames records what is open, and Limit(), taken from its top, bounds the reads.
 * Entering pushes a frame after checking its size; leaving pops it and moves to its end, whatever
 * was read inside. A failure adds to an error count that is not reset, so a caller may check once
 * at the end.
 */
#include "resources/iff_reader.h"

#include "core/little_endian.h"

#include <algorithm>

namespace {

constexpr uint32_t FormTag = IffTag("FORM");
constexpr size_t InitialFrames = 64;

uint32_t ReadU32Be(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

} // namespace

IffReader::IffReader(std::span<const uint8_t> bytes) : bytes_(bytes) {
    frames_.reserve(InitialFrames);
}

void IffReader::Close() {
    bytes_ = {};
    position_ = 0;
    frames_.clear();
}

size_t IffReader::FrameEnd(const IffFrame& frame) const {
    // The size does not count the 8 bytes of tag and size. A FORM at 0 with size 20 ends at 28,
    // and its contents start at 12, after the type.
    return frame.start + 8 + frame.size;
}

size_t IffReader::Limit() const {
    return frames_.empty() ? bytes_.size() : FrameEnd(frames_.back());
}

uint32_t IffReader::PeekTag() const {
    // The min keeps the unsigned subtraction from wrapping when the position lies past the limit.
    return Limit() - std::min(position_, Limit()) >= 4 ? ReadU32Be(bytes_.data() + position_) : 0;
}

bool IffReader::IsForm(uint32_t type) const {
    if (PeekTag() != FormTag || Limit() - position_ < 12) {
        return false;
    }
    return type == 0 || ReadU32Be(bytes_.data() + position_ + 8) == type;
}

bool IffReader::IsChunk(uint32_t tag) const {
    return tag != 0 && PeekTag() == tag;
}

bool IffReader::Enter(uint32_t tag, bool form, size_t headerSize) {
    const size_t limit = Limit();
    // Nothing has moved yet, so a refused entry leaves position and frames unchanged. Both header
    // sizes are at least 8, which keeps the subtraction of 8 below from wrapping.
    if (position_ > limit || limit - position_ < headerSize) {
        Error();
        return false;
    }
    const uint32_t size = ReadU32Be(bytes_.data() + position_ + 4);
    // The frame must fit inside the one holding it; a FORM's size also holds its type.
    if (size > limit - position_ - 8 || (form && size < 4)) {
        Error();
        return false;
    }
    frames_.push_back({position_, size, tag});
    position_ += headerSize;
    (form ? lastFormSize_ : lastChunkSize_) = size;
    return true;
}

bool IffReader::EnterForm(uint32_t type) {
    if (!IsForm(type)) {
        Error();
        return false;
    }
    // The type found is stored, so a FORM entered with 0 must still be left with its real type or
    // with 0.
    const uint32_t actualType = ReadU32Be(bytes_.data() + position_ + 8);
    return Enter(actualType, true, 12);
}

bool IffReader::EnterChunk(uint32_t tag) {
    if (!IsChunk(tag)) {
        Error();
        return false;
    }
    return Enter(tag, false, 8);
}

bool IffReader::ExitChunk(uint32_t tag, bool check) {
    if (frames_.empty()) {
        Error();
        return false;
    }
    const IffFrame frame = frames_.back();
    // Popped first, so that Limit() below means the holder's end. A wrong tag or unread data only
    // counts as an error: the chunk is closed and the result is true.
    frames_.pop_back();
    if (frame.tag != tag) {
        Error();
    }
    const size_t end = FrameEnd(frame);
    if (check && position_ != end) {
        Error();
    }
    // The pad byte after an odd size, when the holder has room for it.
    position_ = std::min(end + (frame.size & 1), Limit());
    return true;
}

bool IffReader::ExitForm(uint32_t type) {
    if (frames_.empty()) {
        Error();
        return false;
    }
    const IffFrame frame = frames_.back();
    frames_.pop_back();
    if (type != 0 && frame.tag != type) {
        Error();
    }
    // No pad byte is skipped here, unlike after a chunk.
    position_ = FrameEnd(frame);
    return true;
}

bool IffReader::AtEnd() const {
    // False with no frame open, even when the bytes are used up; loops at the outermost level need
    // PeekTag() or IsForm() instead.
    return !frames_.empty() && position_ >= Limit();
}

size_t IffReader::BytesLeft() const {
    if (frames_.empty()) {
        return 0;
    }
    return Limit() - std::min(position_, Limit());
}

void IffReader::ReadString(char* destination, size_t capacity) {
    const size_t limit = Limit();
    size_t kept = 0;
    while (position_ < limit) {
        const auto c = static_cast<char>(bytes_[position_++]);
        if (c == 0) {
            break;
        }
        // Characters that do not fit are still consumed. With capacity 4, "HELLO" is kept as "HEL"
        // and the position moves 6 bytes, past the NUL.
        if (kept + 1 < capacity) {
            destination[kept++] = c;
        }
    }
    if (capacity > 0) {
        destination[kept] = 0;
    }
}

int32_t IffReader::ReadInt32(bool bigEndian) {
    if (Limit() - std::min(position_, Limit()) < 4) {
        Error();
        return 0;
    }
    const uint8_t* at = bytes_.data() + position_;
    position_ += 4;
    if (bigEndian) {
        return static_cast<int32_t>(ReadU32Be(at));
    }
    return ReadI32Le(at);
}

uint16_t IffReader::ReadUnit16() {
    if (Limit() - std::min(position_, Limit()) < 2) {
        Error();
        // Unlike ReadInt32(), a failed read moves to the limit. A lone last byte is dropped, and
        // AtEnd() becomes true inside an open frame.
        position_ = Limit();
        return 0;
    }
    const uint8_t* at = bytes_.data() + position_;
    position_ += 2;
    return ReadU16Le(at);
}
