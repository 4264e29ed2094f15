#pragma once

#include <cstdint>

class Gump;
class StaticObject;

// What a world text above an object is: an object's name, which the journal writes as seen, or a text
// shown again after its object came back, which was journalled when it was first shown.
enum class WorldTextKind : uint8_t { ObjectName, ShownAgain };

// What the world model asks of chat and speech: UTF-16 texts above objects. Chat
// fills these at start-up; an empty hook shows nothing, which is what the world model's own tests
// see.
struct WorldChatHooks {
    // A UTF-16 text above the object, owned by it; kind says whether it is an object's name or a text
    // shown again. Gives the new text window, or null.
    Gump* (*showUnicodeOverheadText)(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                                     const char* language, WorldTextKind kind) = nullptr; // empty: none
};
WorldChatHooks& TheWorldChatHooks();
