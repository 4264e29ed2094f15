#include "chat/obscenity_filter.h"

#include "chat/filter_lists.h"
#include "core/wide_text.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr std::u16string_view Symbols = u"!@#$%&*";
constexpr size_t MaxAnsiFilterLength = 8191;
constexpr size_t PairBuckets = 1024;

size_t PairBucket(char16_t first, char16_t second) {
    return ((static_cast<size_t>(first) * 31) ^ second) % PairBuckets;
}

// Where each pair of neighbouring folded units starts, so a word is compared only where its first two
// units stand instead of at every place of the line: the list has hundreds of words and speech
// rarely holds one of them.
class PairIndex {
  public:
    void Build(std::u16string_view folded) {
        bucketStart_.fill(0);
        const size_t pairs = folded.size() < 2 ? 0 : folded.size() - 1;
        for (size_t i = 0; i < pairs; ++i) {
            ++bucketStart_[PairBucket(folded[i], folded[i + 1]) + 1];
        }
        for (size_t bucket = 0; bucket < PairBuckets; ++bucket) {
            bucketStart_[bucket + 1] += bucketStart_[bucket];
        }
        positions_.resize(pairs);
        std::array<uint32_t, PairBuckets + 1> next = bucketStart_;
        for (size_t i = 0; i < pairs; ++i) {
            positions_[next[PairBucket(folded[i], folded[i + 1])]++] = static_cast<uint32_t>(i);
        }
    }
    // The places, in rising order, where a pair of the same bucket starts; the caller compares.
    std::span<const uint32_t> Candidates(char16_t first, char16_t second) const {
        const size_t bucket = PairBucket(first, second);
        return std::span(positions_)
            .subspan(bucketStart_[bucket], bucketStart_[bucket + 1] - bucketStart_[bucket]);
    }

  private:
    std::array<uint32_t, PairBuckets + 1> bucketStart_{};
    std::vector<uint32_t> positions_;
};

bool MatchesAt(std::u16string_view folded, size_t start, std::u16string_view foldedWord) {
    return start + foldedWord.size() <= folded.size() &&
           folded.substr(start, foldedWord.size()) == foldedWord;
}

class Blanker {
  public:
    explicit Blanker(std::u16string& text) : text_(text) {
        // A line is searched up to its first NUL unit, as a C string would be.
        const size_t length = std::u16string_view(text.c_str()).size();
        folded_.reserve(length);
        for (size_t i = 0; i < length; ++i) {
            folded_.push_back(FoldWideChar(text[i]));
        }
        index_.Build(folded_);
    }

    // Blanks every occurrence of word, leftmost first, each search going on after the last blanked one.
    // A word is searched for up to its first NUL unit, as a C string would be.
    void BlankOut(const std::u16string& word) {
        if (word.empty() || word[0] == 0) {
            return;
        }
        const char16_t first = FoldWideChar(word[0]);
        if (word.size() == 1 || word[1] == 0) {
            BlankEveryUnit(first, word.size());
            return;
        }
        const std::span<const uint32_t> candidates = index_.Candidates(first, FoldWideChar(word[1]));
        if (candidates.empty()) {
            return;
        }
        const std::u16string_view searched(word.c_str());
        foldedWord_.resize(searched.size());
        for (size_t i = 0; i < searched.size(); ++i) {
            foldedWord_[i] = FoldWideChar(searched[i]);
        }
        size_t from = 0;
        bool changed = false;
        for (const uint32_t start : candidates) {
            if (start >= from && MatchesAt(folded_, start, foldedWord_)) {
                changed = true;
                from = Blank(start, word.size());
            }
        }
        // Blanking makes new pairs; the places after a blanked run of this word did not change.
        if (changed) {
            index_.Build(folded_);
        }
    }

  private:
    void BlankEveryUnit(char16_t folded, size_t wordLength) {
        bool changed = false;
        for (size_t i = 0; i < folded_.size(); ++i) {
            if (folded_[i] == folded) {
                changed = true;
                i = Blank(i, wordLength) - 1;
            }
        }
        if (changed) {
            index_.Build(folded_);
        }
    }

    // Returns where the next search starts.
    size_t Blank(size_t start, size_t wordLength) {
        const size_t end = std::min(start + wordLength, text_.size());
        for (size_t i = start; i < end; ++i) {
            text_[i] = Symbols[text_[i] % Symbols.size()];
            if (i < folded_.size()) {
                folded_[i] = FoldWideChar(text_[i]);
            }
        }
        return end;
    }

    std::u16string& text_;
    std::u16string folded_;
    std::u16string foldedWord_;
    PairIndex index_;
};

} // namespace

void FilterObscenityWide(std::u16string& text) {
    if (ObscenityWords().empty()) {
        return;
    }
    Blanker blanker(text);
    for (const std::u16string& word : ObscenityWords()) {
        blanker.BlankOut(word);
    }
}
std::string FilterObscenityAnsi(std::string_view text) {
    text = text.substr(0, std::min(text.size(), MaxAnsiFilterLength));
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text) {
        wide.push_back(static_cast<unsigned char>(c));
    }
    FilterObscenityWide(wide);
    std::string narrow;
    narrow.reserve(wide.size());
    for (const char16_t unit : wide) {
        narrow.push_back(static_cast<char>(unit));
    }
    return narrow;
}

void FilterIncomingSpeech(std::u16string& text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t unit : text) {
        ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : ' ');
    }
    const std::string filtered = FilterObscenityAnsi(ascii);
    for (size_t i = 0; i < filtered.size(); ++i) {
        if (text[i] < 0x80 && filtered[i] != ascii[i]) {
            text[i] = static_cast<unsigned char>(filtered[i]);
        }
    }
    FilterObscenityWide(text);
}
