#include "chat/chat_hooks_install.h"

#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "net/config_file_hooks.h"
#include "settings/option_hooks.h"

void InstallChatHooks() {
    InstallChatStubs();
    TheConfigFileLoaderHooks().loadFilterLists = LoadFilterLists;
    TheOptionHooks().enableTranslation = EnableTranslation;
}
