/*
 * Returns the shared hover event by reference from the hook tables.
 */
#include "view/object_hovered.h"

#include "core/hook_tables.h"

ObjectHoveredEvent& ObjectHovered() {
    return HookTable<ObjectHoveredEvent>();
}
