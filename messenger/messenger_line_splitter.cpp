#include "messenger/messenger_line_splitter.h"

#include <cstring>

MessengerLineSplitter::MessengerLineSplitter() = default;

std::span<uint8_t> MessengerLineSplitter::FreeSpace() {
    // Made when the first bytes come: the messaging connection is made anew at every logout, and
    // one that never hears from its service (none set, none reachable) needs none of it.
    if (buffer_ == nullptr) {
        buffer_.reset(new uint8_t[Capacity]);
    }
    return {buffer_.get() + length_, Capacity - length_};
}

void MessengerLineSplitter::Commit(size_t count) {
    if (buffer_ == nullptr) {
        return;
    }
    length_ += count < Capacity - length_ ? count : Capacity - length_;
}

void MessengerLineSplitter::SplitLines(const std::function<void(std::span<const uint8_t>)>& onLine) {
    const uint8_t* bytes = buffer_.get();
    size_t start = 0;
    size_t pos = scanFrom_;
    while (pos + 2 <= length_) {
        if (bytes[pos] != 0 || bytes[pos + 1] != 0) {
            pos += 2;
            continue;
        }
        if (pos > start && !dropping_) {
            onLine({bytes + start, pos - start});
        }
        dropping_ = false;
        start = pos + 2;
        pos = start;
    }
    // Compact once per turn, not once per line.
    if (start > 0) {
        std::memmove(buffer_.get(), buffer_.get() + start, length_ - start);
        length_ -= start;
    }
    scanFrom_ = pos - start;
    if (length_ == Capacity) {
        // The capacity is even, so the whole buffer is units of one unfinished line.
        dropping_ = true;
        length_ = 0;
        scanFrom_ = 0;
    }
}

void MessengerLineSplitter::Clear() {
    length_ = 0;
    scanFrom_ = 0;
    dropping_ = false;
}
