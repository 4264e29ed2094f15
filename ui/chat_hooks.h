#pragma once

class TextListPanel;

// What the window list and the windows beside chat ask of chat. Chat fills it at start-up; an empty
// hook does nothing, which is what the window list's own tests see.
struct UiChatHooks {
    // Redraws the speech entry line (its caret shows or hides with the keyboard focus).
    void (*redrawSpeechEntry)() = nullptr;
    // Offers the line under the pointer of a chat text for translation, when translating on click.
    void (*offerLineForTranslation)(TextListPanel* lines) = nullptr;
};
UiChatHooks& TheUiChatHooks();
