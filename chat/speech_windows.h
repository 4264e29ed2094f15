#pragma once

#include <cstdint>
#include <string_view>

class DynamicObject;
class Gump;
class StaticObject;

// The windows that show speech: the texts above objects, the overlay of the speech entry line, and
// the open window of an object. The game windows and the shell fill these at start-up; an empty hook
// shows nothing.
struct SpeechWindows {
    // A UTF-16 text above the object, or on the window when one is given; null when none was made.
    // Its journal line is the caller's to write.
    Gump* (*showUnicodeText)(StaticObject* object, std::u16string_view text, uint16_t hue, uint16_t font,
                             const char* language, Gump* window) = nullptr;
    // The object's open paperdoll or container window, or null.
    Gump* (*openWindowOf)(const DynamicObject* object) = nullptr;
    // The overlay that shows the speech entry line.
    void (*showLine)(std::u16string_view text, uint16_t hue, uint16_t font, bool unicode) = nullptr;
};
SpeechWindows& TheSpeechWindows();
