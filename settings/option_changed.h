#pragma once

#include "core/event.h"
#include "settings/option_values.h"

#include <array>
#include <cstdint>
#include <functional>

struct OptionRow;

// Who gave an option its new value: the program (the options window, a macro, a menu, a window
// keeping its own state there) or a preferences file being read.
enum class OptionSource : uint8_t {
    Program,
    File,
};

// What the subscribers of one option are told once its new value is stored.
struct OptionChangedNote {
    OptionSource source;
    // Whether the stored value differs from the one it replaced; texts compare without regard to case.
    bool valueDiffers;
};
using OptionChangedHandler = std::function<void(const OptionChangedNote&)>;

// The floors that own an option's effect subscribe to its row at start-up; each change of that
// option tells them, in the order they subscribed, and no other option's change does.
void OnOptionChanged(const OptionRow& row, OptionChangedHandler handler);
void OnOptionChanged(bool OptionValues::*option, OptionChangedHandler handler);
void OnOptionChanged(int32_t OptionValues::*option, OptionChangedHandler handler);
void OnOptionChanged(std::array<char, 512> OptionValues::*option, OptionChangedHandler handler);

// Raised with an option's row once its new value is stored, after the row's own subscribers: for
// those that follow every option (the options window's controls).
struct OptionChangedEvent : Event<const OptionRow&, OptionSource> {};
OptionChangedEvent& OptionChanged();

// A row's value as it stands, kept to tell whether a change changed it.
struct OptionValueBefore {
    bool flag = false;
    int32_t number = 0;
    std::array<char, 512> text{};
};
OptionValueBefore ValueBefore(const OptionRow& row);

// Tells the row's subscribers and then OptionChanged that the row's new value is stored.
void TellOptionChanged(const OptionRow& row, OptionSource source, const OptionValueBefore& before);
