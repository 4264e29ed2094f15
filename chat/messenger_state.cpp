/*
 * Holds the single messenger state, built on first use and shared by reference.
 */
#include "chat/messenger_state.h"

MessengerState& Messenger() {
    static MessengerState state;
    return state;
}
