#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The keys of the preferences files that set no option, in table order; the options have their
// keys in their rows (settings/option_rows.h).
enum class PreferenceKey : int32_t {
    ClientFirstLaunch,
    FrameCounter,
    ShowTips,
    UseVerData,
    ChatAntiAlias,
    CensorFlesh,
    CensorBlood,
    FilterWeather,
    AutoLogIn,
    AllowWindowResize,
    RuntimeDebugMsg,
    Mouse,
    OrderCache,
    ChatSpaceWidth,
    SpamLimit,
    ClientLogin,
    LastTip,
    CurrentVer,
    DefaultChar,
    LastServerID,
    NextLoginKey,
    CombatHueColor,
    ProfileColor1,
    ProfileColor2,
    CensoredBloodColor,
    PlayerName,
    AcctID,
    AcctLastName,
    Password,
    FilterPassword,
    AcctPassword,
    LoginServerFile,
    JournalSaveFile,
    FileManagerAddSearchPath,
    CircleTransPos,
    LoginServer,
    EditServer,
    TranslationServerIPAddress,
    TranslationServerTranslatorName,
    TranslationServerSystranNFWMarker,
    TranslationServerSystranTopicalGlossaries,
    TranslationServerSystranDocumentType,
    HdUsage,
    CacheSize,
    ObsceneWord,
    SavePassword,
    UserLanguageCodeString,
    GMHelpQueueLinesPerRequest,
    GMHelpQueueMaxCharactersPerLine,
    SaveDesktop,
    CancelGumpOpen,
    Season,
    NumPassTries,
    BackupLoginServer,
    CdRomDataPath,
    UserCentral,
    AltKeyModNum,
};

struct PreferenceKeyEntry {
    const char* text;
    PreferenceKey kind;
    // Whether a file the server keeps may set it: keys that change modes, search paths, server
    // addresses, log files, accounts or passwords may not.
    bool allowedFromServer;
};

std::span<const PreferenceKeyEntry> PreferenceKeys();
// The key of this text, compared without regard to case; false when the text is no key.
bool FindPreferenceKey(std::string_view text, PreferenceKey& kind);
const char* PreferenceKeyText(PreferenceKey kind);
const PreferenceKeyEntry& PreferenceKeyEntryOf(PreferenceKey kind);
// Passwords never go to a file.
bool IsPasswordKey(PreferenceKey kind);
