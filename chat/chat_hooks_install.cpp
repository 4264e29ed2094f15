#include "chat/chat_hooks_install.h"

void InstallChatHooks() {
    InstallChatStubs();
}
