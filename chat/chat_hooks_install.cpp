#include "chat/chat_hooks_install.h"

#include "chat/system_message.h"
#include "world/chat_hooks.h"

void InstallChatHooks() {
    TheWorldChatHooks().showSystemMessage = ShowSystemMessage;
    InstallChatStubs();
}
