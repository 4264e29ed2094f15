#include "shell/macro_list.h"

#include "core/hook_tables.h"
#include "shell/macro_player.h"
#include "shell/macros.h"

namespace {

// The macros read from the file and the key names they are written with. A fresh state has none:
// the player's state, reset beside it, lets go of the macro it was playing.
struct MacroListState {
    std::vector<std::unique_ptr<Macro>> macros;
    std::array<std::string, KeyNameCount> keyNames;
};

} // namespace

std::vector<std::unique_ptr<Macro>>& MacroList() {
    return ContextObject<MacroListState>().macros;
}

int32_t MacroCount() {
    return static_cast<int32_t>(MacroList().size());
}

std::array<std::string, KeyNameCount>& KeyNameTable() {
    return ContextObject<MacroListState>().keyNames;
}

int32_t FindMacroForKey(uint32_t virtualKey, bool ctrl, bool alt, bool shift) {
    const auto& list = MacroList();
    for (size_t index = 0; index < list.size(); ++index) {
        const Macro& macro = *list[index];
        if (macro.virtualKey == virtualKey && (macro.ctrl != 0) == ctrl && (macro.alt != 0) == alt &&
            (macro.shift != 0) == shift) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

void FreeMacros() {
    // The player must not keep playing a macro whose memory goes.
    StopMacroPlayer();
    MacroList().clear();
    KeyNameTable().fill({});
}
