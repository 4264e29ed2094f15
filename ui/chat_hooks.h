#pragma once

// What the window list asks of chat. Chat fills it at start-up; an empty hook does nothing, which is
// what the window list's own tests see.
struct UiChatHooks {
    void (*redrawSpeechEntry)() = nullptr;
};
UiChatHooks& TheUiChatHooks();

// Redraws the speech entry line (its caret shows or hides with the keyboard focus).
void RedrawSpeechEntry();
