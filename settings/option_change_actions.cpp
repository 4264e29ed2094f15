#include "settings/option_change_actions.h"

#include "core/ascii_case.h"
#include "core/call_hook.h"
#include "core/random_number.h"
#include "settings/character_hues.h"
#include "settings/option_hooks.h"
#include "settings/popup_help_settings.h"
#include "settings/preferences.h"
#include "settings/session_facts.h"

#include <cstdio>

namespace {

OptionValues& Values() {
    return TheOptionValues();
}

void ResizeView(const char* text, bool relayout) {
    int width = 0;
    int height = 0;
    std::sscanf(text, "%dx%d", &width, &height);
    CallHook(&OptionHooks::setViewSize, width, height);
    if (relayout) {
        CallHook(&OptionHooks::layoutGameAreaEdges);
        CallHook(&OptionHooks::createGumpDrawingContext);
        CallHook(&OptionHooks::updatePlayerWalkDrawZ);
    }
}

int32_t RandomHue() {
    return RandomBelow(1000) + 1;
}

} // namespace

void SetFullScreen(const OptionChange& change) {
    CallHook(&OptionHooks::setFullScreen, change.flag);
}
void DisablePopupHelp(const OptionChange&) {
    ThePopupHelpSettings().enabled = false;
}
void SetPopupHelpSticky(const OptionChange& change) {
    ThePopupHelpSettings().sticky = change.flag;
}
void SetPopupHelpPersistent(const OptionChange& change) {
    ThePopupHelpSettings().persistent = change.flag;
}
void SetSoundEnabled(const OptionChange& change) {
    CallHook(&OptionHooks::setSoundEnabled, change.flag);
}
void SetMusicEnabled(const OptionChange& change) {
    CallHook(&OptionHooks::setMusicEnabled, change.flag);
}
void SetObjectHelpTextColour(const OptionChange& change) {
    CallHook(&OptionHooks::setObjectHelpTextColour, change.number);
}
void SetTransparencyCircleRadius(const OptionChange& change) {
    CallHook(&OptionHooks::setTransparencyCircleRadius, change.number);
}
void SetPopupHelpDelay(const OptionChange& change) {
    ThePopupHelpSettings().delay = change.number;
}
void SetSoundVolume(const OptionChange& change) {
    CallHook(&OptionHooks::setSoundVolume, change.number);
}
void SetObjectHelpFont(const OptionChange& change) {
    CallHook(&OptionHooks::setObjectHelpFont, change.number);
}
void SetTooltipFont(const OptionChange& change) {
    CallHook(&OptionHooks::setTooltipFont, change.number);
}
void ApplyGamePlayWindowSize(const OptionChange& change) {
    ResizeView(change.text, true);
}

void ApplyHouseCacheSizeLimit() {
    CallHook(&OptionHooks::applyHouseCacheSizeLimit);
}

void EnableTranslation(const char*) {
    CallHook(&OptionHooks::enableTranslation);
}
void ReadPopupHelpSticky(const char*) {
    ThePopupHelpSettings().sticky = Values().popupHelpSticky;
}
void ReadPopupHelpPersistent(const char*) {
    ThePopupHelpSettings().persistent = Values().popupHelpPersistant;
}
void ReadPopupHelpKey(const char*) {
    ThePopupHelpSettings().enabled = false;
    ThePopupHelpSettings().keyGiven = true;
}
void ReadColorOutOfRange(const char*) {
    CallHook(&OptionHooks::setColorOutOfRange, Values().colorOutOfRange);
}
void ReadGdiFullScreen(const char*) {
    ThePreferenceState().gdiFullScreenGiven = true;
}
// "PageFlip=gdi" asks for the GDI full screen, unless GDIFullScreen itself was given.
void ReadPageFlip(const char* text) {
    if (!ThePreferenceState().gdiFullScreenGiven) {
        Values().gdiFullScreen = EqualsNoCase(text, "gdi");
    }
}
void ReadObjectHelpTextColour(const char*) {
    CallHook(&OptionHooks::setObjectHelpTextColour, Values().popupHelpTextColor);
}
void ReadTransparencyCircleRadius(const char*) {
    CallHook(&OptionHooks::setTransparencyCircleRadius, Values().circleTransRadius);
}
void ReadHouseCacheSize(const char*) {
    CallHook(&OptionHooks::applyHouseCacheSizeLimit);
}
void ReadPopupHelpDelay(const char*) {
    ThePopupHelpSettings().delay = Values().popupHelpPreDelay;
}
void ReadTooltipFont(const char*) {
    CallHook(&OptionHooks::setTooltipFont, Values().toolTipFont);
}
void ReadObjectHelpFont(const char*) {
    CallHook(&OptionHooks::setObjectHelpFont, Values().popupHelpTextFont);
}
void ReadPartyMessageColor(const char*) {
    TheSpeechSettings().PartyMessageHue = static_cast<uint16_t>(Values().partyMessageColor);
}
void ReadGamePlayWindowSize(const char* text) {
    ResizeView(text, false);
}

const OptionAccessor SpeechHueAccessor{
    [] { return static_cast<int32_t>(TheSpeechSettings().SpeechHue); },
    [](int32_t value) {
        TheSpeechSettings().SpeechHue = static_cast<uint16_t>(value);
        // A slot from outside the table has no entry to keep it; the current hue still changes.
        if (IsHueTableSlot(SessionCharacterSlot())) {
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

const OptionAccessor PartyMessageHueAccessor{
    [] { return Values().partyMessageColor; },
    [](int32_t value) {
        Values().partyMessageColor = value;
        TheSpeechSettings().PartyMessageHue = static_cast<uint16_t>(value);
    },
    [] { return OptionRowOf(Values().partyMessageColor).defaultValue; },
};
