#include "shell/macro_file.h"
#include "shell/macro_list.h"
#include "shell/macros.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads arbitrary bytes as a macros file (it may come from the server) and writes it back: every
// macro keeps at most ten actions and every text only its own units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& names = KeyNameTable();
    if (names[1].empty()) {
        names[1] = "Esc";
        names[2] = "1";
        names[0x3B] = "F1";
    }
    ParseMacros(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& macro : MacroList()) {
        if (macro->actionCount < 0 || macro->actionCount > Macro::MaxActions) {
            __builtin_trap();
        }
        for (const MacroAction& action : macro->actions) {
            if (action.text && action.text->size() > 254) {
                __builtin_trap();
            }
        }
    }
    const std::string written = SerializeMacros();
    ParseMacros(written);
    return 0;
}
