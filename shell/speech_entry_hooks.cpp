/*
 * Shows the speech being typed in an overlay window, reached through a hook that the speech code
 * calls. A weak reference in the context's state remembers the overlay, so later calls update it
 * and a closed one is replaced.
 */
#include "shell/speech_entry_hooks.h"

#include "chat/speech_windows.h"
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "ui/gump_list.h"
#include "windows/view_overlays/speech_line_gump.h"

#include <string>

namespace {

// The one overlay of the line, made at the first showing and reused while it is open.
struct SpeechOverlayState {
    Weak<Gump> overlay;
};

Weak<Gump>& Overlay() {
    return ContextObject<SpeechOverlayState>().overlay;
}

void ShowLine(std::u16string_view text, uint16_t hue, uint16_t font, bool unicode) {
    std::string narrow;
    if (!unicode) {
        for (const char16_t unit : text) {
            // Keeps only the low byte of each unit: 0x0141 becomes 0x41, "A".
            narrow.push_back(static_cast<char>(unit));
        }
    }
    // The cast gives null when the overlay is gone, and a new one is then made below.
    if (auto* line = gump_cast<SpeechLineGump>(Overlay().Get())) {
        if (unicode) {
            line->SetUnicodeText(text, hue);
        } else {
            line->SetText(narrow, hue, font);
        }
        return;
    }
    // The font matters only for narrow text; the Unicode constructor takes none.
    Gump* line = unicode ? new SpeechLineGump(text, hue) : new SpeechLineGump(narrow, hue, font);
    Overlay() = Weak<Gump>(line);
}

} // namespace

void InstallSpeechEntryHooks() {
    TheSpeechWindows().showLine = ShowLine;
}
