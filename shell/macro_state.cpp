/*
 * Gives access to the one MacroState that ContextObject supplies.
 */
#include "shell/macro_state.h"

#include "core/hook_tables.h"

MacroState& TheMacroState() {
    return ContextObject<MacroState>();
}
