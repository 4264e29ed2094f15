/*
 * Hands out the one PropertyListArrivedEvent that HookTable keeps for its type.
 */
#include "windows/properties/property_list_arrived.h"

#include "core/hook_tables.h"

PropertyListArrivedEvent& PropertyListArrived() {
    return HookTable<PropertyListArrivedEvent>();
}
