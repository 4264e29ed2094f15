#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The options window's layout as the localised "options" table gives it: entry 0 the restart notice,
// then tab records ("##", "#TAB<n>", title, description) and item records (label, item kind) up to "#END".
enum class OptionKind { Checkbox, Colour, Hue, Radio, Unifont, Slider, Dummy };

struct OptionRecord {
    int32_t tab = 0;
    // The label entry as written: plain text, or "#" and a localised string number.
    std::u16string label;
    OptionKind kind = OptionKind::Dummy;
    // Everything between the keyword and the "%": a slider's range or a radio group's choices.
    std::u16string parameters;
    std::u16string name;
};

inline constexpr int32_t OptionsTabCount = 10;

struct OptionsLayout {
    std::u16string restartNotice;
    std::array<std::u16string, OptionsTabCount> titles;
    std::array<std::u16string, OptionsTabCount> descriptions;
    std::vector<OptionRecord> items;
};

// Reading stops at "#END", at the end of the entries, or at the first record that does not parse; a
// check box or colour naming no such option is left out and the next record read.
OptionsLayout ParseOptionsLayout(std::span<const std::u16string> entries);

// A slider's "[min-max]"; false when the range is missing or empty (maximum not above minimum).
bool ParseSliderRange(const std::u16string& parameters, int32_t& minimum, int32_t& maximum);
// A radio group's "[a|b|...]": at most 12 choices, empty ones kept.
std::vector<std::u16string> ParseRadioChoices(const std::u16string& parameters);
