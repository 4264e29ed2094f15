#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The macro editor's copy of a macro: the engine's record lives on the shell's floor, so the editor
// works on this form and the shell converts both ways.
struct EditedMacroAction {
    int32_t id = 0;
    int32_t argument = 0;
    std::optional<std::u16string> text;
    bool operator==(const EditedMacroAction&) const = default;
};

struct EditedMacro {
    uint32_t virtualKey = 0;
    // The scan code in bits 16-23, as a key message carries it.
    uint32_t keyField = 0;
    int32_t ctrl = 0, alt = 0, shift = 0;
    std::vector<EditedMacroAction> actions;
    bool operator==(const EditedMacro&) const = default;
};

struct MacroEditorHooks {
    std::vector<EditedMacro> (*copyLiveMacros)() = nullptr; // empty: no macros
    void (*replaceLiveMacros)(const std::vector<EditedMacro>&) = nullptr;
    bool (*saveMacros)() = nullptr; // empty: false
    // The key the key path last gave the options window's capture field.
    uint32_t (*lastKeyCode)() = nullptr; // empty: 0
    uint32_t (*lastKeyData)() = nullptr; // empty: 0
    // The names the macros file uses: of an action id and of a window number; empty for none.
    const char* (*actionName)(int32_t id) = nullptr;
    const char* (*windowName)(int32_t window) = nullptr;
};
MacroEditorHooks& TheMacroEditorHooks();
