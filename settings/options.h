#pragma once

#include <array>
#include <cstdint>

struct OptionRow;

// The option rows (settings/option_rows.h), addressed by name: a name names the first row of the type
// it is the start of, and a trailing "$" names a value for the next start. Setting an option runs its
// row's change actions, stores the value and then tells the row's subscribers (OnOptionChanged).
bool IsBoolOption(const char16_t* name);
bool GetBoolOption(const char16_t* name);
bool GetBoolOptionDefault(const char16_t* name);
void SetBoolOption(const char16_t* name, bool value);

// Also answers the session's hues, whose rows are named with a leading "%".
bool IsColourOption(const char16_t* name);
int32_t GetColourOption(const char16_t* name);
int32_t GetColourOptionDefault(const char16_t* name);
void SetColourOption(const char16_t* name, int32_t value);

int32_t GetIntOption(const char16_t* name);
int32_t GetIntOptionDefault(const char16_t* name);
void SetIntOption(const char16_t* name, int32_t value);

int32_t GetFontOption(const char16_t* name);
int32_t GetFontOptionDefault(const char16_t* name);
void SetFontOption(const char16_t* name, int32_t value);

const char* GetTextOption(const char16_t* name);
const char* GetTextOptionDefault(const char16_t* name);
void SetTextOption(const char16_t* name, const char16_t* value);

// The same, addressed by the option's row or by its variable in TheOptionValues().
void SetOption(const OptionRow& row, bool value);
void SetOption(const bool& variable, bool value);
void SetOption(const int32_t& variable, int32_t value);
void SetOption(const OptionRow& row, const char16_t* value);
void SetOption(const std::array<char, 512>& variable, const char16_t* value);
// Sets a text row with choices to the choice of this number.
void SetChoice(const OptionRow& row, int32_t choice);

// Rewrites the main and the per-character preferences file from the tables, and "chardata.mul".
void WriteConfiguration();
void WriteMainConfiguration();
// Whether a preferences line is one the writers produce themselves.
bool IsWrittenOptionLine(const char* line);
