#pragma once

#include "core/live_objects.h"
#include "world/overhead_text_journal.h"

#include <array>
#include <cstdint>
#include <string>

class Gump;
class StaticObject;

// What an overhead text window shows, read back so that the text can be shown again later.
struct OverheadTextContent {
    bool unicode = false;
    std::string text;
    std::u16string unicodeText;
    std::array<char, 4> language{};
    uint16_t hue = 0;
    uint16_t font = 0;
    // The window's creation tick and its lifetime in milliseconds.
    uint32_t createdTick = 0;
    uint32_t lifetime = 0;
};

// What a world text above an object is: an object's name, which the journal writes as seen, or a text
// shown again after its object came back, which was journalled when it was first shown.
enum class WorldTextKind : uint8_t { ObjectName, ShownAgain };

// What the world model asks of the texts over its objects' heads: the windows that show them, and
// chat's way of showing a UTF-16 text. The game windows and chat fill these at start-up; an empty
// hook does nothing (or answers the value named beside it), which is what the world model's own
// tests see.
struct OverheadTextRequests {
    // The overhead text windows of world objects. value is what the text answers for its object
    // serial; texts with value 0 are the object's to remove.
    Weak<Gump> (*createOverheadText)(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                                     uint32_t value, bool keep, JournalLine journal) = nullptr; // empty: none
    uint32_t (*overheadTextValue)(const Gump* text) = nullptr;                                  // empty: 0
    void (*deleteOverheadText)(Gump* text) = nullptr;
    bool (*readOverheadText)(const Gump* text, OverheadTextContent& content) = nullptr; // empty: false
    // Gives a text window the creation tick and lifetime of the text it shows again.
    void (*setOverheadTextTiming)(Gump* text, uint32_t createdTick, uint32_t lifetime) = nullptr;
    // The object's overhead texts move with it and stack again above it.
    void (*restackOverheadTexts)(StaticObject* object) = nullptr;

    // A UTF-16 text above the object, owned by it, shown by chat; kind says whether it is an object's
    // name or a text shown again. Gives the new text window, or null.
    Gump* (*showUnicodeOverheadText)(StaticObject* object, const char16_t* text, uint16_t hue, uint16_t font,
                                     const char* language, WorldTextKind kind) = nullptr; // empty: none
};
OverheadTextRequests& TheOverheadTextRequests();

// Reads what a text window shows; false when it cannot tell.
bool ReadOverheadText(const Gump* text, OverheadTextContent& content);
