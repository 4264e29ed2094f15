#include "net/chat_hooks.h"

NetChatHooks& TheNetChatHooks() {
    static NetChatHooks hooks;
    return hooks;
}

void PollMessagingConnection() {
    if (auto hook = TheNetChatHooks().pollMessagingConnection) {
        hook();
    }
}
