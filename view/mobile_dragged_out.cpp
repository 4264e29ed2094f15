/*
 * Hands out the drag event by reference, fetched from HookTable by type.
 */
#include "view/mobile_dragged_out.h"

#include "core/hook_tables.h"

MobileDraggedOutEvent& MobileDraggedOut() {
    return HookTable<MobileDraggedOutEvent>();
}
