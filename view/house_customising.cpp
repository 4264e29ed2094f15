/*
 * Hands out the house designer's hook set from HookTable by reference.
 */
#include "view/house_customising.h"

#include "core/hook_tables.h"

HouseCustomising& TheHouseCustomising() {
    return HookTable<HouseCustomising>();
}
