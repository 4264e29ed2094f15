#include "world/chat_hooks.h"

WorldChatHooks& TheWorldChatHooks() {
    static WorldChatHooks hooks;
    return hooks;
}

Gump* ShowUnicodeOverheadText(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                              const char* language, int32_t speakerKind) {
    auto hook = TheWorldChatHooks().showUnicodeOverheadText;
    return hook != nullptr ? hook(object, text, hue, font, language, speakerKind) : nullptr;
}
