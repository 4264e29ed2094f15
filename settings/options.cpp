/*
 * Looks options up by name or by variable, finds their row and reads or stores the value the row
 * refers to. Setters keep one order: the row's whenSet action runs first, then the old value is
 * read, the new one stored and the subscribers told with the old value in hand. Numbers go through
 * SetNumberRow, while booleans and texts have their own SetOption. Getters answer 0, false or an
 * empty text for an unknown name. Storing a text also applies a rule tying the full screen size to
 * the play area.
 */
#include "settings/options.h"

#include "core/ascii_case.h"
#include "core/wide_text.h"
#include "settings/option_changed.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"

#include <cstdio>
#include <string>

namespace {

// Keeps the low byte of every unit, as the program's 8-bit texts do, cut to what the buffer holds.
std::string NarrowToBuffer(const char16_t* value, size_t capacity) {
    // A null value counts as empty text, since a string view must not be built from a null
    // pointer.
    const std::u16string_view text = value != nullptr ? std::u16string_view(value) : std::u16string_view();
    // One place is kept for the terminator, so 512 leaves 511 characters. The capacity must be at
    // least 1, or the subtraction wraps round.
    return NarrowedText(text.substr(0, capacity - 1));
}

void StoreText(std::array<char, 512>& buffer, const std::string& text) {
    std::snprintf(buffer.data(), buffer.size(), "%s", text.c_str());
}

// Takes a null row as well, so SetNumberRow can call it before checking what the lookup found.
void RunWhenSet(const OptionRow* row, const OptionChange& change) {
    if (row != nullptr && row->whenSet != nullptr) {
        row->whenSet(change);
    }
}

void SetNumberRow(const OptionRow* row, int32_t value) {
    RunWhenSet(row, {.number = value});
    if (row == nullptr) {
        return;
    }
    // Read before the store, because the subscribers are told what the value was.
    const OptionValueBefore before = ValueBefore(*row);
    // A row with an accessor keeps its number behind functions instead of in a member of
    // OptionValues.
    if (row->accessor != nullptr) {
        row->accessor->set(value);
    } else {
        TheOptionValues().*row->number = value;
    }
    TellOptionChanged(*row, OptionSource::Program, before);
}

int32_t NumberDefault(const OptionRow* row) {
    if (row == nullptr) {
        return 0;
    }
    return row->accessor != nullptr ? row->accessor->defaultValue() : row->defaultValue;
}

// A play area of 800x600 does not fit the smallest full screen.
void RaiseSmallFullScreen() {
    OptionValues& values = TheOptionValues();
    if (EqualsNoCase(values.fullScreenRes.data(), "640x480") &&
        EqualsNoCase(values.gamePlayWindowSize.data(), "800x600")) {
        // This comes back here through the text setter, but by then the screen size is 800x600,
        // the first comparison fails and the recursion ends.
        SetOption(values.fullScreenRes, u"800x600");
    }
}

} // namespace

bool IsBoolOption(const char16_t* name) {
    return FindBoolOption(name) != nullptr || FindNextStartOption(name) != nullptr;
}

bool GetBoolOption(const char16_t* name) {
    if (const OptionRow* row = FindBoolOption(name)) {
        return TheOptionValues().*row->flag;
    }
    // Next-start options are looked up second and answer through EffectiveValue, not straight from
    // the live flag.
    if (const OptionRow* row = FindNextStartOption(name)) {
        return EffectiveValue(*row);
    }
    return false;
}

bool GetBoolOptionDefault(const char16_t* name) {
    const OptionRow* row = FindBoolOption(name);
    if (row == nullptr) {
        row = FindNextStartOption(name);
    }
    // Boolean defaults share the integer field of the rows, so nonzero means true.
    return row != nullptr && row->defaultValue != 0;
}

void SetBoolOption(const char16_t* name, bool value) {
    if (const OptionRow* row = FindBoolOption(name)) {
        SetOption(*row, value);
    } else if (const OptionRow* row = FindNextStartOption(name)) {
        SetOption(*row, value);
    }
}

void SetOption(const OptionRow& row, bool value) {
    RunWhenSet(&row, {.flag = value});
    const OptionValueBefore before = ValueBefore(row);
    OptionValues& values = TheOptionValues();
    if (row.nextStart == nullptr) {
        values.*row.flag = value;
    } else {
        // The live flag stays as it is and only the choice is recorded. The mark is raised when
        // the value differs from the one before, and choosing the old value again does not lower
        // it here.
        if (value != before.flag) {
            values.deferredOptionChanged = true;
        }
        values.*row.nextStart = {true, value};
    }
    TellOptionChanged(row, OptionSource::Program, before);
}

// The reference tells which option is meant, so pass the member of TheOptionValues() itself, not a
// copy.
void SetOption(const bool& variable, bool value) {
    SetOption(OptionRowOf(variable), value);
}

bool IsColourOption(const char16_t* name) {
    return FindColourOption(name) != nullptr;
}

int32_t GetColourOption(const char16_t* name) {
    const OptionRow* row = FindColourOption(name);
    return row != nullptr ? NumberOf(*row) : 0;
}

int32_t GetColourOptionDefault(const char16_t* name) {
    return NumberDefault(FindColourOption(name));
}

void SetColourOption(const char16_t* name, int32_t value) {
    SetNumberRow(FindColourOption(name), value);
}

int32_t GetIntOption(const char16_t* name) {
    const OptionRow* row = FindIntOption(name);
    return row != nullptr ? NumberOf(*row) : 0;
}

int32_t GetIntOptionDefault(const char16_t* name) {
    return NumberDefault(FindIntOption(name));
}

void SetIntOption(const char16_t* name, int32_t value) {
    SetNumberRow(FindIntOption(name), value);
}

void SetOption(const int32_t& variable, int32_t value) {
    SetNumberRow(&OptionRowOf(variable), value);
}

int32_t GetFontOption(const char16_t* name) {
    const OptionRow* row = FindFontOption(name);
    return row != nullptr ? NumberOf(*row) : 0;
}

int32_t GetFontOptionDefault(const char16_t* name) {
    return NumberDefault(FindFontOption(name));
}

void SetFontOption(const char16_t* name, int32_t value) {
    SetNumberRow(FindFontOption(name), value);
}

const char* GetTextOption(const char16_t* name) {
    const OptionRow* row = FindTextOption(name);
    // This points into the live buffer, so a later set changes the text under the caller; copy it
    // to keep it.
    return row != nullptr ? (TheOptionValues().*row->text).data() : "";
}

const char* GetTextOptionDefault(const char16_t* name) {
    const OptionRow* row = FindTextOption(name);
    return row != nullptr ? row->defaultText : "";
}

void SetTextOption(const char16_t* name, const char16_t* value) {
    if (const OptionRow* row = FindTextOption(name)) {
        SetOption(*row, value);
    } else {
        // An unknown name stores nothing, but the screen size rule is still applied.
        RaiseSmallFullScreen();
    }
}

void SetOption(const std::array<char, 512>& variable, const char16_t* value) {
    SetOption(OptionRowOf(variable), value);
}

void SetOption(const OptionRow& row, const char16_t* value) {
    OptionValues& values = TheOptionValues();
    // Narrowed first, so that the whenSet action sees the text as it will be stored. All text
    // buffers have the same size, so fullScreenRes stands for any of them.
    const std::string narrowed = NarrowToBuffer(value, values.fullScreenRes.size());
    RunWhenSet(&row, {.text = narrowed.c_str()});
    const OptionValueBefore before = ValueBefore(row);
    StoreText(values.*row.text, narrowed);
    TellOptionChanged(row, OptionSource::Program, before);
    RaiseSmallFullScreen();
}

void SetChoice(const OptionRow& row, int32_t choice) {
    // Numbers outside the list are ignored: with three choices, 0 to 2 are taken and -1 or 3
    // change nothing.
    if (choice >= 0 && static_cast<size_t>(choice) < row.choices.size()) {
        SetOption(row, WidenedText(row.choices[static_cast<size_t>(choice)]).c_str());
    }
}
