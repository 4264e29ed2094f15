#include "settings/options.h"

#include "core/ascii_case.h"
#include "core/random_number.h"
#include "core/wide_text.h"
#include "settings/option_hooks.h"
#include "settings/option_tables.h"
#include "settings/option_values.h"
#include "settings/popup_help_settings.h"
#include "settings/session_state.h"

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
    const std::u16string_view text = value != nullptr ? std::u16string_view(value) : std::u16string_view();
    return NarrowedText(text.substr(0, capacity - 1));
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

template <typename Hook, typename... Arguments>
void CallHook(Hook OptionHooks::*hook, Arguments... arguments) {
    if (auto function = TheOptionHooks().*hook) {
        function(arguments...);
    }
}

void RestartFullScreen() {
    auto active = TheOptionHooks().isFullScreenActive;
    if (active != nullptr && active()) {
        CallHook(&OptionHooks::setFullScreen, false);
        CallHook(&OptionHooks::setFullScreen, true);
    }
}

void ApplyGamePlayWindowSize(const char* text) {
    int width = 0;
    int height = 0;
    std::sscanf(text, "%dx%d", &width, &height);
    CallHook(&OptionHooks::setViewSize, width, height);
    CallHook(&OptionHooks::layoutGameAreaEdges);
    CallHook(&OptionHooks::createGumpDrawingContext);
    CallHook(&OptionHooks::updatePlayerWalkDrawZ);
}

// What setting an option does besides storing its value, one row per option. A row runs for every
// query that names its option, before the value is stored unless it is among the after rows.
template <typename Value> struct OptionEffect {
    const char* option;
    void (*apply)(Value value);
};

constexpr OptionEffect<bool> BoolEffects[] = {
    {"FullScreen", [](bool on) { CallHook(&OptionHooks::setFullScreen, on); }},
    {"PopupHelpEnabled", [](bool) { ThePopupHelpSettings().enabled = false; }},
    {"PopupHelpSticky", [](bool on) { ThePopupHelpSettings().sticky = on; }},
    {"PopupHelpPersistant", [](bool on) { ThePopupHelpSettings().persistent = on; }},
    {"Sound", [](bool on) { CallHook(&OptionHooks::setSoundEnabled, on); }},
    {"Music", [](bool on) { CallHook(&OptionHooks::setMusicEnabled, on); }},
};

constexpr OptionEffect<int32_t> ColourEffects[] = {
    {"PopupHelpTextColor", [](int32_t colour) { CallHook(&OptionHooks::setObjectHelpTextColour, colour); }},
};

constexpr OptionEffect<int32_t> IntEffects[] = {
    {"CircleTransRadius",
     [](int32_t radius) { CallHook(&OptionHooks::setTransparencyCircleRadius, radius); }},
    {"PopupHelpPreDelay", [](int32_t delay) { ThePopupHelpSettings().delay = delay; }},
    {"SoundVol", [](int32_t volume) { CallHook(&OptionHooks::setSoundVolume, volume); }},
    {"MusicVol", [](int32_t volume) { CallHook(&OptionHooks::setMusicVolume, volume); }},
};

// The cache limit is applied with the new size already stored.
constexpr OptionEffect<int32_t> IntEffectsAfterStore[] = {
    {"HouseCacheSize", [](int32_t) { CallHook(&OptionHooks::applyHouseCacheSizeLimit); }},
};

constexpr OptionEffect<int32_t> FontEffects[] = {
    {"PopupHelpTextFont", [](int32_t font) { CallHook(&OptionHooks::setObjectHelpFont, font); }},
    {"ToolTipFont", [](int32_t font) { CallHook(&OptionHooks::setTooltipFont, font); }},
};

// A changed "FullScreenRes" restarts full screen once the new text is stored; see SetTextOption.
constexpr OptionEffect<const char*> TextEffects[] = {
    {"GamePlayWindowSize", ApplyGamePlayWindowSize},
    {"ItemPropsMode", ApplyItemPropsModeText},
};

template <typename Value, size_t Count>
void RunEffects(const OptionEffect<Value> (&effects)[Count], const char16_t* name, Value value) {
    for (const OptionEffect<Value>& effect : effects) {
        if (QueryNamesRow(name, effect.option)) {
            effect.apply(value);
        }
    }
}

} // namespace

void ApplyItemPropsModeText(const char* text) {
    const int mode = ItemPropsModeOf(text);
    if (mode >= 0) {
        CallHook(&OptionHooks::setItemPropsMode, mode, false);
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
    RunEffects(BoolEffects, name, value);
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
    RunEffects(ColourEffects, name, value);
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
    RunEffects(IntEffects, name, value);
    if (IntOption* row = FindIntOption(name)) {
        *row->value = value;
    }
    RunEffects(IntEffectsAfterStore, name, value);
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
    RunEffects(FontEffects, name, value);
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
    const bool fullScreenResChanged =
        QueryNamesRow(name, "FullScreenRes") && !EqualsNoCase(narrowed, values.fullScreenRes.data());
    RunEffects(TextEffects, name, narrowed.c_str());
    if (TextOption* row = FindTextOption(name)) {
        StoreText(*row->value, narrowed);
    }
    if (fullScreenResChanged) {
        RestartFullScreen();
    }
    if (EqualsNoCase(values.fullScreenRes.data(), "640x480") &&
        EqualsNoCase(values.gamePlayWindowSize.data(), "800x600")) {
        SetTextOption(u"FullScreenRes", u"800x600");
    }
}
