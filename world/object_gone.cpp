/*
 * Hands out the events raised when mobiles and objects go.
 */
#include "world/object_gone.h"

#include "core/hook_tables.h"

MobileGoingEvent& MobileGoing() {
    return HookTable<MobileGoingEvent>();
}

ObjectGoneEvent& ObjectGone() {
    return HookTable<ObjectGoneEvent>();
}
