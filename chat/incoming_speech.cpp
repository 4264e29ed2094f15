/*
 * Shows each line of speech the server sends and adds it to the journal once a window came up for
 * it. Both entry points drop a line without text or one that comes during the death fade, run the
 * obscenity filter, deal with broadcasts, then let RouteSpeech pick the place, the speaker and the
 * journal prefix. UTF-16 lines are shown through the SpeechWindows hook, 8-bit ones through the
 * speaker's own overhead text methods. System lines get no journal line here.
 * InstallSpeechDisplayHooks has to run before the world's own texts and system messages can come
 * this way.
 */
#include "chat/incoming_speech.h"

#include "chat/chat_translation.h"
#include "chat/journal.h"
#include "chat/speech_windows.h"
#include "core/call_hook.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "display/system_lines.h"
#include "resources/cliloc.h"
#include "resources/language.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "view/world_view_frame.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/overhead_text_requests.h"

#include <string>
#include <string_view>

namespace {

constexpr uint32_t NoSpeaker = 0xFFFFFFFFu;
// The frame of a broadcast that has no speaker.
constexpr int32_t BroadcastFrame = 3000265;

Gump* ShowText(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
               const char* language, Gump* window) {
    return CallHook(&SpeechWindows::showUnicodeText, object, text, hue, font, language, window);
}

// A text above the object; the two newest of its removable texts stay.
Gump* ShowAbove(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
                const char* language, Gump* window) {
    // Trimming comes before the new text exists, so the new one cannot be among those removed.
    object->TrimOverheadTexts();
    return ShowText(object, text, hue, font, language, window);
}

// A text that was not shown leaves no journal line.
void JournalShown(const Gump* window, std::string_view prefix, std::u16string_view text, uint16_t hue) {
    if (window != nullptr) {
        AddShownJournalTextWide(prefix, text, hue);
    }
}

void JournalShown(const Gump* window, std::string_view prefix, std::string_view text, uint16_t hue) {
    if (window != nullptr) {
        AddShownJournalText(prefix, text, hue);
    }
}

// The world's own texts (kept texts shown again, object names) come this way.
Gump* ShowForWorld(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                   const char* language, WorldTextKind kind) {
    // A view cannot be built from a null pointer, so a missing text becomes an empty one.
    const std::u16string_view shown = text != nullptr ? text : u"";
    Gump* window = ShowAbove(object, shown, hue, font, language, nullptr);
    // Only an object's name is journalled; a kept text shown again passes without a second line.
    if (kind == WorldTextKind::ObjectName) {
        JournalShown(window, SeenPrefix, shown, hue);
    }
    return window;
}

void ShowSystemLine(int hue, int font, const char* text) {
    // The hook takes 16-bit values, so only the low half of hue and font counts: 0x10005 arrives
    // as 5.
    CallHook(&SystemLines::showSystemLine, text != nullptr ? text : "", static_cast<uint16_t>(hue),
             static_cast<uint16_t>(font));
}

// Where a line of speech goes once its type and speaker are known.
enum class SpeechPlace { Nowhere, SystemLine, Label, Replacing, Above };

struct SpeechRoute {
    SpeechPlace place = SpeechPlace::Nowhere;
    DynamicObject* speaker = nullptr;
    // What its journal line starts with once it is shown.
    std::string journalPrefix;
};

// The rules the 8-bit and the UTF-16 speech share: a hidden type, or one past the last its kind
// knows, shows nothing; a line of no known speaker is a system line; an ignored speaker stays quiet;
// a label or speech names its speaker in its journal line.
SpeechRoute RouteSpeech(uint32_t serial, uint8_t type, std::string_view name, uint8_t lastType) {
    // This test comes first, so a hidden line shows nothing even when it has no speaker. Type 10
    // passes for 8-bit speech, whose last type is SpeechKept, and is dropped for UTF-16 speech,
    // whose last is SpeechYell (9).
    if (type == SpeechHidden || type > lastType) {
        return {};
    }
    // A serial that finds no object ends like NoSpeaker: as a system line, with no speaker to hang
    // a text on.
    DynamicObject* speaker = serial != NoSpeaker ? FindObjectBySerial(serial) : nullptr;
    if (speaker == nullptr) {
        return {SpeechPlace::SystemLine, nullptr, {}};
    }
    if (IsIgnored(serial)) {
        return {};
    }
    if (type == SpeechLabel) {
        return {SpeechPlace::Label, speaker, std::string(SeenPrefix)};
    }
    // The remaining types, such as regular, emote, whisper and yell, all go above the speaker.
    // Both callers return on a broadcast beforehand, so type 1 does not get this far.
    return {type == SpeechReplacing ? SpeechPlace::Replacing : SpeechPlace::Above, speaker,
            SpeakerPrefix(name)};
}

} // namespace

void InstallSpeechDisplayHooks() {
    TheSystemLines().showSystemMessage = ShowSystemLine;
    // These messages carry no language, so null is passed on for it.
    TheSystemLines().showWideSystemMessage = [](int hue, int font, const char16_t* text) {
        ShowUnicodeSystemMessage(hue, font, text, nullptr);
    };
    TheOverheadTextRequests().showUnicodeOverheadText = ShowForWorld;
}

void ShowUnicodeSystemMessage(int hue, int font, const char16_t* text, const char* language) {
    CallHook(&SystemLines::showUnicodeSystemLine, text != nullptr ? text : u"", static_cast<uint16_t>(hue),
             static_cast<uint16_t>(font), language);
}

void ShowIncomingSpeech(uint32_t serial, uint16_t, uint8_t type, uint16_t hue, uint16_t font,
                        const char* language, std::string_view name, const char16_t* text) {
    if (text == nullptr || DeathFadeRuns()) {
        return;
    }
    // The filter rewrites the text in place, so it works on a copy and the caller's buffer stays
    // as it was.
    std::u16string line(text);
    if (TheOptionValues().obscenityFilter) {
        FilterIncomingSpeech(line);
    }
    // A UTF-16 broadcast is not shown. Without this return RouteSpeech would let type 1 through
    // and put it above its speaker like regular speech.
    if (type == SpeechBroadcast) {
        return;
    }
    const SpeechRoute route = RouteSpeech(serial, type, name, SpeechYell);
    switch (route.place) {
    case SpeechPlace::Nowhere:
        return;
    case SpeechPlace::SystemLine:
        ShowUnicodeSystemMessage(hue, font, line.c_str(), language);
        return;
    case SpeechPlace::Label: {
        // A label hands on the window openWindowOf gives for the object, where other speech passes
        // null.
        const Gump* window = ShowAbove(route.speaker, line, hue, font, language,
                                       CallHook(&SpeechWindows::openWindowOf, route.speaker));
        JournalShown(window, route.journalPrefix, line, hue);
        return;
    }
    case SpeechPlace::Replacing:
        // Everything above the speaker is cleared first, so ShowText is enough and the trimming in
        // ShowAbove is not needed.
        route.speaker->ClearOverheadTexts();
        JournalShown(ShowText(route.speaker, line, hue, font, language, nullptr), route.journalPrefix, line,
                     hue);
        return;
    case SpeechPlace::Above:
        // Once the translation takes the line, this side neither shows nor journals it. Only
        // speech above a speaker is offered, and RouteSpeech has already stopped ignored speakers.
        if (TranslateIncomingSpeech(serial, language, line)) {
            return;
        }
        JournalShown(ShowAbove(route.speaker, line, hue, font, language, nullptr), route.journalPrefix, line,
                     hue);
        return;
    }
}

void ShowAsciiSpeech(uint32_t serial, uint16_t, uint8_t type, uint16_t hue, uint16_t font, const char* name,
                     const char* text) {
    // The name is checked too, because making a string or a view from a null pointer is undefined.
    if (name == nullptr || text == nullptr || DeathFadeRuns()) {
        return;
    }
    std::string line = text;
    if (TheOptionValues().obscenityFilter) {
        line = FilterObscenityAnsi(line);
    }
    // The windows take the UTF-16 copy; the journal keeps the 8-bit line, whose characters from
    // 0x80 to 0xFF survive in a narrow log, where those of a wide entry are left out.
    const std::u16string wide = WidenedText(line);
    // Broadcasts are settled before RouteSpeech, so the ignore list does not silence them and the
    // speaker need not be a known object.
    if (type == SpeechBroadcast) {
        if (serial == NoSpeaker) {
            WideString framed;
            // The frame's text has to be loaded before FormatCliloc can set the broadcast into it.
            GetCliloc(framed, BroadcastFrame, 0);
            FormatCliloc(framed, wide.c_str(), BroadcastFrame, false);
            ShowUnicodeSystemMessage(hue, font, framed.c_str() != nullptr ? framed.c_str() : u"",
                                     GetLanguageCode());
        } else {
            // With a speaker the name goes in front instead of the frame: "Guard" and "Halt" give
            // "Guard: Halt".
            ShowSystemMessage(hue, font, (std::string(name) + ": " + line).c_str());
        }
        return;
    }
    const SpeechRoute route = RouteSpeech(serial, type, name, SpeechKept);
    // The speaker's texts leave the journal line to this side, which knows who spoke.
    switch (route.place) {
    case SpeechPlace::Nowhere:
        return;
    case SpeechPlace::SystemLine:
        ShowSystemMessage(hue, font, line.c_str());
        return;
    case SpeechPlace::Label:
        // NotWritten keeps the overhead text from adding a journal line of its own; otherwise the
        // line would stand there twice.
        JournalShown(
            route.speaker->AddOverheadText(wide.c_str(), hue, font, 0, false, JournalLine::NotWritten),
            route.journalPrefix, line, hue);
        return;
    case SpeechPlace::Replacing:
        JournalShown(route.speaker->SetOverheadText(wide.c_str(), hue, font, 0, JournalLine::NotWritten),
                     route.journalPrefix, line, hue);
        return;
    case SpeechPlace::Above:
        // The flag is true only for SpeechKept and marks the text as one that newer speech does
        // not push out.
        JournalShown(route.speaker->AddOverheadText(wide.c_str(), hue, font, 0, type == SpeechKept,
                                                    JournalLine::NotWritten),
                     route.journalPrefix, line, hue);
        return;
    }
}
