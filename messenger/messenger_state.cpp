/*
 * Gives every caller the same messenger state, held by ContextObject.
 */
#include "messenger/messenger_state.h"

#include "core/hook_tables.h"

MessengerState& Messenger() {
    return ContextObject<MessengerState>();
}
