/*
 * Hands out one shared hook table through a single accessor.
 */
#include "net/config_file_hooks.h"

#include "core/hook_tables.h"

ConfigFileLoaderHooks& TheConfigFileLoaderHooks() {
    return HookTable<ConfigFileLoaderHooks>();
}
