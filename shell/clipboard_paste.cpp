/*
 * Turns clipboard text into typed characters. PasteClipboard picks a limit from the gump that has
 * the keyboard focus, then DeliverPastedText filters the text and passes what is left, one UTF-16
 * unit at a time, to HandleKeyChar. The limit is chosen once, before the first unit goes out.
 */
#include "shell/clipboard_paste.h"

#include "platform/display.h"
#include "shell/game_globals.h"
#include "shell/main_window.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"

namespace {

constexpr size_t OneLineEntryLimit = 80;
constexpr size_t MultiLineWindowLimit = 1000;
constexpr size_t SpeechLineLimit = 240;

// Tab (9) and Escape (27) fall in this range, so pasted text can't set off the special handling
// HandleKeyChar gives those two codes.
bool IsControlCharacter(char16_t unit) {
    return unit < 0x20 || unit == 0x7F;
}

void DeliverToKeyPath(int code) {
    HandleKeyChar(code);
}

} // namespace

PasteLimit PasteLimitFor(const Gump* keyboardFocus) {
    if (keyboardFocus == nullptr) {
        return {SpeechLineLimit, true};
    }
    if (keyboardFocus->Is(InputControl::kKind) || keyboardFocus->Is(UnicodeInputControl::kKind)) {
        return {OneLineEntryLimit, true};
    }
    return {MultiLineWindowLimit, false};
}

void DeliverPastedText(std::u16string_view text, PasteLimit limit, void (*deliver)(int code)) {
    size_t delivered = 0;
    // The limit counts delivered units, not those read: skipped control characters and the second
    // half of a CR LF cost nothing.
    for (size_t i = 0; i < text.size() && delivered < limit.maxCharacters; ++i) {
        char16_t unit = text[i];
        if (unit == u'\n') {
            // A line feed after a carriage return belongs to the same line end; alone it is one.
            if (i > 0 && text[i - 1] == u'\r') {
                continue;
            }
            unit = u'\r';
        }
        if (unit == u'\r') {
            // "a\r\nb" delivers only 'a' to a one-line target, and 'a', a carriage return and 'b'
            // to the others.
            if (limit.stopAtLineEnd) {
                return;
            }
        } else if (IsControlCharacter(unit)) {
            continue;
        }
        deliver(unit);
        ++delivered;
    }
}

void PasteClipboard() {
    if (TheMainWindowState().handle == nullptr) {
        return;
    }
    const auto text = TheMainWindowState().handle->ClipboardText();
    if (!text) {
        return;
    }
    DeliverPastedText(*text, PasteLimitFor(KeyboardFocusGump()), DeliverToKeyPath);
}
