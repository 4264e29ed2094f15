#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

// The receive side of the messaging connection: raw bytes in, whole lines out. Lines are cut at
// exact byte positions (a line is whole units followed by a NUL unit), so an odd count of received
// bytes only leaves its last byte waiting for its partner. Runs of NUL units make no empty lines.
class MessengerLineSplitter {
  public:
    static constexpr size_t Capacity = 524288;

    MessengerLineSplitter();

    // Where the next receive may write; empty while the buffer is full.
    std::span<uint8_t> FreeSpace();
    // Counts bytes that a receive wrote into FreeSpace.
    void Commit(size_t count);

    // Hands every complete line (its bytes without the NUL unit) to onLine, in order, and keeps the
    // incomplete tail. A full buffer holding no line end is dropped, and so is the rest of that line
    // up to its NUL when it arrives: it is far longer than any line the program keeps, and holding
    // it would stop the connection from ever receiving again. Costs time linear in the bytes held.
    void SplitLines(const std::function<void(std::span<const uint8_t>)>& onLine);

    size_t Held() const { return length_; }
    void Clear();

  private:
    std::unique_ptr<uint8_t[]> buffer_;
    size_t length_ = 0;
    size_t scanFrom_ = 0;   // even offset from the start where the search for a NUL unit resumes
    bool dropping_ = false; // the line at the start lost its front to a full buffer
};
