/*
 * Hands out the shutdown flag kept in the context object.
 */
#include "core/shutdown_state.h"

#include "core/hook_tables.h"

ShutdownState& TheShutdownState() {
    return ContextObject<ShutdownState>();
}
