/*
 * Hands out, by reference, the OptionHooks table that HookTable keeps.
 */
#include "settings/option_hooks.h"

#include "core/hook_tables.h"

OptionHooks& TheOptionHooks() {
    return HookTable<OptionHooks>();
}
