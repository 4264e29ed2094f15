#pragma once

#include <memory>

// Growable UTF-16 text, the value type of every user-interface text. A string may have no text at all
// (built from a null text or copied from such a string); c_str() is then null.
class WideString {
  public:
    WideString();
    WideString(const WideString& other);
    WideString(const char16_t* text);
    // Widens with zero extension (byte 0xE9 becomes U+00E9).
    WideString(const char* text);
    ~WideString();

    // A null source or a source without text empties the text but keeps the buffer; the buffer is only
    // replaced when the source does not fit.
    WideString& operator=(const WideString& other);
    WideString& operator=(const char16_t* text);
    // Widens with sign extension (byte 0xE9 becomes U+FFE9), unlike the constructor.
    WideString& operator=(const char* text);

    // Appends text (null or empty changes nothing) and returns the text pointer.
    const char16_t* Append(const char16_t* text);
    WideString& operator+=(const WideString& other);
    WideString& operator+=(const char16_t* text);
    void AppendNumber(int value);
    // Appending the unit 0 leaves the length unchanged.
    void AppendChar(char16_t unit);
    void Prepend(const WideString& other);

    // Both texts joined in one shared result string, valid until the next concatenation.
    const WideString& operator+(const WideString& other) const;

    bool EqualsNoCase(const WideString& other) const;
    bool DiffersNoCase(const WideString& other) const;
    // Whether this string is the start of text (bytes sign-extended); the empty string is a prefix of
    // every text, a string without text of none.
    bool IsPrefixOf(const char* text) const;
    // Whether this string starts with text (bytes sign-extended); false for a string without text.
    bool StartsWithAscii(const char* text) const;

    // Unit i, or a zero unit when i is out of range.
    const char16_t* CharAt(int i) const;
    const char16_t* c_str() const { return text_.get(); }
    int Length() const { return length_; }
    int Capacity() const { return capacity_; }
    bool IsEmpty() const;
    int ToInt() const;

    // Through the run-time toupper and tolower in the C locale: only ASCII letters change.
    void MakeUpper();
    void MakeLower();
    // Upper-cases the first letter and every letter after a line feed, a blank or "-".
    void CapitalizeWords();

    // out receives the text after the first key unit, or becomes empty when there is none.
    void CopyTextAfter(WideString& out, char16_t key) const;
    // Reads "[a-b]". Every unit between the brackets counts as a digit, whatever it is; a text without
    // "[" gives 0 and 0.
    void ParseRange(int& a, int& b) const;
    bool RemoveTrailingChar(char16_t unit);

  private:
    // Extra units reserved whenever the buffer must grow.
    static constexpr int Growth = 1;

    void AssignText(const char16_t* source);
    void ReplaceBuffer(std::unique_ptr<char16_t[]> buffer, int capacity);

    std::unique_ptr<char16_t[]> text_;
    int length_ = 0;
    int capacity_ = 0;
};
