#pragma once

#include <memory>

// Growable 8-bit text, reserving 64 spare bytes whenever it grows. A buffer may have no text at all
// (default-built or built from a null text); c_str() is then null.
class TextBuffer {
  public:
    TextBuffer() = default;
    explicit TextBuffer(const char* text);
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // A null source empties the text but keeps the buffer; the buffer is only replaced when the source
    // does not fit.
    TextBuffer& operator=(const char* text);
    // Appends text (null or empty changes nothing) and returns the text pointer.
    const char* Append(const char* text);
    TextBuffer& operator+=(const char* text);
    // Appends the number in decimal.
    TextBuffer& operator+=(int value);

    const char* c_str() const { return text_.get(); }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }

  private:
    // Extra bytes reserved whenever the buffer must grow.
    static constexpr int Growth = 64;

    std::unique_ptr<char[]> text_;
    int length_ = 0;
    int capacity_ = 0;
};
