/*
 * Hands out the event objects through which changes of equipment, vendor stock and lifted items
 * are announced.
 */
#include "world/item_events.h"

#include "core/hook_tables.h"

EquipmentChangedEvent& EquipmentChanged() {
    return HookTable<EquipmentChangedEvent>();
}

VendorStockChangedEvent& VendorStockChanged() {
    return HookTable<VendorStockChangedEvent>();
}

ItemLiftedOutOfWindowEvent& ItemLiftedOutOfWindow() {
    return HookTable<ItemLiftedOutOfWindowEvent>();
}
