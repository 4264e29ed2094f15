#include "chat/chat_hooks_install.h"

#include "chat/chat_gump.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/chat_translation.h"
#include "chat/speech_services.h"
#include "chat/translation_client.h"
#include "net/config_file_hooks.h"
#include "resources/chat_hooks.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "ui/chat_hooks.h"
#include "ui/desktop_hooks.h"
#include "ui/desktop_layout.h"
#include "view/frame_counted.h"

namespace {

void SaveChatGeometry(const Gump* window, SavedWindowGeometry& geometry) {
    if (const auto* chat = gump_cast<ChatGump>(window)) {
        geometry.firstDivider = chat->VerticalDivider();
        geometry.secondDivider = chat->HorizontalDivider();
        geometry.minimised = chat->IsMinimised();
    }
}

// A preferences file that holds the translation server's key, on or off, asks for the translation
// client.
void FollowTranslationServerOption(const OptionChangedNote& note) {
    if (note.source == OptionSource::File) {
        EnableTranslation();
    }
}

} // namespace

void InstallChatHooks() {
    InstallSpeechDisplayHooks();
    TheUiChatHooks().offerLineForTranslation = OfferChatLineForTranslation;
    TheConfigFileLoaderHooks().loadFilterLists = LoadFilterLists;
    FrameCounted().Subscribe(RefreshSpeechLineText);
    ResourcesChatHooks& resources = TheResourcesChatHooks();
    resources.startTranslationClient = StartTranslation;
    resources.setSpeechLanguage = SetTranslationSpeechLanguage;
    resources.shutdownTranslationClient = ShutdownTranslation;
    InstallSpeechTranslation();
    OnOptionChanged(&OptionValues::translationServer, FollowTranslationServerOption);
    DesktopHooks& desktop = TheDesktopHooks();
    desktop.chatGeometry = SaveChatGeometry;
    desktop.requestChatOpen = SendOpenChatRequest;
}
