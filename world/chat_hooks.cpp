#include "world/chat_hooks.h"

#include "core/hook_tables.h"

WorldChatHooks& TheWorldChatHooks() {
    return HookTable<WorldChatHooks>();
}

Gump* ShowUnicodeOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                              const char* language, WorldTextKind kind) {
    auto hook = TheWorldChatHooks().showUnicodeOverheadText;
    return hook != nullptr ? hook(object, text, hue, font, language, kind) : nullptr;
}
