/*
 * Passes pointer questions to the shell's hooks; an unfilled centre test answers true.
 */
#include "world/pointer_requests.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"

PointerRequests& ThePointerRequests() {
    return HookTable<PointerRequests>();
}

bool IsPointerNearViewCentre() {
    return CallHookOr(true, &PointerRequests::isMouseNearViewCenter);
}
