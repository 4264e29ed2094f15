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

// An object says something over its head, or moves with what it said: the windows of its overhead
// texts. The game windows fill these at start-up; an empty hook does nothing (or answers the value
// named beside it).
struct OverheadTextWindowHooks {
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
};
OverheadTextWindowHooks& TheOverheadTextWindowHooks();

// Reads what a text window shows; false when it cannot tell.
bool ReadOverheadText(const Gump* text, OverheadTextContent& content);
