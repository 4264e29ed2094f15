#pragma once

#include "settings/option_rows.h"

// What changes when an option changes, beside its own variable: the actions the option rows name.
// Actions of the upper floors go through OptionHooks.

// When the program sets an option, before the new value is stored.
void SetFullScreen(const OptionChange& change);
void DisablePopupHelp(const OptionChange& change);
void SetPopupHelpSticky(const OptionChange& change);
void SetPopupHelpPersistent(const OptionChange& change);
void SetSoundEnabled(const OptionChange& change);
void SetMusicEnabled(const OptionChange& change);
void SetObjectHelpTextColour(const OptionChange& change);
void SetTransparencyCircleRadius(const OptionChange& change);
void SetPopupHelpDelay(const OptionChange& change);
void SetSoundVolume(const OptionChange& change);
void SetObjectHelpFont(const OptionChange& change);
void SetTooltipFont(const OptionChange& change);
void ApplyGamePlayWindowSize(const OptionChange& change);

// When the program has set an option and its value is stored.
void ApplyHouseCacheSizeLimit();

// When a preferences file has set an option and its value is stored.
void EnableTranslation(const char* text);
void ReadPopupHelpSticky(const char* text);
void ReadPopupHelpPersistent(const char* text);
void ReadPopupHelpKey(const char* text);
void ReadColorOutOfRange(const char* text);
void ReadGdiFullScreen(const char* text);
void ReadPageFlip(const char* text);
void ReadObjectHelpTextColour(const char* text);
void ReadTransparencyCircleRadius(const char* text);
void ReadHouseCacheSize(const char* text);
void ReadPopupHelpDelay(const char* text);
void ReadTooltipFont(const char* text);
void ReadObjectHelpFont(const char* text);
void ReadPartyMessageColor(const char* text);
void ReadGamePlayWindowSize(const char* text);

// The session's speech, emote and party hues, which the options window sets like colour options.
extern const OptionAccessor SpeechHueAccessor;
extern const OptionAccessor EmoteHueAccessor;
extern const OptionAccessor PartyMessageHueAccessor;
