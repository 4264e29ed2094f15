/*
 * Connects the chat code to lower layers that know it only through hook slots, subscriptions and a
 * desktop participant. InstallChatHooks fills those slots with chat functions, and control later
 * returns through them. The participant takes part when a desktop layout is saved, adding the chat
 * window's own geometry, and when it is restored, by asking the server for the window.
 */
#include "chat/chat_hooks_install.h"

#include "chat/chat_gump.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/chat_translation.h"
#include "chat/speech_services.h"
#include "chat/translation_client.h"
#include "resources/translation_client_control.h"
#include "settings/configuration_files.h"
#include "settings/option_changed.h"
#include "settings/option_values.h"
#include "ui/chat_lines.h"
#include "ui/desktop_layout.h"
#include "ui/desktop_layout_file.h"
#include "ui/desktop_participant.h"
#include "view/frame_counted.h"

namespace {

// The chat window keeps its dividers with the layout and reopens through the server.
class ChatOnTheDesktop final : public DesktopParticipant {
  public:
    std::string_view Name() const override { return "chat"; }

    // Returning true claims the record although the Gump reference stays unset: the window appears
    // only when the server answers with message 1005, and OpenChatWindow then applies the saved
    // geometry.
    bool ReopenSavedWindow(const DesktopRecord& record, Gump*&) const override {
        if (record.tag != DesktopRecordTag::Chat) {
            return false;
        }
        // The open-chat request with the saved chat name.
        SendOpenChatRequest();
        return true;
    }

    // Geometry of any other kind of window is left untouched.
    void CompleteGeometry(const Gump& window, SavedWindowGeometry& geometry) const override {
        if (const auto* chat = gump_cast<ChatGump>(&window)) {
            geometry.firstDivider = chat->VerticalDivider();
            geometry.secondDivider = chat->HorizontalDivider();
            geometry.minimised = chat->IsMinimised();
        }
    }
};

// A preferences file that holds the translation server's key, on or off, asks for the translation
// client.
void FollowTranslationServerOption(const OptionChangedNote& note) {
    // Changes from any other source are ignored here.
    if (note.source == OptionSource::File) {
        EnableTranslation();
    }
}

} // namespace

void InstallChatHooks() {
    InstallSpeechDisplayHooks();
    TheChatLines().offerLineForTranslation = OfferChatLineForTranslation;
    TheConfigurationFiles().loadFilterLists = LoadFilterLists;
    FrameCounted().Subscribe(RefreshSpeechLineText);
    TranslationClientControl& resources = TheTranslationClientControl();
    resources.startTranslationClient = StartTranslation;
    resources.setSpeechLanguage = SetTranslationSpeechLanguage;
    resources.shutdownTranslationClient = ShutdownTranslation;
    OnOptionChanged(&OptionValues::translationServer, FollowTranslationServerOption);
    // Static, so the participant outlives this call.
    static const ChatOnTheDesktop desktop;
    JoinDesktop(desktop);
}
