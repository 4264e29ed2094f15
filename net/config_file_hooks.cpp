#include "net/config_file_hooks.h"

#include "core/hook_tables.h"

ConfigFileLoaderHooks& TheConfigFileLoaderHooks() {
    return HookTable<ConfigFileLoaderHooks>();
}

void ReloadFilterLists() {
    if (auto hook = TheConfigFileLoaderHooks().loadFilterLists) {
        hook();
    }
}

void ReloadSkillGroups() {
    if (auto hook = TheConfigFileLoaderHooks().loadSkillGroups) {
        hook();
    }
}

void ReloadMacros() {
    if (auto hook = TheConfigFileLoaderHooks().loadMacros) {
        hook();
    }
}
