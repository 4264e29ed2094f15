#pragma once

#include "settings/option_rows.h"

// What changes in the option store's own floor when an option changes, beside its own variable: the
// actions the option rows name. The floors above follow the options whose effect they own through
// OnOptionChanged (settings/option_changed.h).

// When the program sets an option, before the new value is stored.
void DisablePopupHelp(const OptionChange& change);
void SetPopupHelpSticky(const OptionChange& change);
void SetPopupHelpPersistent(const OptionChange& change);
void SetPopupHelpDelay(const OptionChange& change);

// When a preferences file has set an option and its value is stored.
void ReadPopupHelpSticky(const char* text);
void ReadPopupHelpPersistent(const char* text);
void ReadPopupHelpKey(const char* text);
void ReadGdiFullScreen(const char* text);
void ReadPageFlip(const char* text);
void ReadPopupHelpDelay(const char* text);
void ReadPartyMessageColor(const char* text);

// The session's speech, emote and party hues, which the options window sets like colour options.
extern const OptionAccessor SpeechHueAccessor;
extern const OptionAccessor EmoteHueAccessor;
extern const OptionAccessor PartyMessageHueAccessor;
