/*
 * Hands out the configuration file hooks, obtained from HookTable.
 */
#include "settings/configuration_files.h"

#include "core/hook_tables.h"

ConfigurationFiles& TheConfigurationFiles() {
    return HookTable<ConfigurationFiles>();
}
