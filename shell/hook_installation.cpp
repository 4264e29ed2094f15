/*
 * Connects the program's areas at start-up by calling the hook installer of each one in a fixed
 * list. Nothing registers itself here: an area's hooks are filled by this function only if its
 * installer is called below.
 */
#include "shell/hook_installation.h"

#include "audio/audio_hooks_install.h"
#include "chat/chat_hooks_install.h"
#include "display/display_hooks_install.h"
#include "handlers/net_handlers_hooks_install.h"
#include "house/house_hooks_install.h"
#include "login/login_hooks_install.h"
#include "mahjong/mahjong_hooks_install.h"
#include "messenger/messenger_hooks_install.h"
#include "resources/resources_hooks_install.h"
#include "settings/settings_hooks_install.h"
#include "shell/shell_hooks_install.h"
#include "shell/speech_entry_hooks.h"
#include "ui/ui_hooks_install.h"
#include "view/view_hooks_install.h"
#include "windows/desktop/windows_hooks_install.h"
#include "world/world_hooks_install.h"

// The calls stand in alphabetical order, so the list itself shows no dependency between
// installers. A new installer needs both its include and its call.
void InstallHooks() {
    InstallAudioHooks();
    InstallChatHooks();
    InstallDisplayHooks();
    InstallHouseHooks();
    InstallLoginHooks();
    InstallMahjongHooks();
    InstallMessengerHooks();
    InstallNetHandlersHooks();
    InstallResourcesHooks();
    InstallSettingsHooks();
    InstallShellHooks();
    InstallSpeechEntryHooks();
    InstallUiHooks();
    InstallViewHooks();
    InstallWindowsHooks();
    InstallWorldHooks();
}
