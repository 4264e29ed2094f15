/*
 * Reads the launcher's name and number pairs, changes numbers and writes the text back with
 * everything else as it stood. ParseVerinfo walks the text word by word and notes where each
 * number stands; SetPatchNumber changes only the entries, and WriteVerinfo splices their numbers
 * into the kept text. The offsets belong to that text, so it must not be edited between reading
 * and writing.
 */
#include "shell/version_file.h"

#include "core/atomic_file.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr int HeaderGroupWords = 2;
constexpr int HeaderGroupIntegers = 5;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

struct Word {
    size_t offset = 0;
    size_t length = 0;
};

// Returns positions rather than copies. It only views the text, which must outlive the reader.
class WordReader {
  public:
    explicit WordReader(std::string_view text) : text_(text) {}

    std::optional<Word> Next() {
        while (at_ < text_.size() && IsBlank(text_[at_])) {
            ++at_;
        }
        if (at_ == text_.size()) {
            return std::nullopt;
        }
        const size_t start = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_])) {
            ++at_;
        }
        return Word{start, at_ - start};
    }

    std::string_view Text(Word word) const { return text_.substr(word.offset, word.length); }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

std::optional<int32_t> WholeNumber(std::string_view word) {
    // std::from_chars takes no plus sign, so one is dropped here; "+-5" is refused, as it would
    // otherwise pass as -5.
    if (word.starts_with('+')) {
        word.remove_prefix(1);
        if (word.starts_with('-')) {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number in range: "12a" and "2147483648" are both refused.
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// Passes over a header group after its "0"; false when it is cut short or malformed.
bool SkipHeaderGroup(WordReader& reader) {
    for (int i = 0; i < HeaderGroupWords; ++i) {
        if (!reader.Next()) {
            return false;
        }
    }
    for (int i = 0; i < HeaderGroupIntegers; ++i) {
        const std::optional<Word> word = reader.Next();
        if (!word || !WholeNumber(reader.Text(*word))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<VerinfoContents> ParseVerinfo(std::string text, size_t maximum) {
    VerinfoContents contents;
    // The text is moved in before the reader views it; a view of the parameter would not follow
    // the move.
    contents.text = std::move(text);
    WordReader reader(contents.text);
    // Stops at the limit without checking the rest of the text. Running out of words where a name
    // would stand is a normal end.
    while (contents.entries.size() < maximum) {
        std::optional<Word> name = reader.Next();
        if (name && reader.Text(*name) == "0") {
            if (!SkipHeaderGroup(reader)) {
                return std::nullopt;
            }
            name = reader.Next();
        }
        if (!name) {
            break;
        }
        const std::optional<Word> numberWord = reader.Next();
        if (!numberWord) {
            return std::nullopt;
        }
        const std::optional<int32_t> number = WholeNumber(reader.Text(*numberWord));
        if (!number) {
            return std::nullopt;
        }
        contents.entries.push_back(VerinfoEntry{std::string(reader.Text(*name).substr(0, LongestVerinfoName)),
                                                *number, numberWord->offset, numberWord->length});
    }
    return contents;
}

std::optional<VerinfoContents> ReadVerinfo(const std::string& fileName, size_t maximum) {
    std::optional<std::string> text = ReadWholeFile(fileName, ProgramFile);
    if (!text) {
        return std::nullopt;
    }
    return ParseVerinfo(std::move(*text), maximum);
}

size_t SetPatchNumber(VerinfoContents& contents, std::string_view name, int32_t number) {
    size_t changed = 0;
    for (VerinfoEntry& entry : contents.entries) {
        if (entry.name == name) {
            entry.number = number;
            ++changed;
        }
    }
    return changed;
}

bool WriteVerinfo(const std::string& fileName, const VerinfoContents& contents) {
    std::string text;
    text.reserve(contents.text.size() + contents.entries.size() * 12);
    size_t copiedUpTo = 0;
    // Entries must stay in text order, since each copy runs from the last number to the next. In
    // "client 70 map 9" with client set to 100, "client " is copied, 100 replaces the two
    // characters at offset 7, and copying goes on at 9.
    for (const VerinfoEntry& entry : contents.entries) {
        text.append(contents.text, copiedUpTo, entry.numberOffset - copiedUpTo);
        text += std::to_string(entry.number);
        copiedUpTo = entry.numberOffset + entry.numberLength;
    }
    text.append(contents.text, copiedUpTo);
    return WriteFileAtomically(fileName, text, ProgramFile);
}
