#include "settings/options.h"
#include "core/random_number.h"
#include "settings/session_state.h"

#include "audio/audio_services.h"
#include "audio/audio_settings.h"
#include "core/ascii_case.h"
#include "display/display_backend.h"
#include "house/house_designer_services.h"
#include "settings/option_tables.h"
#include "settings/option_values.h"
#include "settings/popup_help_settings.h"
#include "ui/gump_manager.h"
#include "view/game_screen_services.h"
#include "view/transparency_circle.h"
#include "windows/game_window_settings.h"
#include "world/player_services.h"

#include <cstdio>
#include <string>

bool DeferredOptionChanged = false;

namespace {

constexpr char16_t SpeechHueName[] = u"%SpeechHue";
constexpr char16_t EmoteHueName[] = u"%EmoteHue";
constexpr char16_t PartyMessageColorName[] = u"%PartyMessageColor";

bool IsExactly(const char16_t* query, const char16_t* name) {
    return query != nullptr && std::u16string_view(query) == std::u16string_view(name);
}

// Keeps the low byte of every unit, as the program's 8-bit texts do, cut to what the buffer holds.
std::string NarrowToBuffer(const char16_t* value, size_t capacity) {
    std::string narrowed;
    for (; value != nullptr && *value != 0 && narrowed.size() + 1 < capacity; ++value) {
        narrowed.push_back(static_cast<char>(*value & 0xFF));
    }
    return narrowed;
}

void StoreText(std::array<char, 512>& buffer, const std::string& text) {
    std::snprintf(buffer.data(), buffer.size(), "%s", text.c_str());
}

// "At Icon" 0, "Always Up" 1, "Follow Mouse" 2, "Single Click" 3, by their first characters.
int ItemPropsModeOf(const char* text) {
    static constexpr const char* Modes[] = {"At Icon", "Always Up", "Follow Mouse", "Single Click"};
    for (int mode = 0; mode < 4; ++mode) {
        if (StartsWithNoCase(text, Modes[mode])) {
            return mode;
        }
    }
    return -1;
}

} // namespace

void ApplyItemPropsModeText(const char* text) {
    const int mode = ItemPropsModeOf(text);
    if (mode >= 0) {
        ItemProps::SetMode(mode, false);
    }
}

bool IsBoolOption(const char16_t* name) {
    return FindBoolOption(name) != nullptr || FindDeferredOption(name) != nullptr;
}

bool GetBoolOption(const char16_t* name) {
    if (const BoolOption* row = FindBoolOption(name)) {
        return *row->value;
    }
    if (const DeferredBoolOption* row = FindDeferredOption(name)) {
        return EffectiveValue(*row);
    }
    return false;
}

bool GetBoolOptionDefault(const char16_t* name) {
    if (const BoolOption* row = FindBoolOption(name)) {
        return row->defaultValue != 0;
    }
    if (const DeferredBoolOption* row = FindDeferredOption(name)) {
        return row->defaultValue != 0;
    }
    return false;
}

void SetBoolOption(const char16_t* name, bool value) {
    if (QueryNamesRow(name, "FullScreen")) {
        SetFullScreen(value);
    }
    if (QueryNamesRow(name, "PopupHelpEnabled")) {
        ThePopupHelpSettings().enabled = false;
    }
    if (QueryNamesRow(name, "PopupHelpSticky")) {
        ThePopupHelpSettings().sticky = value;
    }
    if (QueryNamesRow(name, "PopupHelpPersistant")) {
        ThePopupHelpSettings().persistent = value;
    }
    if (QueryNamesRow(name, "Sound")) {
        SetSoundEnabled(value);
    }
    if (QueryNamesRow(name, "Music")) {
        SetMusicEnabled(value);
    }
    if (BoolOption* row = FindBoolOption(name)) {
        *row->value = value;
        return;
    }
    if (DeferredBoolOption* row = FindDeferredOption(name)) {
        if (value != EffectiveValue(*row)) {
            DeferredOptionChanged = true;
        }
        row->pendingSet = 1;
        row->pendingValue = value ? 1 : 0;
    }
}

bool IsColourOption(const char16_t* name) {
    return FindColourOption(name) != nullptr || IsExactly(name, SpeechHueName) ||
           IsExactly(name, EmoteHueName) || IsExactly(name, PartyMessageColorName);
}

int32_t GetColourOption(const char16_t* name) {
    if (const ColourOption* row = FindColourOption(name)) {
        return *row->value;
    }
    if (IsExactly(name, SpeechHueName)) {
        return TheSession().SpeechHue;
    }
    if (IsExactly(name, EmoteHueName)) {
        return TheSession().EmoteHue;
    }
    if (IsExactly(name, PartyMessageColorName)) {
        return TheOptionValues().partyMessageColor;
    }
    return 0;
}

int32_t GetColourOptionDefault(const char16_t* name) {
    if (const ColourOption* row = FindColourOption(name)) {
        return row->defaultValue;
    }
    if (IsExactly(name, SpeechHueName) || IsExactly(name, EmoteHueName)) {
        return RandomBelow(1000) + 1;
    }
    if (IsExactly(name, PartyMessageColorName)) {
        return 144;
    }
    return 0;
}

void SetColourOption(const char16_t* name, int32_t value) {
    if (QueryNamesRow(name, "PopupHelpTextColor")) {
        SetObjectHelpTextColour(value);
    }
    if (IsExactly(name, PartyMessageColorName)) {
        TheOptionValues().partyMessageColor = value;
        TheSession().PartyMessageHue = static_cast<uint16_t>(value);
    }
    if (ColourOption* row = FindColourOption(name)) {
        *row->value = value;
        return;
    }
    // A slot from outside the six would write past the hue table; the current hue still changes.
    const bool slotInRange =
        TheSession().CharacterSlot >= 0 && TheSession().CharacterSlot < CharacterSlotCount;
    if (IsExactly(name, SpeechHueName)) {
        TheSession().SpeechHue = static_cast<uint16_t>(value);
        if (slotInRange) {
            TheSession().CharacterHues.speech[TheSession().CharacterSlot] = TheSession().SpeechHue;
        }
    } else if (IsExactly(name, EmoteHueName)) {
        TheSession().EmoteHue = static_cast<uint16_t>(value);
        if (slotInRange) {
            TheSession().CharacterHues.emote[TheSession().CharacterSlot] = TheSession().EmoteHue;
        }
    }
}

int32_t GetIntOption(const char16_t* name) {
    const IntOption* row = FindIntOption(name);
    return row != nullptr ? *row->value : 0;
}

int32_t GetIntOptionDefault(const char16_t* name) {
    const IntOption* row = FindIntOption(name);
    return row != nullptr ? row->defaultValue : 0;
}

void SetIntOption(const char16_t* name, int32_t value) {
    if (QueryNamesRow(name, "CircleTransRadius")) {
        TransparencyCircle::SetRadius(value);
    }
    if (QueryNamesRow(name, "PopupHelpPreDelay")) {
        ThePopupHelpSettings().delay = value;
    }
    if (QueryNamesRow(name, "SoundVol")) {
        SetSoundVolume(value);
    }
    if (QueryNamesRow(name, "MusicVol")) {
        SetMusicVolume(value);
    }
    if (IntOption* row = FindIntOption(name)) {
        *row->value = value;
    }
    if (QueryNamesRow(name, "HouseCacheSize")) {
        HouseDesignCache::ApplySizeLimit();
    }
}

int32_t GetFontOption(const char16_t* name) {
    const FontOption* row = FindFontOption(name);
    return row != nullptr ? *row->value : 0;
}

int32_t GetFontOptionDefault(const char16_t* name) {
    const FontOption* row = FindFontOption(name);
    return row != nullptr ? row->defaultValue : 0;
}

void SetFontOption(const char16_t* name, int32_t value) {
    if (QueryNamesRow(name, "PopupHelpTextFont")) {
        SetObjectHelpFont(value);
    }
    if (QueryNamesRow(name, "ToolTipFont")) {
        SetTooltipFont(value);
    }
    if (FontOption* row = FindFontOption(name)) {
        *row->value = value;
    }
}

const char* GetTextOption(const char16_t* name) {
    const TextOption* row = FindTextOption(name);
    return row != nullptr ? row->value->data() : "";
}

const char* GetTextOptionDefault(const char16_t* name) {
    const TextOption* row = FindTextOption(name);
    return row != nullptr ? row->defaultValue : "";
}

void SetTextOption(const char16_t* name, const char16_t* value) {
    OptionValues& values = TheOptionValues();
    const std::string narrowed = NarrowToBuffer(value, values.fullScreenRes.size());
    if (QueryNamesRow(name, "GamePlayWindowSize")) {
        int width = 0;
        int height = 0;
        std::sscanf(narrowed.c_str(), "%dx%d", &width, &height);
        SetViewSize(width, height);
        LayoutGameAreaEdges();
        CreateGumpDrawingContext();
        UpdatePlayerWalkDrawZ();
    }
    bool fullScreenResChanged = false;
    if (QueryNamesRow(name, "FullScreenRes")) {
        fullScreenResChanged = !EqualsNoCase(narrowed, values.fullScreenRes.data());
    }
    if (QueryNamesRow(name, "ItemPropsMode")) {
        ApplyItemPropsModeText(narrowed.c_str());
    }
    if (TextOption* row = FindTextOption(name)) {
        StoreText(*row->value, narrowed);
    }
    if (fullScreenResChanged && IsFullScreenActive()) {
        SetFullScreen(false);
        SetFullScreen(true);
    }
    if (EqualsNoCase(values.fullScreenRes.data(), "640x480") &&
        EqualsNoCase(values.gamePlayWindowSize.data(), "800x600")) {
        SetTextOption(u"FullScreenRes", u"800x600");
    }
}
