#pragma once

#include "shell/macro_list.h"

#include <span>
#include <string>

// The names the macros file and the macro editor use.
const char* MacroActionName(MacroActionId id);
constexpr int MacroWindowCount = 18;
const char* MacroWindowName(int window);
constexpr int MacroDirectionCount = 8;
const char* MacroDirectionName(int direction);

// One action line of the macros file, without its line end: "+" and UTF-16LE units, or 8-bit text.
// False for an unknown action name; the action is cleared first in every case.
bool ParseMacroAction(std::span<const char> line, MacroAction& action);
// The action as the file stores it, without "+" and line end.
std::u16string FormatMacroAction(const MacroAction& action);
