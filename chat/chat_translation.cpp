/*
 * Sends speech and chat lines to the translation client and places the answers. Each request
 * carries a callback that runs when the answer arrives: one appends to a chat text panel, the
 * other shows text above the speaker. Automatic mode serves incoming lines, on-click mode serves
 * lines the player picks. In both, the source language must be accepted before the request is
 * made.
 */
#include "chat/chat_translation.h"

#include "chat/chat_gump.h"
#include "chat/journal.h"
#include "chat/speech_windows.h"
#include "chat/translation_client.h"
#include "core/call_hook.h"
#include "core/live_objects.h"
#include "resources/language.h"
#include "settings/option_values.h"
#include "ui/text_list_panel.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <array>
#include <string>

namespace {

constexpr uint16_t TranslatedSpeechHue = 53;

// Takes at most three units, so the last zero always ends the string; units outside ASCII become
// '?'.
std::array<char, 4> NarrowTag(std::u16string_view tag) {
    std::array<char, 4> code{};
    for (size_t i = 0; i < 3 && i < tag.size(); ++i) {
        code[i] = tag[i] < 0x80 ? static_cast<char>(tag[i]) : '?';
    }
    return code;
}

// The chat text panel by handle: the window may be gone when the answer comes.
TranslationCallback AddToChatText(TextListPanel* chatText) {
    Weak<Gump> handle(chatText);
    return [handle](std::optional<std::u16string_view> prefix, std::u16string_view text) {
        Gump* panel = handle.Get();
        if (panel == nullptr || panel->IsClosed()) {
            return;
        }
        // Copies are made because the views need not end in a NUL, while AppendNamedLine is given
        // plain pointers.
        const std::u16string name(prefix.value_or(u""));
        const std::u16string line(text);
        AppendNamedLine(static_cast<TextListPanel*>(panel), 0, name.c_str(), line.c_str());
    };
}

// Captures the serial, not the object, and looks it up when the answer comes, since the speaker
// may have left by then. Serial 0 or an unknown speaker drops the answer.
TranslationCallback ShowAboveSpeaker(uint32_t serial) {
    return [serial](std::optional<std::u16string_view>, std::u16string_view text) {
        DynamicObject* speaker = serial != 0 ? FindObjectBySerial(serial) : nullptr;
        if (speaker == nullptr) {
            return;
        }
        // The journal gets the translation only if the hook really showed it.
        if (CallHook(&SpeechWindows::showUnicodeText, speaker, text, TranslatedSpeechHue,
                     static_cast<uint16_t>(TheOptionValues().barkFontNumber), GetLanguageCode(),
                     nullptr) != nullptr) {
            AddShownJournalTextWide({}, text, TranslatedSpeechHue);
        }
    };
}

} // namespace

// True only if the request was accepted. The checks run left to right, so in another mode the
// source language is not touched.
bool TranslateIncomingSpeech(uint32_t speakerSerial, const char* language, std::u16string_view text) {
    return TranslationIsAutomatic() && SetTranslationSourceLanguage(language) &&
           RequestTranslation(std::nullopt, text, ShowAboveSpeaker(speakerSerial)) >= 0;
}

// On false the caller must show the line itself, as AddUserLine does. The name travels as the
// prefix and comes back to the callback beside the text.
bool TranslateChatLine(const char* language, std::u16string_view name, std::u16string_view text) {
    ChatGump* chat = TheChatGump();
    return chat != nullptr && TranslationIsAutomatic() && SetTranslationSourceLanguage(language) &&
           RequestTranslation(name, text, AddToChatText(chat->ChatText())) >= 0;
}

// The answer is appended to the same panel as a new line with no name; the line under the pointer
// stays as it is.
void OfferChatLineForTranslation(TextListPanel* chatText) {
    if (chatText == nullptr || !TranslationIsOnClick()) {
        return;
    }
    const TextListLine* line = chatText->LineAtPointer();
    if (line == nullptr) {
        return;
    }
    const std::array<char, 4> code = NarrowTag(line->tag);
    if (SetTranslationSourceLanguage(code.data())) {
        RequestTranslation(std::nullopt, line->text, AddToChatText(chatText));
    }
}

// Reports nothing back, so a refused request simply adds no translation.
void OfferOverheadTextForTranslation(uint32_t speakerSerial, const char* language, std::u16string_view text) {
    if (TranslationIsOnClick() && SetTranslationSourceLanguage(language)) {
        RequestTranslation(std::nullopt, text, ShowAboveSpeaker(speakerSerial));
    }
}
