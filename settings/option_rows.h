#pragma once

#include "settings/option_values.h"

#include <array>
#include <climits>
#include <cstdint>
#include <span>
#include <string_view>

// Every option of the program, one row each: its name, its key in the preferences file, its type,
// default and range, and what changes when it changes. The preferences reader and writers, the
// options window, the server-configuration allow-list, macros and menus all read this table; code
// that needs one option reaches its row through its variable (OptionRowOf).

enum class OptionType : uint8_t {
    Bool,
    // Takes effect at the next start: a change records a choice and leaves the live value.
    NextStartBool,
    // An RGB555 colour, written to the file as "#rrggbb".
    Colour,
    // A hue number, written as it stands.
    Hue,
    Int,
    // A Unicode font number.
    Font,
    // A text of at most 511 characters.
    Text,
};

// How a preferences file's text becomes a boolean (every comparison ignores case).
enum class FileSpelling : uint8_t {
    OnOrYes,
    OnYesOrTrue,
    OnYesTrueOr1,
    // Anything but "no", "off", "false" and "0" is on.
    UnlessNoOffFalseOr0,
    OnYesOrFast,
    // "on" or "yes" turns it on; anything else leaves it.
    OnlyTurnsOn,
    // The key being there at all turns it off.
    AnyTurnsOff,
};

// Where an option's key may come from.
enum OptionFileRule : uint8_t {
    NoFileRule = 0,
    // A file the server keeps may set it (the allow-list of server-kept configuration).
    FromServer = 1,
    // A per-character file does not set it.
    MainFileOnly = 2,
    // A per-character file sets it only while the server keeps the files.
    PerCharacterWhenServerKept = 4,
    // Belongs to the account: left out of files that must not remember the account.
    AccountKey = 8,
    // The preferences files never hold it (the session's hues).
    NotInFile = 16,
    // Written to the file, but a file's value is not read back.
    WrittenNotRead = 32,
};

// The options whose value lives outside the option variables (the session's hues): their getter,
// setter and default.
struct OptionAccessor {
    int32_t (*get)();
    void (*set)(int32_t value);
    int32_t (*defaultValue)();
};

// The new value handed to a row's change action.
struct OptionChange {
    bool flag = false;
    int32_t number = 0;
    const char* text = "";
};

struct OptionRow {
    // What the options window, macros, menus and server texts call it. A query names a row when it is
    // the start of the name (case counts), unless exactName asks for the whole name.
    const char* name;
    OptionType type;
    bool OptionValues::*flag = nullptr;
    int32_t OptionValues::*number = nullptr;
    std::array<char, 512> OptionValues::*text = nullptr;
    // The pending choice of a next-start option.
    NextStartChoice OptionValues::*nextStart = nullptr;
    int32_t defaultValue = 0;
    const char* defaultText = "";
    // The values a text option takes, when it takes one of a few: a value is the choice it begins
    // with (case aside), and the choice's place in this list is its number.
    std::span<const char* const> choices = {};
    // A value read from the file is clamped into this range.
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
    FileSpelling spelling = FileSpelling::OnOrYes;
    uint8_t fileRules = NoFileRule;
    // The key in the preferences file, when it is not spelled as the name.
    const char* fileKey = nullptr;
    bool exactName = false;
    const OptionAccessor* accessor = nullptr;
    // What changes in the option store when the program sets it (the options window, a macro, a
    // menu), run before the new value is stored. The floors above subscribe to the row instead
    // (OnOptionChanged).
    void (*whenSet)(const OptionChange& change) = nullptr;
    // What changes in the option store once a value read from a preferences file is stored; text is
    // the file's text.
    void (*whenRead)(const char* text) = nullptr;
};

std::span<const OptionRow> OptionRows();

// The key of the row in the preferences files.
const char* FileKeyOf(const OptionRow& row);
bool HasFileRule(const OptionRow& row, OptionFileRule rule);

// Whether query names a row called rowName: the query is the start of the name (case counts), so the
// first row in table order that the query begins wins.
bool QueryNamesRow(const char16_t* query, const char* rowName);
bool QueryNamesRow(const char16_t* query, const OptionRow& row);

// The first row of the type that query names, or null. Colour finds colour and hue rows; a query
// ending in "$" finds the next-start row named by the query without it.
const OptionRow* FindBoolOption(const char16_t* query);
const OptionRow* FindNextStartOption(const char16_t* query);
const OptionRow* FindColourOption(const char16_t* query);
const OptionRow* FindIntOption(const char16_t* query);
const OptionRow* FindFontOption(const char16_t* query);
const OptionRow* FindTextOption(const char16_t* query);
// The row of this preferences-file key (compared without regard to case), or null.
const OptionRow* FindOptionByFileKey(std::string_view key);

// The row whose variable this is; every variable of OptionValues has one.
const OptionRow& OptionRowOf(const bool& variable);
const OptionRow& OptionRowOf(const int32_t& variable);
const OptionRow& OptionRowOf(const std::array<char, 512>& variable);

// The value of a boolean row as the program has it after the next start: the choice when one is
// made, else the live value.
bool EffectiveValue(const OptionRow& row);
// The value of a number row (colour, hue, integer or font).
int32_t NumberOf(const OptionRow& row);
// The number of the choice a text row's value begins with, or -1 for a value that is none of them.
int32_t ChoiceOf(const OptionRow& row);
