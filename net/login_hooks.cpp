/*
 * Gives callers the login hook table, fetched through the shared lookup.
 */
#include "net/login_hooks.h"

#include "core/hook_tables.h"

NetLoginHooks& TheNetLoginHooks() {
    return HookTable<NetLoginHooks>();
}
