/*
 * Keeps one program-wide hook table, created empty on first use.
 */
#include "chat/system_line_hooks.h"

SystemLineHooks& TheSystemLineHooks() {
    static SystemLineHooks hooks;
    return hooks;
}
