#include "chat/chat_hooks_install.h"

#include "chat/chat_services.h"
#include "chat/speech_services.h"
#include "net/config_file_hooks.h"
#include "view/frame_counter_hooks.h"

void InstallChatHooks() {
    InstallChatStubs();
    TheConfigFileLoaderHooks().loadFilterLists = LoadFilterLists;
    TheFrameCounterHooks().frameCounted = RefreshSpeechLineText;
}
