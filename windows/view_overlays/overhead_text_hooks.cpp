/*
 * Connects the world model, the system lines, the chat and the rules for overhead texts to the
 * bark gumps, so that those callers need only function hooks and the base type Gump.
 * InstallOverheadTextHooks fills the hooks, and a call through one of them ends in a function here
 * that creates, reads, times, restacks or deletes a text. Functions that get a Gump cast it to
 * BarkGump first where they need one and give a neutral answer when it is something else.
 */
#include "windows/view_overlays/overhead_text_hooks.h"

#include "chat/speech_windows.h"
#include "display/system_lines.h"
#include "ui/overhead_text_rules.h"
#include "windows/desktop/window_openers.h"
#include "windows/properties/object_info_label.h"
#include "windows/server/extended_command_windows.h"
#include "windows/server/server_requested_windows.h"
#include "windows/view_overlays/bark_gump.h"
#include "world/dynamic_object.h"
#include "world/overhead_text_requests.h"
#include "world/static_object.h"

#include <string>

namespace {

// The world model's texts are UTF-16; the 8-bit text window shows what the fonts can draw.
std::string Narrowed(const char16_t* text) {
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text) {
        // Codes below 0x100 keep their value in one byte. Others become one '?' per UTF-16 unit,
        // so a character stored as a surrogate pair gives two.
        narrow.push_back(*text < 0x100 ? static_cast<char>(*text) : '?');
    }
    return narrow;
}

Weak<Gump> CreateText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font, uint32_t value,
                      bool keep, JournalLine journal) {
    BarkGump* bark = BarkGump::Create(object, Narrowed(text), hue, font, nullptr, keep, journal);
    // Create may give null, and then the returned reference is empty. The reference is weak,
    // because the text can close on its own while the object still remembers it.
    if (bark != nullptr) {
        bark->SetValue(value);
    }
    return Weak<Gump>(bark);
}

uint32_t TextValue(const Gump* text) {
    const BarkGump* bark = gump_cast<BarkGump>(text);
    // A gump that is no bark answers 0, the same value that marks a text the object may remove.
    return bark != nullptr ? bark->Value() : 0;
}

void DeleteText(Gump* text) {
    delete text;
}

bool ReadText(const Gump* text, OverheadTextContent& content) {
    const BarkGump* bark = gump_cast<BarkGump>(text);
    if (bark == nullptr) {
        return false;
    }
    content.unicode = !bark->IsAscii();
    content.text = bark->Text();
    if (content.unicode) {
        // The static cast relies on IsAscii being false only for UnicodeBarkGump and what derives
        // from it; another class that answers false would be read as the wrong type.
        content.unicodeText = static_cast<const UnicodeBarkGump*>(bark)->WideText();
    }
    content.language = bark->Language();
    content.hue = bark->TextHue();
    content.font = bark->TextFont();
    content.createdTick = bark->CreatedTick();
    content.lifetime = bark->Lifetime();
    return true;
}

void SetTextTiming(Gump* text, uint32_t createdTick, uint32_t lifetime) {
    if (BarkGump* bark = gump_cast<BarkGump>(text)) {
        bark->SetTiming(createdTick, lifetime);
    }
}

void RestackTexts(StaticObject* object) {
    if (BarkGump* newest = NewestTextOf(object)) {
        // Every text follows the owner first, from the newest to the oldest, and only then is the
        // chain fitted into the view; Restack has to work on the new places.
        for (BarkGump* each = newest; each != nullptr; each = each->NextBark()) {
            each->Reanchor();
        }
        BarkGump::Restack(newest);
    }
}

bool IsOwnerSelectable(const Gump* text) {
    if (text == nullptr) {
        return false;
    }
    // Tested ahead of the owner, so an object-information label passes whatever it belongs to.
    if (text->Is(ObjectInfoBarkGump::kKind)) {
        return true;
    }
    // The cast gives null for a missing owner and for one that is no StaticObject, so system lines
    // are not selectable.
    const auto* owner = dynamic_cast<const StaticObject*>(text->OwnerObject());
    return owner != nullptr && (owner->IsMobile() || owner->IsCorpse());
}

} // namespace

void ShowBarkWithoutOwner(const char* text, uint16_t hue, uint16_t font) {
    // A null text becomes an empty one, since a string_view must not be built from a null pointer.
    BarkGump::Create(nullptr, text != nullptr ? text : "", hue, font, nullptr, false);
}

void ShowUnicodeSystemLine(std::u16string_view text, uint16_t hue, uint16_t font, std::string_view language) {
    // Create wants a terminated string, which a string_view does not promise, hence the copy. At
    // most three characters are taken, leaving room for the terminator in the bark's
    // four-character language field: "ENUX" gives "ENU".
    const std::string code(language.substr(0, 3));
    UnicodeBarkGump::Create(nullptr, text, hue, font, code.c_str(), nullptr);
}

namespace {

void ShowSystemLine(const char* text, uint16_t hue, uint16_t font) {
    ShowBarkWithoutOwner(text, hue, font);
}

void ShowUnicodeLine(std::u16string_view text, uint16_t hue, uint16_t font, const char* language) {
    // A null language is turned into an empty code here, before it becomes a string_view.
    ShowUnicodeSystemLine(text, hue, font, language != nullptr ? language : "");
}

// The object keeps the text among its own, so that later texts can trim and replace it. Chat writes
// the journal line, with the speaker it knows.
Gump* ShowUnicodeText(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
                      const char* language, Gump* window) {
    UnicodeBarkGump* bark =
        UnicodeBarkGump::Create(object, text, hue, font, language, window, JournalLine::NotWritten);
    if (bark != nullptr && object != nullptr) {
        // Appended at the end, so the object's list runs from the oldest text to the newest.
        object->overheadTexts.push_back(Weak<Gump>(bark));
    }
    return bark;
}

Gump* OpenWindowOf(const DynamicObject* object) {
    return FindOpenPaperdollOrContainer(object);
}

} // namespace

void InstallOverheadTextHooks() {
    // These are plain assignments, so a second run leaves the same hooks in place.
    SystemLines& lines = TheSystemLines();
    lines.showSystemLine = ShowSystemLine;
    lines.showUnicodeSystemLine = ShowUnicodeLine;
    SpeechWindows& chat = TheSpeechWindows();
    chat.showUnicodeText = ShowUnicodeText;
    chat.openWindowOf = OpenWindowOf;
    OverheadTextRequests& texts = TheOverheadTextRequests();
    texts.createOverheadText = CreateText;
    texts.overheadTextValue = TextValue;
    texts.deleteOverheadText = DeleteText;
    texts.readOverheadText = ReadText;
    texts.setOverheadTextTiming = SetTextTiming;
    texts.restackOverheadTexts = RestackTexts;
    TheOverheadTextRules().isBarkOwnerSelectable = IsOwnerSelectable;
}
