#include "chat/obscenity_filter.h"

#include "chat/filter_lists.h"
#include "core/text_search.h"

namespace {

constexpr std::u16string_view Symbols = u"!@#$%&*";
constexpr size_t MaxAnsiFilterLength = 8191;

void BlankOut(std::u16string& text, const std::u16string& word) {
    if (word.empty()) {
        return;
    }
    size_t from = 0;
    while (from < text.size()) {
        const int found = FindWideTextNoCase(word.c_str(), text.c_str() + from);
        if (found < 0) {
            return;
        }
        const size_t start = from + static_cast<size_t>(found);
        const size_t end = std::min(start + word.size(), text.size());
        for (size_t i = start; i < end; ++i) {
            text[i] = Symbols[text[i] % Symbols.size()];
        }
        from = end;
    }
}

} // namespace

void FilterObscenityWide(std::u16string& text) {
    for (const std::u16string& word : ObscenityWords()) {
        BlankOut(text, word);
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
