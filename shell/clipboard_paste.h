#pragma once

#include <cstddef>
#include <string_view>

class Gump;

// How much pasted text the receiver of typed keys takes.
struct PasteLimit {
    size_t maxCharacters = 0;
    bool stopAtLineEnd = true; // one-line targets end at the first carriage return
};

PasteLimit PasteLimitFor(const Gump* keyboardFocus);

// Hands the pasted text to the key path one character at a time, within the limit; only printable
// characters, and carriage returns where the target takes several lines (a CR LF pair counts once).
void DeliverPastedText(std::u16string_view text, PasteLimit limit, void (*deliver)(int code));

// Pastes the clipboard into the keyboard path.
void PasteClipboard();
