#include "settings/option_values.h"
#include "chat/incoming_speech.h"

#include "chat/chat_window_hooks.h"
#include "chat/journal.h"
#include "chat/speech_translation.h"
#include "display/chat_hooks.h"
#include "settings/options.h"
#include "view/world_view_frame.h"
#include "world/chat_hooks.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/play_state.h"

namespace {

constexpr uint32_t NoSpeaker = 0xFFFFFFFFu;
constexpr int SpeakerKindSpeech = 2;
constexpr int SpeakerKindLabel = 3;

Gump* ShowText(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
               const char* language, Gump* window) {
    auto hook = TheChatWindowHooks().showUnicodeText;
    return hook != nullptr ? hook(object, text, hue, font, language, window) : nullptr;
}

// A text above the object; the two newest of its removable texts stay.
Gump* ShowAbove(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
                const char* language, Gump* window) {
    object->TrimOverheadTexts();
    return ShowText(object, text, hue, font, language, window);
}

// The world's own texts (kept texts shown again, object names) come this way.
Gump* ShowForWorld(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                   const char* language, int32_t speakerKind) {
    if (speakerKind == SpeakerKindLabel) {
        SetJournalSpeaker({}, JournalPrefix::YouSee);
    }
    return ShowAbove(object, text != nullptr ? text : u"", hue, font, language, nullptr);
}

void ShowSystemLine(int hue, int font, const char* text) {
    TheJournal().prefixMode = JournalPrefix::None;
    if (auto hook = TheChatWindowHooks().showSystemLine) {
        hook(text != nullptr ? text : "", static_cast<uint16_t>(hue), static_cast<uint16_t>(font));
    }
}

} // namespace

void InstallSpeechDisplayHooks() {
    TheDisplayChatHooks().showSystemMessage = ShowSystemLine;
    TheWorldChatHooks().showUnicodeOverheadText = ShowForWorld;
}

void ShowUnicodeSystemMessage(int hue, int font, const char16_t* text, const char* language) {
    TheJournal().prefixMode = JournalPrefix::None;
    if (auto hook = TheChatWindowHooks().showUnicodeSystemLine) {
        hook(text != nullptr ? text : u"", static_cast<uint16_t>(hue), static_cast<uint16_t>(font), language);
    }
}

void SetOverheadTextSpeaker(std::string_view name, int kind) {
    SetJournalSpeaker(name, kind == SpeakerKindLabel ? JournalPrefix::YouSee : JournalPrefix::Speaker);
}

void ShowIncomingSpeech(uint32_t serial, uint16_t, uint8_t type, uint16_t hue, uint16_t font,
                        const char* language, std::string_view name, const char16_t* text) {
    if (text == nullptr || ThePlayState().DeathFadeActive || TheWorldViewFrame().DeathFadeCounter != 0) {
        return;
    }
    std::u16string line(text);
    if (TheOptionValues().obscenityFilter) {
        FilterIncomingSpeech(line);
    }
    if (type == SpeechBroadcast || type == SpeechHidden || type > SpeechYell) {
        return;
    }
    DynamicObject* speaker = serial != NoSpeaker ? FindObjectBySerial(serial) : nullptr;
    if (speaker == nullptr) {
        ShowUnicodeSystemMessage(hue, font, line.c_str(), language);
        return;
    }
    if (IsIgnored(serial)) {
        return;
    }
    if (type == SpeechLabel) {
        SetOverheadTextSpeaker(name, SpeakerKindLabel);
        auto openWindow = TheChatWindowHooks().openWindowOf;
        ShowAbove(speaker, line, hue, font, language, openWindow != nullptr ? openWindow(speaker) : nullptr);
        return;
    }
    SetOverheadTextSpeaker(name, SpeakerKindSpeech);
    if (type == SpeechReplacing) {
        speaker->ClearOverheadTexts();
        ShowText(speaker, line, hue, font, language, nullptr);
        return;
    }
    if (auto translate = TheSpeechTranslationHooks().translateIncoming;
        translate != nullptr && translate(serial, language, line, hue, font)) {
        SetJournalSpeaker({}, JournalPrefix::None);
        return;
    }
    ShowAbove(speaker, line, hue, font, language, nullptr);
}
