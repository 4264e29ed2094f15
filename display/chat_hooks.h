#pragma once

// The system messages of the journal. Chat fills this at start-up; an empty hook does nothing.
struct DisplayChatHooks {
    void (*showSystemMessage)(int hue, int font, const char* text) = nullptr;
    // The same as ShowSystemMessage for a UTF-16 text.
    void (*showWideSystemMessage)(int hue, int font, const char16_t* text) = nullptr;
};
DisplayChatHooks& TheDisplayChatHooks();

// A line of text without speaker at the bottom of the game area, added to the journal.
void ShowSystemMessage(int hue, int font, const char* text);
