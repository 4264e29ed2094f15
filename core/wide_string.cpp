/*
 * Keeps a UTF-16 text in one heap buffer: length_ counts the units before the terminator,
 * capacity_ the whole buffer with it. Assignments run through AssignText, and += and AppendNumber
 * through Append; both write in place when the result fits and otherwise build a new buffer and
 * hand it to ReplaceBuffer. A string without text has a null buffer and capacity 0, so the first
 * text it is given finds no room and gets a buffer. Where there is a buffer, capacity_ is at least
 * length_ + 1.
 */
#include "core/wide_string.h"

#include "core/hook_tables.h"
#include "core/number_text.h"
#include "core/wide_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Units = std::char_traits<char16_t>;

// A new buffer of capacity units holding the first length units of text and a terminator.
std::unique_ptr<char16_t[]> CopyToNewBuffer(const char16_t* text, int length, int capacity) {
    // capacity must be at least length + 1, or the terminator written below falls outside the
    // buffer.
    auto buffer = std::make_unique<char16_t[]>(capacity);
    // A string without a buffer passes a null text with length 0, which must not reach the copy.
    if (length > 0) {
        Units::copy(buffer.get(), text, length);
    }
    buffer[length] = 0;
    return buffer;
}

// Looks at the unit before a letter, so that CapitalizeWords turns "jean-luc" into "Jean-Luc".
bool StartsWord(char16_t previous) {
    return previous == u'\n' || previous == u' ' || previous == u'-';
}

} // namespace

// One zeroed unit is the terminator, so c_str() is an empty text here and not null.
WideString::WideString() : text_(std::make_unique<char16_t[]>(1)), capacity_(1) {}

// The copy is sized to the text, not to the other string's capacity; a source without text leaves
// this one without text too.
WideString::WideString(const WideString& other) {
    if (other.text_ != nullptr) {
        length_ = other.length_;
        capacity_ = length_ + 1;
        text_ = CopyToNewBuffer(other.text_.get(), length_, capacity_);
    }
}

WideString::WideString(const char16_t* text) {
    if (text != nullptr) {
        length_ = WideStrLen(text);
        capacity_ = length_ + 1;
        text_ = CopyToNewBuffer(text, length_, capacity_);
    }
}

WideString::WideString(const char* text) {
    if (text != nullptr) {
        length_ = static_cast<int>(std::char_traits<char>::length(text));
        capacity_ = length_ + 1;
        // Widening gives exactly one unit per byte, so the byte length is also the unit length.
        text_ = std::make_unique<char16_t[]>(capacity_);
        WidenText(text_.get(), text);
    }
}

WideString::~WideString() = default;

WideString& WideString::operator=(const WideString& other) {
    // Assigning a string to itself works: the text fits its own buffer and is moved onto itself.
    AssignText(other.text_.get());
    return *this;
}

WideString& WideString::operator=(const char16_t* text) {
    AssignText(text);
    return *this;
}

WideString& WideString::operator=(const char* text) {
    if (text == nullptr) {
        AssignText(nullptr);
        return *this;
    }
    std::vector<char16_t> widened(std::char_traits<char>::length(text) + 1);
    WidenTextSigned(widened.data(), text);
    AssignText(widened.data());
    return *this;
}

void WideString::AssignText(const char16_t* source) {
    if (source == nullptr) {
        if (text_ != nullptr) {
            text_[0] = 0;
        }
        length_ = 0;
        return;
    }
    const int sourceLength = WideStrLen(source);
    // Assigning "abc" to a capacity of 3 needs 4 units, so a new buffer of 3 + Growth = 4 is made.
    if (capacity_ < sourceLength + 1) {
        ReplaceBuffer(CopyToNewBuffer(source, sourceLength, sourceLength + Growth), sourceLength + Growth);
    } else {
        // The source may lie inside this very buffer.
        Units::move(text_.get(), source, sourceLength);
        text_[sourceLength] = 0;
    }
    length_ = sourceLength;
}

// Releases the old buffer, so callers must have copied what they need from it; length_ is left for
// them to set.
void WideString::ReplaceBuffer(std::unique_ptr<char16_t[]> buffer, int capacity) {
    text_ = std::move(buffer);
    capacity_ = capacity;
}

const char16_t* WideString::Append(const char16_t* text) {
    if (text == nullptr || text[0] == 0) {
        return text_.get();
    }
    const int addedLength = WideStrLen(text);
    const int newLength = length_ + addedLength;
    if (capacity_ < newLength + 1) {
        // The old buffer lives until ReplaceBuffer below, so text may point into it, as when a
        // string is appended to itself.
        auto buffer = CopyToNewBuffer(text_.get(), length_, newLength + Growth);
        Units::copy(buffer.get() + length_, text, addedLength);
        buffer[newLength] = 0;
        ReplaceBuffer(std::move(buffer), newLength + Growth);
    } else {
        Units::move(text_.get() + length_, text, addedLength);
        text_[newLength] = 0;
    }
    length_ = newLength;
    return text_.get();
}

WideString& WideString::operator+=(const WideString& other) {
    Append(other.text_.get());
    return *this;
}

WideString& WideString::operator+=(const char16_t* text) {
    Append(text);
    return *this;
}

void WideString::AppendNumber(int value) {
    // The longest value, -2147483648, takes 11 units and the terminator.
    char16_t digits[12];
    Append(WideIntToText(value, digits, 10));
}

void WideString::AppendChar(char16_t unit) {
    // Grows to exactly the new unit plus the terminator, without the extra Growth.
    if (capacity_ < length_ + 2) {
        ReplaceBuffer(CopyToNewBuffer(text_.get(), length_, length_ + 2), length_ + 2);
    }
    text_[length_] = unit;
    // A zero unit has only rewritten the terminator, so the length stays.
    if (unit != 0) {
        ++length_;
        text_[length_] = 0;
    }
}

// Always builds a new buffer, even when the old one has room. Putting "aaa" before "b" with
// capacity 2 gives extra = 3; 3 + 1 is not below 2, so the capacity becomes 2 + 3 = 5, just enough
// for four units and the terminator.
void WideString::Prepend(const WideString& other) {
    const int extra = std::max(other.length_, Growth);
    int capacity = extra + length_ < capacity_ ? capacity_ : capacity_ + extra;
    // A string without a buffer would otherwise get no room for the terminator.
    capacity = std::max(capacity, other.length_ + length_ + 1);
    auto buffer = CopyToNewBuffer(other.text_.get(), other.length_, capacity);
    if (length_ > 0) {
        Units::copy(buffer.get() + other.length_, text_.get(), length_);
    }
    // Changed only after both copies, which used the old lengths; this also lets a string be
    // prepended to itself.
    length_ += other.length_;
    buffer[length_] = 0;
    ReplaceBuffer(std::move(buffer), capacity);
}

namespace {

struct LastJoinedWideString {
    WideString result;
};

} // namespace

const WideString& WideString::operator+(const WideString& other) const {
    WideString& result = ContextObject<LastJoinedWideString>().result;
    // Joined apart first, since either side may be the previous result.
    WideString joined(*this);
    joined += other;
    // The result keeps its buffer, so joining two strings without text gives an empty text and not
    // a null one.
    result = joined;
    return result;
}

bool WideString::EqualsNoCase(const WideString& other) const {
    // A string without text counts as empty here, so it equals "".
    const char16_t* empty = u"";
    const char16_t* left = text_ != nullptr ? text_.get() : empty;
    const char16_t* right = other.text_ != nullptr ? other.text_.get() : empty;
    return WideStrCompareNoCase(left, right) == 0;
}

bool WideString::DiffersNoCase(const WideString& other) const {
    return !EqualsNoCase(other);
}

bool WideString::IsPrefixOf(const char* text) const {
    if (text_ == nullptr || text == nullptr) {
        return false;
    }
    // text ends with a zero byte, which no unit before our terminator equals, so this stops there.
    for (int i = 0; i < length_; ++i) {
        // A string built from the byte 0xE9 holds U+00E9 and fails against that byte, while one
        // assigned from it holds U+FFE9 and matches.
        if (text_[i] != SignExtendedUnit(text[i])) {
            return false;
        }
    }
    return true;
}

bool WideString::StartsWithAscii(const char* text) const {
    if (text_ == nullptr || text == nullptr) {
        return false;
    }
    // Our terminator differs from every byte of text, so this stops at our end.
    for (int i = 0; text[i] != 0; ++i) {
        if (text_[i] != SignExtendedUnit(text[i])) {
            return false;
        }
    }
    return true;
}

// The pointer leads into the buffer and is only good until the text is changed or its buffer
// replaced.
const char16_t* WideString::CharAt(int i) const {
    static const char16_t zeroUnit = 0;
    return i >= 0 && i < length_ ? &text_[i] : &zeroUnit;
}

bool WideString::IsEmpty() const {
    return text_ == nullptr || text_[0] == 0;
}

int WideString::ToInt() const {
    return WideStrToInt(text_.get());
}

void WideString::MakeUpper() {
    // toupper is only defined for byte values; no unit above them is a letter in the C locale.
    for (int i = 0; i < length_; ++i) {
        if (text_[i] <= 0xFF) {
            text_[i] = static_cast<char16_t>(std::toupper(text_[i]));
        }
    }
}

void WideString::MakeLower() {
    for (int i = 0; i < length_; ++i) {
        if (text_[i] <= 0xFF) {
            text_[i] = static_cast<char16_t>(std::tolower(text_[i]));
        }
    }
}

void WideString::CapitalizeWords() {
    for (int i = 0; i < length_; ++i) {
        // Only word starts are touched and the rest keeps its case: "mc-DONALD" becomes
        // "Mc-DONALD".
        if (i == 0 || StartsWord(text_[i - 1])) {
            text_[i] = ToUpperAsciiWide(text_[i]);
        }
    }
}

void WideString::CopyTextAfter(WideString& out, char16_t key) const {
    for (int i = 0; i < length_; ++i) {
        if (text_[i] == key) {
            // With the key "=", "a=b=c" gives "b=c"; a key in last place points at the terminator
            // and gives an empty text. out may be this string, since AssignText moves overlapping
            // text correctly.
            out = &text_[i + 1];
            return;
        }
    }
    out = u"";
}

void WideString::ParseRange(int& a, int& b) const {
    // Unsigned so that a long run of units wraps instead of overflowing.
    uint32_t first = 0;
    uint32_t second = 0;
    const char16_t* unit = text_ != nullptr ? text_.get() : u"";
    // Text before the bracket is skipped; without a bracket this ends at the terminator, so
    // neither loop below runs.
    while (*unit != 0 && *unit != u'[') {
        ++unit;
    }
    if (*unit == u'[') {
        ++unit;
    }
    for (; *unit != 0 && *unit != u'-'; ++unit) {
        // "[12-30]" builds first as 1, then 1 * 10 + 2 = 12, and second likewise as 30.
        first = first * 10 + (static_cast<uint32_t>(*unit) - u'0');
    }
    if (*unit == u'-') {
        ++unit;
    }
    for (; *unit != 0 && *unit != u']'; ++unit) {
        second = second * 10 + (static_cast<uint32_t>(*unit) - u'0');
    }
    a = static_cast<int>(first);
    b = static_cast<int>(second);
}

bool WideString::RemoveTrailingChar(char16_t unit) {
    // The length test comes first because a string without text has no buffer to look into.
    if (length_ == 0 || text_[length_ - 1] != unit) {
        return false;
    }
    --length_;
    text_[length_] = 0;
    return true;
}
