/*
 * Gives access to the pump's hooks as the HookTable instance for ConnectionPump.
 */
#include "net/connection_pump.h"

#include "core/hook_tables.h"

ConnectionPump& TheConnectionPump() {
    return HookTable<ConnectionPump>();
}
