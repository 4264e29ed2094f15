#include "chat/chat_hooks_install.h"

#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/speech_services.h"
#include "net/config_file_hooks.h"
#include "settings/option_hooks.h"
#include "view/frame_counter_hooks.h"

void InstallChatHooks() {
    InstallChatStubs();
    InstallSpeechDisplayHooks();
    TheConfigFileLoaderHooks().loadFilterLists = LoadFilterLists;
    TheOptionHooks().enableTranslation = EnableTranslation;
    TheFrameCounterHooks().frameCounted = RefreshSpeechLineText;
}
