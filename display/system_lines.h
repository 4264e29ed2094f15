#pragma once

#include <cstdint>
#include <string_view>

// The lines of text without speaker at the bottom of the game area. A line goes in through chat,
// which writes it to the journal and filters it, and chat hands it to the text window the game
// windows make. Chat and the game windows fill these at start-up; an empty hook does nothing.
struct SystemLines {
    // A line from anywhere below chat.
    void (*showSystemMessage)(int hue, int font, const char* text) = nullptr;
    // The same as showSystemMessage for a UTF-16 text.
    void (*showWideSystemMessage)(int hue, int font, const char16_t* text) = nullptr;
    // The text window of a line chat passed on.
    void (*showSystemLine)(const char* text, uint16_t hue, uint16_t font) = nullptr;
    void (*showUnicodeSystemLine)(std::u16string_view text, uint16_t hue, uint16_t font,
                                  const char* language) = nullptr;
};
SystemLines& TheSystemLines();

// A line of text without speaker at the bottom of the game area, added to the journal.
void ShowSystemMessage(int hue, int font, const char* text);
