/*
 * Holds the speech settings as a context object; Reset assigns a freshly built one, so the
 * constructor's defaults apply again.
 */
#include "settings/speech_settings.h"

#include "core/hook_tables.h"
#include "settings/character_hues.h"

SpeechSettings::SpeechSettings()
    : SpeechHue(DefaultSpeechHue), EmoteHue(DefaultEmoteHue), CharacterHues(DefaultCharacterHues()) {}

void SpeechSettings::Reset() {
    *this = SpeechSettings();
}

SpeechSettings& TheSpeechSettings() {
    return ContextObject<SpeechSettings>();
}
