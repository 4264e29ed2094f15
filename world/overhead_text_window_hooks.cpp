#include "world/overhead_text_window_hooks.h"

#include "core/hook_tables.h"

OverheadTextWindowHooks& TheOverheadTextWindowHooks() {
    return HookTable<OverheadTextWindowHooks>();
}

Weak<Gump> CreateOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                              uint32_t value, bool keep, JournalLine journal) {
    auto hook = TheOverheadTextWindowHooks().createOverheadText;
    return hook != nullptr ? hook(object, text, hue, font, value, keep, journal) : Weak<Gump>();
}

uint32_t OverheadTextValue(const Gump* text) {
    auto hook = TheOverheadTextWindowHooks().overheadTextValue;
    return hook != nullptr ? hook(text) : 0;
}

void DeleteOverheadText(Gump* text) {
    if (auto hook = TheOverheadTextWindowHooks().deleteOverheadText) {
        hook(text);
    }
}

bool ReadOverheadText(const Gump* text, OverheadTextContent& content) {
    auto hook = TheOverheadTextWindowHooks().readOverheadText;
    return hook != nullptr && text != nullptr && hook(text, content);
}

void SetOverheadTextTiming(Gump* text, uint32_t createdTick, uint32_t lifetime) {
    if (auto hook = TheOverheadTextWindowHooks().setOverheadTextTiming) {
        hook(text, createdTick, lifetime);
    }
}

void RestackOverheadTexts(StaticObject* object) {
    if (auto hook = TheOverheadTextWindowHooks().restackOverheadTexts) {
        hook(object);
    }
}
