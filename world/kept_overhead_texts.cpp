/*
 * Carries overhead texts across the deletion and remaking of an object, matched by serial. Before
 * deletion the texts are copied into a list in the world model; when the object is made again they
 * are taken out and shown, and an ageing pass drops those left unclaimed.
 */
#include "world/kept_overhead_texts.h"

#include "core/call_hook.h"
#include "world/dynamic_object.h"
#include "world/overhead_text_requests.h"
#include "world/world_model.h"
#include "world/world_update_services.h"

#include <algorithm>
#include <string>

namespace {

Gump* ShowAgain(DynamicObject* object, const OverheadTextContent& content) {
    if (content.unicode) {
        return CallHook(&OverheadTextRequests::showUnicodeOverheadText, object, content.unicodeText.c_str(),
                        content.hue, content.font, content.language.data(), WorldTextKind::ShownAgain);
    }
    // 8-bit texts are Latin-1: each byte is its own code point.
    std::u16string text;
    for (const char byte : content.text) {
        // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    return object->AddOverheadText(text.c_str(), content.hue, content.font, 0, false,
                                   JournalLine::NotWritten);
}

} // namespace

void KeepOverheadTexts(DynamicObject* object) {
    if (object == nullptr) {
        return;
    }
    std::vector<KeptOverheadText>& kept = TheWorldModel().keptOverheadTexts;
    for (const Weak<Gump>& text : object->overheadTexts) {
        KeptOverheadText record;
        // A text whose content cannot be read is left out, so the list holds records that can be
        // shown.
        if (ReadOverheadText(text.Get(), record.content)) {
            record.serial = object->Serial();
            kept.push_back(std::move(record));
        }
    }
}

void RestoreKeptOverheadTexts(DynamicObject* object) {
    if (object == nullptr) {
        return;
    }
    WorldModel& model = TheWorldModel();
    std::vector<KeptOverheadText> mine;
    std::vector<KeptOverheadText> others;
    for (KeptOverheadText& record : model.keptOverheadTexts) {
        (record.serial == object->Serial() ? mine : others).push_back(std::move(record));
    }
    // The list is replaced before anything is shown, so the object's records are forgotten even
    // when showing one yields no window.
    model.keptOverheadTexts = std::move(others);
    for (const KeptOverheadText& record : mine) {
        if (Gump* window = ShowAgain(object, record.content)) {
            // Puts back the old creation tick and lifetime, so the text goes on with its former
            // timing instead of starting afresh.
            CallHook(&OverheadTextRequests::setOverheadTextTiming, window, record.content.createdTick,
                     record.content.lifetime);
        }
    }
}

void AgeKeptOverheadTexts() {
    std::vector<KeptOverheadText>& kept = TheWorldModel().keptOverheadTexts;
    for (KeptOverheadText& record : kept) {
        ++record.age;
    }
    // Ages rise before this test, so a record kept at age 0 survives four calls and goes on the
    // fifth, when 5 exceeds 4.
    std::erase_if(kept, [](const KeptOverheadText& record) { return record.age > KeptOverheadText::MaxAge; });
}
