#pragma once

#include <cstdint>
#include <string_view>

class DynamicObject;
class Gump;
class StaticObject;

// What chat asks of the game windows above it: the texts that show speech and system lines, and the
// open window of an object. The windows fill this at start-up; an empty hook shows nothing.
struct ChatWindowHooks {
    void (*showSystemLine)(const char* text, uint16_t hue, uint16_t font) = nullptr;
    void (*showUnicodeSystemLine)(std::u16string_view text, uint16_t hue, uint16_t font,
                                  const char* language) = nullptr;
    // A UTF-16 text above the object, or on the window when one is given; null when none was made.
    // Its journal line is the caller's to write.
    Gump* (*showUnicodeText)(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
                             const char* language, Gump* window) = nullptr;
    // The object's open paperdoll or container window, or null.
    Gump* (*openWindowOf)(const DynamicObject* object) = nullptr;
};
ChatWindowHooks& TheChatWindowHooks();
