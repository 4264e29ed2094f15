#include "world/overhead_text_window_hooks.h"

#include "core/hook_tables.h"

OverheadTextWindowHooks& TheOverheadTextWindowHooks() {
    return HookTable<OverheadTextWindowHooks>();
}

uint32_t OverheadTextValue(const Gump* text) {
    auto hook = TheOverheadTextWindowHooks().overheadTextValue;
    return hook != nullptr ? hook(text) : 0;
}

bool ReadOverheadText(const Gump* text, OverheadTextContent& content) {
    auto hook = TheOverheadTextWindowHooks().readOverheadText;
    return hook != nullptr && text != nullptr && hook(text, content);
}

void RestackOverheadTexts(StaticObject* object) {
    if (auto hook = TheOverheadTextWindowHooks().restackOverheadTexts) {
        hook(object);
    }
}
