#include "shell/preferences_apply.h"

#include "chat/chat_settings.h"
#include "core/ascii_case.h"
#include "house/house_designer_services.h"
#include "resources/colour_text.h"
#include "resources/data_file.h"
#include "resources/verdata.h"
#include "settings/edit_server.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/popup_help_settings.h"
#include "settings/preferences.h"
#include "settings/session_state.h"
#include "settings/stored_passwords.h"
#include "shell/main_window.h"
#include "view/game_screen_services.h"
#include "view/transparency_circle.h"
#include "windows/game_window_settings.h"
#include "world/world_update_services.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using Key = PreferenceKey;

bool IsOneOf(const char* value, std::initializer_list<const char*> spellings) {
    for (const char* spelling : spellings) {
        if (EqualsNoCase(value, spelling)) {
            return true;
        }
    }
    return false;
}

bool IsOnOrYes(const char* value) {
    return IsOneOf(value, {"on", "yes"});
}

// The variable of a boolean key that follows the plain on/yes rule, or null.
bool* PlainBoolean(Key kind) {
    OptionValues& v = TheOptionValues();
    PreferenceState& s = ThePreferenceState();
    switch (kind) {
    case Key::Sound:
        return &v.sound;
    case Key::Music:
        return &v.music;
    case Key::ObscenityFilter:
        return &v.obscenityFilter;
    case Key::FullScreen:
        return &v.fullScreen;
    case Key::ShowIntroAnim:
        return &v.showIntroAnim;
    case Key::OrderCacheOnStartup:
        return &v.orderCacheOnStartup;
    case Key::RememberAcctPW:
        return &v.rememberAcctPW;
    case Key::JournalSaveUnicode:
        return &v.journalSaveUnicode;
    case Key::NotorietyQuery:
        return &v.notorietyQuery;
    case Key::UseCircleTrans:
        return &v.useCircleTrans;
    case Key::FilterPWOn:
        return &v.filterPWOn;
    case Key::Footsteps:
        return &v.footsteps;
    case Key::ScaleBarkTimes:
        return &v.scaleBarkTimes;
    case Key::FrameSkipping:
        return &v.frameSkipping;
    case Key::AllowPathfind:
        return &v.allowPathfind;
    case Key::HoldTabForCombat:
        return &v.holdTabForCombat;
    case Key::OffsetGumps:
        return &v.offsetGumps;
    case Key::AutoArrangeMinimized:
        return &v.autoArrangeMinimized;
    case Key::AssumePlayAsGhost:
        return &v.assumePlayAsGhost;
    case Key::UseToolTips:
        return &v.useToolTips;
    case Key::ColoredLighting:
        return &v.coloredLighting;
    case Key::ShadedFonts:
        return &v.shadedFonts;
    case Key::ShowIncomingNames:
        return &v.showIncomingNames;
    case Key::StatReport:
        return &v.statReport;
    case Key::DarkNights:
        return &v.darkNights;
    case Key::AlwaysRun:
        return &v.alwaysRun;
    case Key::NewbieDesktop:
        return &v.newbieDesktop;
    case Key::TreeCanopies:
        return &v.treeCanopies;
    case Key::Desolation:
        return &v.desolation;
    case Key::CombatMusic:
        return &v.combatMusic;
    case Key::ShiftForContext:
        return &v.shiftForContext;
    case Key::DisableMenubar:
        return &v.disableMenubar;
    case Key::ItemPropsIcon:
        return &v.itemPropsIcon;
    case Key::CollectMetrics:
        return &v.collectMetrics;
    case Key::ObjectHandles:
        return &v.objectHandles;
    case Key::UnicodeSpeech:
        return &v.unicodeSpeech;
    case Key::Sound8Bit:
        return &v.sound8Bit;
    case Key::ReverseSpeakers:
        return &v.reverseSpeakers;
    case Key::ClientFirstLaunch:
        return &s.clientFirstLaunch;
    case Key::FrameCounter:
        return &s.frameCounter;
    case Key::ShowTips:
        return &s.showTips;
    case Key::ChatAntiAlias:
        return &s.chatAntiAlias;
    case Key::CensorFlesh:
        return &s.censorFlesh;
    case Key::CensorBlood:
        return &s.censorBlood;
    case Key::FilterWeather:
        return &s.filterWeather;
    case Key::AutoLogIn:
        return &s.autoLogIn;
    default:
        return nullptr;
    }
}

// The variable of a plain integer key, or null.
int32_t* PlainInteger(Key kind) {
    OptionValues& v = TheOptionValues();
    PreferenceState& s = ThePreferenceState();
    switch (kind) {
    case Key::SoundVol:
        return &v.soundVol;
    case Key::MusicVol:
        return &v.musicVol;
    case Key::BarkTimeModifier:
        return &v.barkTimeModifier;
    case Key::QuestionFlags:
        return &v.questionFlags;
    case Key::ChatFontNumber:
        return &v.chatFontNumber;
    case Key::BarkFontNumber:
        return &v.barkFontNumber;
    case Key::ChatSpaceWidth:
        return &s.chatSpaceWidth;
    case Key::SpamLimit:
        return &TheSession().SpamLimit;
    case Key::ClientLogin:
        return &s.clientLogin;
    case Key::LastTip:
        return &s.lastTip;
    case Key::CurrentVer:
        return &s.currentVer;
    case Key::DefaultChar:
        return &TheSession().CharacterSlot;
    default:
        return nullptr;
    }
}

// The variable of a colour key read with ParseColourText, or null.
int32_t* ParsedColour(Key kind) {
    OptionValues& v = TheOptionValues();
    PreferenceState& s = ThePreferenceState();
    switch (kind) {
    case Key::ChatColorInput:
        return &v.chatColorInput;
    case Key::ChatColorMenuOption:
        return &v.chatColorMenuOption;
    case Key::ChatColorName:
        return &v.chatColorName;
    case Key::ChatColorText:
        return &v.chatColorText;
    case Key::ChatColorMutedName:
        return &v.chatColorMutedName;
    case Key::ChatColorMutedText:
        return &v.chatColorMutedText;
    case Key::ChatColorOpsName:
        return &v.chatColorOpsName;
    case Key::ChatColorOpsText:
        return &v.chatColorOpsText;
    case Key::ChatColorSelfName:
        return &v.chatColorSelfName;
    case Key::ChatColorSelfText:
        return &v.chatColorSelfText;
    case Key::ChatColorSystemMessage:
        return &v.chatColorSystemMessage;
    case Key::ChatColorTextBackground:
        return &v.chatColorTextBackground;
    case Key::ChatColorInputBackground:
        return &v.chatColorInputBackground;
    case Key::ChatColorUserListBackground:
        return &v.chatColorUserListBackground;
    case Key::ChatColorConferenceMenuBackground:
        return &v.chatColorConferenceMenuBackground;
    case Key::ChatColorCommandMenuBackground:
        return &v.chatColorCommandMenuBackground;
    case Key::ChatColorDialogBackground:
        return &v.chatColorDialogBackground;
    case Key::ToolTipTextColor:
        return &v.toolTipTextColor;
    case Key::PopupHelpTextColor:
        return &v.popupHelpTextColor;
    case Key::CombatHueColor:
        return &s.combatHueColor;
    case Key::ProfileColor1:
        return &s.profileColor1;
    case Key::ProfileColor2:
        return &s.profileColor2;
    case Key::CensoredBloodColor:
        return &s.censoredBloodColor;
    default:
        return nullptr;
    }
}

int32_t* HighlightHue(Key kind) {
    OptionValues& v = TheOptionValues();
    switch (kind) {
    case Key::HighlightColorInnocent:
        return &v.highlightColorInnocent;
    case Key::HighlightColorFriend:
        return &v.highlightColorFriend;
    case Key::HighlightColorCanAttack:
        return &v.highlightColorCanAttack;
    case Key::HighlightColorCriminal:
        return &v.highlightColorCriminal;
    case Key::HighlightColorEnemy:
        return &v.highlightColorEnemy;
    case Key::HighlightColorMurderer:
        return &v.highlightColorMurderer;
    default:
        return nullptr;
    }
}

// Names are cut to 31 characters.
void CopyName(char (&target)[32], const char* value) {
    if (value[0] != 0) {
        std::snprintf(target, sizeof target, "%s", value);
    }
}

void StoreText(std::array<char, 512>& target, const char* value) {
    std::snprintf(target.data(), target.size(), "%s", value);
}

void AddLoginServer(const char* value) {
    PreferenceState& state = ThePreferenceState();
    if (state.loginServerCount >= static_cast<int32_t>(state.loginServers.size())) {
        return;
    }
    LoginServerEntry entry;
    if (IsDottedAddressWithPort(value)) {
        if (!ParseDottedAddressWithPort(value, entry.address, entry.port)) {
            return;
        }
    } else {
        entry.hostName = value;
    }
    state.loginServers[static_cast<size_t>(state.loginServerCount++)] = entry;
    if (state.loginServerIndex < 0) {
        state.loginServerIndex = 0;
    }
}

void SetEditServer(const char* value) {
    EditServerAddress = 0;
    EditServerPort = 0;
    if (IsDottedAddressWithPort(value)) {
        if (!ParseDottedAddressWithPort(value, EditServerAddress, EditServerPort)) {
            EditServerAddress = 0;
            EditServerPort = 0;
        }
        return;
    }
    int a = 0, b = 0, c = 0, d = 0, port = 0;
    ResolveHostAddress(value, a, b, c, d, port);
    EditServerAddress = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
                        static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d);
    EditServerPort = static_cast<uint16_t>(port);
}

void SetTranslationServer(const char* value) {
    uint32_t address = 127u << 24 | 1u;
    uint16_t port = 28888;
    if (IsDottedAddressWithPort(value)) {
        ParseDottedAddressWithPort(value, address, port);
    }
    SetTranslationServerAddress(address);
    SetTranslationServerPort(port);
}

void ApplyOrderCache(const char* value) {
    bool& onStartup = TheOptionValues().orderCacheOnStartup;
    onStartup = false;
    std::string_view rest(value);
    while (true) {
        const size_t comma = rest.find(',');
        if (EqualsNoCase(rest.substr(0, comma), "startup")) {
            onStartup = true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
}

int32_t ClampFont(int32_t font) {
    return font < 0 ? 0 : (font > 2 ? 2 : font);
}

} // namespace

void ApplyPreferenceKey(PreferenceKey kind, const char* value, bool preferences) {
    if (value == nullptr) {
        return;
    }
    if (preferences && (kind == Key::LoginServer || kind == Key::BackupLoginServer)) {
        return;
    }
    OptionValues& options = TheOptionValues();
    PreferenceState& state = ThePreferenceState();
    PopupHelpSettings& popupHelp = ThePopupHelpSettings();
    const int32_t number = std::atoi(value);

    if (bool* flag = PlainBoolean(kind)) {
        *flag = IsOnOrYes(value);
        return;
    }
    if (int32_t* integer = PlainInteger(kind)) {
        *integer = number;
        return;
    }
    if (int32_t* colour = ParsedColour(kind)) {
        *colour = ParseColourText(value);
        if (kind == Key::PopupHelpTextColor) {
            SetObjectHelpTextColour(*colour);
        }
        return;
    }
    if (int32_t* hue = HighlightHue(kind)) {
        *hue = number;
        return;
    }

    switch (kind) {
    case Key::EnableMessenger:
        options.enableMessenger = IsOneOf(value, {"on", "yes", "true"});
        break;
    case Key::QXMessengerPing:
        options.qxMessengerPing = IsOneOf(value, {"on", "yes", "true"});
        break;
    case Key::TranslationServer:
        options.translationServer = IsOneOf(value, {"on", "yes", "true", "1"});
        EnableTranslation();
        break;
    case Key::TranslationServerAutomatic:
        options.translationServerAutomatic = IsOneOf(value, {"on", "yes", "true", "1"});
        break;
    case Key::PopupHelpSticky:
        options.popupHelpSticky = IsOneOf(value, {"on", "yes", "true", "1"});
        popupHelp.sticky = options.popupHelpSticky;
        break;
    case Key::PopupHelpPersistant:
        options.popupHelpPersistant = !IsOneOf(value, {"no", "off", "false", "0"});
        popupHelp.persistent = options.popupHelpPersistant;
        break;
    case Key::AllowWindowResize:
        if (IsOneOf(value, {"on", "yes", "true", "1"})) {
            WindowResizable = true;
        } else if (IsOneOf(value, {"off", "no", "false", "0"})) {
            WindowResizable = false;
        }
        break;
    case Key::GlobalQueue:
        if (IsOnOrYes(value)) {
            options.globalQueue = true;
        }
        break;
    case Key::RuntimeDebugMsg:
        if (EqualsNoCase(value, "on")) {
            state.runtimeDebugMessages = true;
        }
        break;
    case Key::ColorOutOfRange:
        options.colorOutOfRange = IsOnOrYes(value);
        SetColorOutOfRange(options.colorOutOfRange);
        break;
    case Key::UseVerData:
        SetUseVerData(IsOnOrYes(value));
        break;
    case Key::PopupHelpEnabled:
        options.popupHelpEnabled = false;
        popupHelp.enabled = false;
        popupHelp.keyGiven = true;
        break;
    case Key::MouseThread:
        options.mouseThread = IsOneOf(value, {"on", "yes", "fast"});
        break;
    case Key::Mouse:
        if (EqualsNoCase(value, "slow")) {
            options.mouseThread = false;
        } else if (EqualsNoCase(value, "fast")) {
            options.mouseThread = true;
        }
        break;
    case Key::GDIFullScreen:
        options.gdiFullScreen = IsOnOrYes(value);
        state.gdiFullScreenGiven = true;
        break;
    case Key::PageFlip:
        if (!state.gdiFullScreenGiven) {
            options.gdiFullScreen = false;
        }
        options.pageFlip = IsOnOrYes(value);
        if (EqualsNoCase(value, "gdi") && !state.gdiFullScreenGiven) {
            options.gdiFullScreen = true;
        }
        break;
    case Key::Use565:
        // The painters' masks are the same for both layouts and fixed at build time
        // (gfx/pixel_layout.h), so only the choice changes.
        options.use565 = IsOnOrYes(value);
        break;
    case Key::OrderCache:
        ApplyOrderCache(value);
        break;
    case Key::CircleTransRadius:
        options.circleTransRadius = number;
        TransparencyCircle::SetRadius(number);
        break;
    case Key::HouseCacheSize:
        options.houseCacheSize = number;
        HouseDesignCache::ApplySizeLimit();
        break;
    case Key::SkillReportDiff:
        options.skillReportDiff = number > 100 ? 100 : number;
        break;
    case Key::ToolTipPreDelay:
        options.toolTipPreDelay = number < 100 ? 100 : number;
        break;
    case Key::PopupHelpPreDelay:
        options.popupHelpPreDelay = number < 100 ? 100 : number;
        popupHelp.delay = options.popupHelpPreDelay;
        break;
    case Key::ToolTipFont:
        options.toolTipFont = ClampFont(number);
        SetTooltipFont(options.toolTipFont);
        break;
    case Key::PopupHelpTextFont:
        options.popupHelpTextFont = ClampFont(number);
        SetObjectHelpFont(options.popupHelpTextFont);
        break;
    case Key::PartyMessageColor:
        options.partyMessageColor = number;
        TheSession().PartyMessageHue = static_cast<uint16_t>(number);
        break;
    case Key::LastServerID:
        state.lastServerId = number < 0 ? 0 : number;
        break;
    case Key::NextLoginKey: {
        int key = 0;
        std::sscanf(value, "%d", &key);
        state.nextLoginKey = static_cast<uint8_t>(key);
        break;
    }
    case Key::PlayerName:
        CopyName(TheSession().CharacterName, value);
        break;
    case Key::AcctID:
        CopyName(TheSession().AccountName, value);
        break;
    case Key::AcctLastName:
        CopyName(TheSession().AccountLastName, value);
        break;
    case Key::Password:
    case Key::FilterPassword:
    case Key::AcctPassword:
        AdoptFilePassword(kind, value);
        break;
    case Key::FullScreenRes:
        StoreText(options.fullScreenRes, value);
        break;
    case Key::GamePlayWindowSize: {
        StoreText(options.gamePlayWindowSize, value);
        int width = 0;
        int height = 0;
        std::sscanf(value, "%dx%d", &width, &height);
        SetViewSize(width, height);
        break;
    }
    case Key::ItemPropsMode:
        StoreText(options.itemPropsMode, value);
        ApplyItemPropsModeText(value);
        break;
    case Key::LoginServerFile:
        state.loginServerFile = value;
        break;
    case Key::JournalSaveFile:
        SetJournalLogFile(value);
        options.saveJournal = true;
        break;
    case Key::FileManagerAddSearchPath:
        DataFile::AddSearchPath(value);
        break;
    case Key::CircleTransPos: {
        int x = 0;
        int y = 0;
        std::sscanf(value, "%d,%d", &x, &y);
        TransparencyCircle::SetCentre(x, y);
        break;
    }
    case Key::LoginServer:
        AddLoginServer(value);
        break;
    case Key::EditServer:
        SetEditServer(value);
        break;
    case Key::TranslationServerIPAddress:
        SetTranslationServer(value);
        break;
    case Key::TranslationServerTranslatorName:
        SetTranslatorName(value);
        break;
    case Key::TranslationServerSystranNFWMarker:
        SetTranslationNfwMarker(value);
        break;
    case Key::TranslationServerSystranTopicalGlossaries:
        SetTranslationGlossaries(value);
        break;
    case Key::TranslationServerSystranDocumentType:
        SetTranslationDocumentType(value);
        break;
    default:
        break;
    }
}
