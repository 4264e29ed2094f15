/*
 * Gives subscribers and the code that raises the event the same table entry.
 */
#include "display/full_screen_made.h"

#include "core/hook_tables.h"

FullScreenMadeEvent& FullScreenMade() {
    return HookTable<FullScreenMadeEvent>();
}
