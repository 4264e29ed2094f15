/*
 * Turns the flat list of strings in the options table into tab titles, descriptions and typed item
 * records, and splits the bracketed parameters of sliders and radio groups. ParseOptionsLayout
 * walks the list with one index, four entries for a tab record and two for an item, and gives each
 * item the tab read last. Item parameters are kept there as raw text; ParseSliderRange and
 * ParseRadioChoices take them apart when called.
 */
#include "windows/options/options_layout.h"

#include "settings/options.h"

#include <optional>

namespace {

constexpr size_t MaxRadioChoices = 12;

// Folds ASCII letters only; any other character compares as itself.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

bool EqualsNoCase(const std::u16string& text, std::u16string_view ascii) {
    if (text.size() != ascii.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != Upper(ascii[i])) {
            return false;
        }
    }
    return true;
}

struct Keyword {
    std::u16string_view text;
    OptionKind kind;
};
// Tried in this order: a longer keyword never hides behind a shorter one here.
constexpr Keyword Keywords[] = {
    {u"#CHECKBOX", OptionKind::Checkbox}, {u"#COLOR", OptionKind::Colour},
    {u"#HUE", OptionKind::Hue},           {u"#RADIO", OptionKind::Radio},
    {u"#UNIFONT", OptionKind::Unifont},   {u"#SLIDER", OptionKind::Slider},
    {u"#DUMMY", OptionKind::Dummy},
};

// Takes one character after "#TAB": "#TAB4" gives 4, while "#TABA" gives 65 - 55 = 10 and is
// refused as outside the ten tabs. Characters below "0" come out negative and are refused too. The
// prefix is case-sensitive, unlike "##" and "#END".
std::optional<int32_t> TabNumber(const std::u16string& entry) {
    if (entry.size() < 5 || std::u16string_view(entry).substr(0, 4) != u"#TAB") {
        return std::nullopt;
    }
    const char16_t c = entry[4];
    const int32_t number = c < u'A' ? c - u'0' : c - 55;
    if (number < 0 || number >= OptionsTabCount) {
        return std::nullopt;
    }
    return number;
}

// The limit of nine digits keeps Number in range: 999999999 still fits an int32_t, ten digits
// might not.
bool AllDigits(std::u16string_view text) {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

int32_t Number(std::u16string_view text) {
    int32_t value = 0;
    for (const char16_t c : text) {
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

OptionsLayout ParseOptionsLayout(std::span<const std::u16string> entries) {
    OptionsLayout layout;
    if (entries.empty()) {
        return layout;
    }
    layout.restartNotice = entries[0];
    int32_t currentTab = -1;
    size_t index = 1;
    while (index < entries.size() && !EqualsNoCase(entries[index], u"#END")) {
        const std::u16string& first = entries[index];
        if (EqualsNoCase(first, u"##")) {
            // A tab record needs its mark and three more entries, so a truncated one ends the
            // reading before anything of it is stored.
            if (index + 3 >= entries.size()) {
                break;
            }
            const auto tab = TabNumber(entries[index + 1]);
            if (!tab) {
                break;
            }
            currentTab = *tab;
            layout.titles[static_cast<size_t>(*tab)] = entries[index + 2];
            layout.descriptions[static_cast<size_t>(*tab)] = entries[index + 3];
            index += 4;
            continue;
        }
        // An item ahead of the first tab has nowhere to go, and a label without a kind entry is
        // incomplete; both end the reading.
        if (currentTab < 0 || index + 1 >= entries.size()) {
            break;
        }
        const std::u16string& itemEntry = entries[index + 1];
        const Keyword* keyword = nullptr;
        for (const Keyword& candidate : Keywords) {
            if (std::u16string_view(itemEntry).starts_with(candidate.text)) {
                keyword = &candidate;
                break;
            }
        }
        if (keyword == nullptr) {
            break;
        }
        // The index moves on before the option checks below, so that their continue skips the
        // whole pair.
        index += 2;
        const size_t percent = itemEntry.find(u'%');
        OptionRecord record;
        record.tab = currentTab;
        record.label = first;
        record.kind = keyword->kind;
        record.name = percent == std::u16string::npos ? std::u16string() : itemEntry.substr(percent + 1);
        // For "#SLIDER[0-255]%Name" the percent is at 14 and the keyword is 7 long, so the
        // parameters are the 7 characters "[0-255]" and the name is "Name". No keyword contains
        // "%", so the subtraction cannot go below zero. Without "%" the rest is all parameters.
        record.parameters = itemEntry.substr(keyword->text.size(), percent == std::u16string::npos
                                                                       ? std::u16string::npos
                                                                       : percent - keyword->text.size());
        if (record.kind == OptionKind::Checkbox && !IsBoolOption(record.name.c_str())) {
            continue;
        }
        if ((record.kind == OptionKind::Colour || record.kind == OptionKind::Hue) &&
            !IsColourOption(record.name.c_str())) {
            continue;
        }
        layout.items.push_back(std::move(record));
    }
    return layout;
}

bool ParseSliderRange(const std::u16string& parameters, int32_t& minimum, int32_t& maximum) {
    const size_t open = parameters.find(u'[');
    const size_t dash = parameters.find(u'-', open == std::u16string::npos ? 0 : open);
    const size_t close = parameters.find(u']', dash == std::u16string::npos ? 0 : dash);
    if (open == std::u16string::npos || dash == std::u16string::npos || close == std::u16string::npos) {
        return false;
    }
    // For "[10-200]" the marks are at 0, 3 and 7, which gives "10" and "200". A leading minus is
    // taken as the dash and leaves the low part empty, so negative bounds are refused.
    const std::u16string_view low = std::u16string_view(parameters).substr(open + 1, dash - open - 1);
    const std::u16string_view high = std::u16string_view(parameters).substr(dash + 1, close - dash - 1);
    if (!AllDigits(low) || !AllDigits(high)) {
        return false;
    }
    minimum = Number(low);
    maximum = Number(high);
    // Both outputs are already written here, even on false: "[5-5]" sets 5 and 5 and still fails.
    return maximum > minimum;
}

std::vector<std::u16string> ParseRadioChoices(const std::u16string& parameters) {
    std::vector<std::u16string> choices;
    const size_t open = parameters.find(u'[');
    if (open == std::u16string::npos) {
        return choices;
    }
    const size_t close = parameters.find(u']', open);
    // Without a closing bracket the choices run to the end of the text.
    const std::u16string_view inside =
        std::u16string_view(parameters)
            .substr(open + 1, close == std::u16string::npos ? std::u16string_view::npos : close - open - 1);
    size_t start = 0;
    while (choices.size() < MaxRadioChoices) {
        const size_t bar = inside.find(u'|', start);
        // Each pass adds the text up to the next bar, so "[a||b]" gives "a", an empty choice and
        // "b", and "[]" gives one empty choice.
        choices.emplace_back(inside.substr(start, bar == std::u16string_view::npos ? bar : bar - start));
        if (bar == std::u16string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return choices;
}
