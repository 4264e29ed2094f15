/*
 * Carries option values on into the state kept beside the option store: popup help, preference
 * flags, and speech hues with their table per character. The Set functions run before the new
 * value is stored and so take it from the change they are handed. The Read functions run after
 * storing and take the value from the option values or note that a key was given. The accessors
 * let a row without a variable of its own be read and set like any other.
 */
#include "settings/option_change_actions.h"

#include "core/ascii_case.h"
#include "core/random_number.h"
#include "settings/character_hues.h"
#include "settings/popup_help_settings.h"
#include "settings/preferences.h"
#include "settings/session_facts.h"

namespace {

OptionValues& Values() {
    return TheOptionValues();
}

// Adding 1 moves a draw of 0 to 999 to the range 1 to 1000, so hue 0 does not come up.
int32_t RandomHue() {
    return RandomBelow(1000) + 1;
}

} // namespace

void DisablePopupHelp(const OptionChange&) {
    ThePopupHelpSettings().enabled = false;
}
void SetPopupHelpSticky(const OptionChange& change) {
    ThePopupHelpSettings().sticky = change.flag;
}
void SetPopupHelpPersistent(const OptionChange& change) {
    ThePopupHelpSettings().persistent = change.flag;
}
void SetPopupHelpDelay(const OptionChange& change) {
    ThePopupHelpSettings().delay = change.number;
}

void ReadPopupHelpSticky(const char*) {
    ThePopupHelpSettings().sticky = Values().popupHelpSticky;
}
void ReadPopupHelpPersistent(const char*) {
    ThePopupHelpSettings().persistent = Values().popupHelpPersistant;
}
// The key's text is not looked at: its presence in the file turns the help off, and keyGiven keeps
// that it was there.
void ReadPopupHelpKey(const char*) {
    ThePopupHelpSettings().enabled = false;
    ThePopupHelpSettings().keyGiven = true;
}
void ReadGdiFullScreen(const char*) {
    ThePreferenceState().gdiFullScreenGiven = true;
}
// "PageFlip=gdi" asks for the GDI full screen, unless GDIFullScreen itself was given.
void ReadPageFlip(const char* text) {
    // A GDIFullScreen line read earlier is left alone. With no such line before, any text other
    // than "gdi" sets the flag to false.
    if (!ThePreferenceState().gdiFullScreenGiven) {
        Values().gdiFullScreen = EqualsNoCase(text, "gdi");
    }
}
void ReadPopupHelpDelay(const char*) {
    ThePopupHelpSettings().delay = Values().popupHelpPreDelay;
}
void ReadPartyMessageColor(const char*) {
    TheSpeechSettings().PartyMessageHue = static_cast<uint16_t>(Values().partyMessageColor);
}

const OptionAccessor SpeechHueAccessor{
    [] { return static_cast<int32_t>(TheSpeechSettings().SpeechHue); },
    [](int32_t value) {
        TheSpeechSettings().SpeechHue = static_cast<uint16_t>(value);
        // A slot from outside the table has no entry to keep it; the current hue still changes.
        if (IsHueTableSlot(SessionCharacterSlot())) {
            // The slot is cast after the check, since a negative one would turn into a huge index.
            // The table takes the narrowed hue, so both hold the same 16 bits.
            TheSpeechSettings().CharacterHues.speech[static_cast<size_t>(SessionCharacterSlot())] =
                TheSpeechSettings().SpeechHue;
        }
    },
    RandomHue,
};

const OptionAccessor EmoteHueAccessor{
    [] { return static_cast<int32_t>(TheSpeechSettings().EmoteHue); },
    [](int32_t value) {
        TheSpeechSettings().EmoteHue = static_cast<uint16_t>(value);
        if (IsHueTableSlot(SessionCharacterSlot())) {
            TheSpeechSettings().CharacterHues.emote[static_cast<size_t>(SessionCharacterSlot())] =
                TheSpeechSettings().EmoteHue;
        }
    },
    RandomHue,
};

// Here the option variable is what get reads, and the 16-bit session hue is a copy, so the setter
// has to write both.
const OptionAccessor PartyMessageHueAccessor{
    [] { return Values().partyMessageColor; },
    [](int32_t value) {
        Values().partyMessageColor = value;
        TheSpeechSettings().PartyMessageHue = static_cast<uint16_t>(value);
    },
    [] { return OptionRowOf(Values().partyMessageColor).defaultValue; },
};
