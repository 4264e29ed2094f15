/*
 * Reaches the hook table for target picking through HookTable, selected by type.
 */
#include "ui/targeting.h"

#include "core/hook_tables.h"

Targeting& TheTargeting() {
    return HookTable<Targeting>();
}
