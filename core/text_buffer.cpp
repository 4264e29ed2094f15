/*
 * Implements a growable byte string that tracks its length and capacity itself. Assignment and
 * appending reuse the buffer while text and terminator fit, and otherwise copy into a new one with
 * spare room.
 */
#include "core/text_buffer.h"

#include <cstdio>
#include <string>

namespace {

using Bytes = std::char_traits<char>;

// A new buffer of capacity bytes holding the first length bytes of text and a terminator.
std::unique_ptr<char[]> CopyToNewBuffer(const char* text, int length, int capacity) {
    auto buffer = std::make_unique<char[]>(capacity);
    // Text may be null when length is 0, as when Append grows a buffer that has no text yet.
    if (length > 0) {
        Bytes::copy(buffer.get(), text, length);
    }
    buffer[length] = 0;
    return buffer;
}

} // namespace

TextBuffer::TextBuffer(const char* text) {
    if (text != nullptr) {
        length_ = static_cast<int>(Bytes::length(text));
        capacity_ = length_ + Growth;
        text_ = CopyToNewBuffer(text, length_, capacity_);
    }
}

TextBuffer::~TextBuffer() = default;

TextBuffer& TextBuffer::operator=(const char* text) {
    if (text == nullptr) {
        if (text_ != nullptr) {
            text_[0] = 0;
        }
        length_ = 0;
        return *this;
    }
    const int sourceLength = static_cast<int>(Bytes::length(text));
    // The extra byte is for the terminator. A buffer without text has capacity 0, so even an empty
    // source allocates here.
    if (capacity_ < sourceLength + 1) {
        text_ = CopyToNewBuffer(text, sourceLength, sourceLength + Growth);
        capacity_ = sourceLength + Growth;
    } else {
        // The source may lie inside this very buffer.
        Bytes::move(text_.get(), text, sourceLength);
        text_[sourceLength] = 0;
    }
    length_ = sourceLength;
    return *this;
}

const char* TextBuffer::Append(const char* text) {
    if (text == nullptr || text[0] == 0) {
        return text_.get();
    }
    const int addedLength = static_cast<int>(Bytes::length(text));
    const int newLength = length_ + addedLength;
    // Built from "abc", the capacity is 67: adding 63 bytes still fits, while adding 64 makes the
    // length 67 and the new capacity 131.
    if (capacity_ < newLength + 1) {
        auto buffer = CopyToNewBuffer(text_.get(), length_, newLength + Growth);
        Bytes::copy(buffer.get() + length_, text, addedLength);
        buffer[newLength] = 0;
        // The old buffer is released only now, after both copies, because text may point into it.
        text_ = std::move(buffer);
        capacity_ = newLength + Growth;
    } else {
        Bytes::move(text_.get() + length_, text, addedLength);
        text_[newLength] = 0;
    }
    length_ = newLength;
    return text_.get();
}

TextBuffer& TextBuffer::operator+=(const char* text) {
    Append(text);
    return *this;
}

TextBuffer& TextBuffer::operator+=(int value) {
    // Room for "-2147483648", which is 11 characters, and the terminator.
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", value);
    Append(digits);
    return *this;
}
