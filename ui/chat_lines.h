#pragma once

class TextListPanel;

// The lines of chat that the window list and the windows beside chat reach: the speech entry line
// and the lines of a chat text. Chat fills these at start-up; an empty hook does nothing, which is
// what the window list's own tests see.
struct ChatLines {
    // Redraws the speech entry line (its caret shows or hides with the keyboard focus).
    void (*redrawSpeechEntry)() = nullptr;
    // Offers the line under the pointer of a chat text for translation, when translating on click.
    void (*offerLineForTranslation)(TextListPanel* lines) = nullptr;
};
ChatLines& TheChatLines();
