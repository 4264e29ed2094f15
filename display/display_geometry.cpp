/*
 * Keeps one shared geometry object, returned by reference so changes reach each reader.
 */
#include "display/display_geometry.h"

#include "core/hook_tables.h"

DisplayGeometry& TheDisplayGeometry() {
    return ContextObject<DisplayGeometry>();
}
