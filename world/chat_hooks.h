#pragma once

#include <cstdint>

class Gump;
class StaticObject;

// What the world model asks of chat and speech: UTF-16 texts above objects. Chat
// fills these at start-up; an empty hook shows nothing, which is what the world model's own tests
// see.
struct WorldChatHooks {
    // A UTF-16 text above the object, owned by it; speakerKind is what the journal writes for it (2
    // speech, 3 label). Gives the new text window, or null.
    Gump* (*showUnicodeOverheadText)(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                                     const char* language, int32_t speakerKind) = nullptr; // empty: none
};
WorldChatHooks& TheWorldChatHooks();
