#include "net/config_file_hooks.h"

ConfigFileLoaderHooks& TheConfigFileLoaderHooks() {
    static ConfigFileLoaderHooks hooks;
    return hooks;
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
