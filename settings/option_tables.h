#pragma once

#include <array>
#include <cstdint>
#include <span>

// The six typed option tables, in the order the configuration writer writes them. Each row refers to
// its variable in TheOptionValues().
struct BoolOption {
    const char* name;
    bool* value;
    uint8_t defaultValue;
};

// Changes take effect at the next start: a change records a pending value and leaves the live one.
struct DeferredBoolOption {
    const char* name;
    bool* live;
    uint8_t pendingSet;
    uint8_t pendingValue;
    uint8_t defaultValue;
};

struct ColourOption {
    const char* name;
    int32_t* value;
    int32_t defaultValue;
    uint8_t isHue;
};

struct IntOption {
    const char* name;
    int32_t* value;
    int32_t defaultValue;
};

struct FontOption {
    const char* name;
    int32_t* value;
    int32_t defaultValue;
};

struct TextOption {
    const char* name;
    std::array<char, 512>* value;
    const char* defaultValue;
};

std::span<BoolOption> BoolOptions();
std::span<DeferredBoolOption> DeferredBoolOptions();
std::span<ColourOption> ColourOptions();
std::span<IntOption> IntOptions();
std::span<FontOption> FontOptions();
std::span<TextOption> TextOptions();

// Whether query names a row called rowName: the query is the start of the name (case counts), so the
// first row in table order that the query begins wins.
bool QueryNamesRow(const char16_t* query, const char* rowName);

// The first row that query names, or null.
BoolOption* FindBoolOption(const char16_t* query);
ColourOption* FindColourOption(const char16_t* query);
IntOption* FindIntOption(const char16_t* query);
FontOption* FindFontOption(const char16_t* query);
TextOption* FindTextOption(const char16_t* query);
// query must end in "$"; the deferred row named by the query without it.
DeferredBoolOption* FindDeferredOption(const char16_t* query);

// The value the program will have after the next start: the pending value when one is set.
bool EffectiveValue(const DeferredBoolOption& row);
