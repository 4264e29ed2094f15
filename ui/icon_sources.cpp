/*
 * Gives access to the hooks behind spell and ability icons.
 */
#include "ui/icon_sources.h"

#include "core/hook_tables.h"

IconSources& TheIconSources() {
    return HookTable<IconSources>();
}
