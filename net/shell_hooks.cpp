/*
 * Hands out the hook table by reference, so callers can fill it through the result.
 */
#include "net/shell_hooks.h"

#include "core/hook_tables.h"

NetShellHooks& TheNetShellHooks() {
    return HookTable<NetShellHooks>();
}
