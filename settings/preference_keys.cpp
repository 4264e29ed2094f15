#include "settings/preference_keys.h"

#include "core/ascii_case.h"

#include <array>

namespace {

constexpr std::array<PreferenceKeyEntry, 151> Keys{{
    {"Sound", PreferenceKey::Sound, true},
    {"Music", PreferenceKey::Music, true},
    {"ObscenityFilter", PreferenceKey::ObscenityFilter, false},
    {"FullScreen", PreferenceKey::FullScreen, true},
    {"ShowIntroAnim", PreferenceKey::ShowIntroAnim, true},
    {"OrderCacheOnStartup", PreferenceKey::OrderCacheOnStartup, false},
    {"RememberAcctPW", PreferenceKey::RememberAcctPW, false},
    {"JournalSaveUnicode", PreferenceKey::JournalSaveUnicode, false},
    {"NotorietyQuery", PreferenceKey::NotorietyQuery, true},
    {"UseCircleTrans", PreferenceKey::UseCircleTrans, true},
    {"FilterPWOn", PreferenceKey::FilterPWOn, false},
    {"Footsteps", PreferenceKey::Footsteps, true},
    {"ScaleBarkTimes", PreferenceKey::ScaleBarkTimes, true},
    {"FrameSkipping", PreferenceKey::FrameSkipping, true},
    {"AllowPathfind", PreferenceKey::AllowPathfind, true},
    {"HoldTabForCombat", PreferenceKey::HoldTabForCombat, true},
    {"OffsetGumps", PreferenceKey::OffsetGumps, true},
    {"AutoArrangeMinimized", PreferenceKey::AutoArrangeMinimized, true},
    {"AssumePlayAsGhost", PreferenceKey::AssumePlayAsGhost, true},
    {"UseToolTips", PreferenceKey::UseToolTips, true},
    {"ColoredLighting", PreferenceKey::ColoredLighting, true},
    {"ShadedFonts", PreferenceKey::ShadedFonts, true},
    {"ShowIncomingNames", PreferenceKey::ShowIncomingNames, true},
    {"StatReport", PreferenceKey::StatReport, true},
    {"DarkNights", PreferenceKey::DarkNights, true},
    {"AlwaysRun", PreferenceKey::AlwaysRun, true},
    {"NewbieDesktop", PreferenceKey::NewbieDesktop, true},
    {"TreeCanopies", PreferenceKey::TreeCanopies, true},
    {"Desolation", PreferenceKey::Desolation, true},
    {"CombatMusic", PreferenceKey::CombatMusic, true},
    {"ShiftForContext", PreferenceKey::ShiftForContext, true},
    {"DisableMenubar", PreferenceKey::DisableMenubar, true},
    {"ItemPropsIcon", PreferenceKey::ItemPropsIcon, true},
    {"CollectMetrics", PreferenceKey::CollectMetrics, false},
    {"ObjectHandles", PreferenceKey::ObjectHandles, true},
    {"UnicodeSpeech", PreferenceKey::UnicodeSpeech, true},
    {"Sound8Bit", PreferenceKey::Sound8Bit, true},
    {"ReverseSpeakers", PreferenceKey::ReverseSpeakers, true},
    {"ClientFirstLaunch", PreferenceKey::ClientFirstLaunch, false},
    {"FrameCounter", PreferenceKey::FrameCounter, true},
    {"ShowTips", PreferenceKey::ShowTips, true},
    {"UseVerData", PreferenceKey::UseVerData, false},
    {"ChatAntiAlias", PreferenceKey::ChatAntiAlias, true},
    {"CensorFlesh", PreferenceKey::CensorFlesh, true},
    {"CensorBlood", PreferenceKey::CensorBlood, true},
    {"FilterWeather", PreferenceKey::FilterWeather, true},
    {"autoLogIn", PreferenceKey::AutoLogIn, false},
    {"EnableMessenger", PreferenceKey::EnableMessenger, true},
    {"QXMessengerPing", PreferenceKey::QXMessengerPing, true},
    {"TranslationServer", PreferenceKey::TranslationServer, false},
    {"TranslationServerAutomatic", PreferenceKey::TranslationServerAutomatic, true},
    {"PopupHelpSticky", PreferenceKey::PopupHelpSticky, true},
    {"PopupHelpPersistant", PreferenceKey::PopupHelpPersistant, true},
    {"AllowWindowResize", PreferenceKey::AllowWindowResize, true},
    {"GlobalQueue", PreferenceKey::GlobalQueue, false},
    {"RuntimeDebugMsg", PreferenceKey::RuntimeDebugMsg, false},
    {"ColorOutOfRange", PreferenceKey::ColorOutOfRange, true},
    {"PopupHelpEnabled", PreferenceKey::PopupHelpEnabled, true},
    {"MouseThread", PreferenceKey::MouseThread, true},
    {"Mouse", PreferenceKey::Mouse, true},
    {"GDIFullScreen", PreferenceKey::GDIFullScreen, true},
    {"PageFlip", PreferenceKey::PageFlip, true},
    {"use565", PreferenceKey::Use565, true},
    {"OrderCache", PreferenceKey::OrderCache, false},
    {"SoundVol", PreferenceKey::SoundVol, true},
    {"MusicVol", PreferenceKey::MusicVol, true},
    {"BarkTimeModifier", PreferenceKey::BarkTimeModifier, true},
    {"QuestionFlags", PreferenceKey::QuestionFlags, true},
    {"ChatFontNumber", PreferenceKey::ChatFontNumber, true},
    {"BarkFontNumber", PreferenceKey::BarkFontNumber, true},
    {"ChatSpaceWidth", PreferenceKey::ChatSpaceWidth, true},
    {"SpamLimit", PreferenceKey::SpamLimit, true},
    {"ClientLogin", PreferenceKey::ClientLogin, false},
    {"LastTip", PreferenceKey::LastTip, true},
    {"CurrentVer", PreferenceKey::CurrentVer, false},
    {"DefaultChar", PreferenceKey::DefaultChar, false},
    {"CircleTransRadius", PreferenceKey::CircleTransRadius, true},
    {"HouseCacheSize", PreferenceKey::HouseCacheSize, true},
    {"SkillReportDiff", PreferenceKey::SkillReportDiff, true},
    {"ToolTipPreDelay", PreferenceKey::ToolTipPreDelay, true},
    {"PopupHelpPreDelay", PreferenceKey::PopupHelpPreDelay, true},
    {"ToolTipFont", PreferenceKey::ToolTipFont, true},
    {"PopupHelpTextFont", PreferenceKey::PopupHelpTextFont, true},
    {"PartyMessageColor", PreferenceKey::PartyMessageColor, true},
    {"LastServerID", PreferenceKey::LastServerID, false},
    {"NextLoginKey", PreferenceKey::NextLoginKey, false},
    {"ChatColorInput", PreferenceKey::ChatColorInput, true},
    {"ChatColorMenuOption", PreferenceKey::ChatColorMenuOption, true},
    {"ChatColorName", PreferenceKey::ChatColorName, true},
    {"ChatColorText", PreferenceKey::ChatColorText, true},
    {"ChatColorMutedName", PreferenceKey::ChatColorMutedName, true},
    {"ChatColorMutedText", PreferenceKey::ChatColorMutedText, true},
    {"ChatColorOpsName", PreferenceKey::ChatColorOpsName, true},
    {"ChatColorOpsText", PreferenceKey::ChatColorOpsText, true},
    {"ChatColorSelfName", PreferenceKey::ChatColorSelfName, true},
    {"ChatColorSelfText", PreferenceKey::ChatColorSelfText, true},
    {"ChatColorSystemMessage", PreferenceKey::ChatColorSystemMessage, true},
    {"ChatColorTextBackground", PreferenceKey::ChatColorTextBackground, true},
    {"ChatColorInputBackground", PreferenceKey::ChatColorInputBackground, true},
    {"ChatColorUserListBackground", PreferenceKey::ChatColorUserListBackground, true},
    {"ChatColorConferenceMenuBackground", PreferenceKey::ChatColorConferenceMenuBackground, true},
    {"ChatColorCommandMenuBackground", PreferenceKey::ChatColorCommandMenuBackground, true},
    {"ChatColorDialogBackground", PreferenceKey::ChatColorDialogBackground, true},
    {"ToolTipTextColor", PreferenceKey::ToolTipTextColor, true},
    {"PopupHelpTextColor", PreferenceKey::PopupHelpTextColor, true},
    {"CombatHueColor", PreferenceKey::CombatHueColor, true},
    {"ProfileColor1", PreferenceKey::ProfileColor1, true},
    {"ProfileColor2", PreferenceKey::ProfileColor2, true},
    {"CensoredBloodColor", PreferenceKey::CensoredBloodColor, true},
    {"HighlightColorInnocent", PreferenceKey::HighlightColorInnocent, true},
    {"HighlightColorFriend", PreferenceKey::HighlightColorFriend, true},
    {"HighlightColorCanAttack", PreferenceKey::HighlightColorCanAttack, true},
    {"HighlightColorCriminal", PreferenceKey::HighlightColorCriminal, true},
    {"HighlightColorEnemy", PreferenceKey::HighlightColorEnemy, true},
    {"HighlightColorMurderer", PreferenceKey::HighlightColorMurderer, true},
    {"PlayerName", PreferenceKey::PlayerName, false},
    {"AcctID", PreferenceKey::AcctID, false},
    {"AcctLastName", PreferenceKey::AcctLastName, false},
    {"Password", PreferenceKey::Password, false},
    {"FilterPassword", PreferenceKey::FilterPassword, false},
    {"AcctPassword", PreferenceKey::AcctPassword, false},
    {"FullScreenRes", PreferenceKey::FullScreenRes, true},
    {"GamePlayWindowSize", PreferenceKey::GamePlayWindowSize, true},
    {"ItemPropsMode", PreferenceKey::ItemPropsMode, true},
    {"LoginServerFile", PreferenceKey::LoginServerFile, false},
    {"JournalSaveFile", PreferenceKey::JournalSaveFile, false},
    {"FileManagerAddSearchPath", PreferenceKey::FileManagerAddSearchPath, false},
    {"CircleTransPos", PreferenceKey::CircleTransPos, true},
    {"LoginServer", PreferenceKey::LoginServer, false},
    {"EditServer", PreferenceKey::EditServer, false},
    {"TranslationServerIPAddress", PreferenceKey::TranslationServerIPAddress, false},
    {"TranslationServerTranslatorName", PreferenceKey::TranslationServerTranslatorName, false},
    {"TranslationServerSystranNFWMarker", PreferenceKey::TranslationServerSystranNFWMarker, false},
    {"TranslationServerSystranTopicalGlossaries", PreferenceKey::TranslationServerSystranTopicalGlossaries,
     false},
    {"TranslationServerSystranDocumentType", PreferenceKey::TranslationServerSystranDocumentType, false},
    {"HdUsage", PreferenceKey::HdUsage, false},
    {"CacheSize", PreferenceKey::CacheSize, false},
    {"ObsceneWord", PreferenceKey::ObsceneWord, false},
    {"SavePassword", PreferenceKey::SavePassword, false},
    {"UserLanguageCodeString", PreferenceKey::UserLanguageCodeString, true},
    {"SaveJournal", PreferenceKey::SaveJournal, false},
    {"GMHelpQueueLinesPerRequest", PreferenceKey::GMHelpQueueLinesPerRequest, true},
    {"GMHelpQueueMaxCharactersPerLine", PreferenceKey::GMHelpQueueMaxCharactersPerLine, true},
    {"SaveDesktop", PreferenceKey::SaveDesktop, true},
    {"CancelGumpOpen", PreferenceKey::CancelGumpOpen, true},
    {"Season", PreferenceKey::Season, true},
    {"NumPassTries", PreferenceKey::NumPassTries, false},
    {"BackupLoginServer", PreferenceKey::BackupLoginServer, false},
    {"CdRomDataPath", PreferenceKey::CdRomDataPath, false},
    {"UserCentral", PreferenceKey::UserCentral, false},
    {"AltKeyModNum", PreferenceKey::AltKeyModNum, true},
}};

} // namespace

std::span<const PreferenceKeyEntry> PreferenceKeys() {
    return Keys;
}

bool FindPreferenceKey(std::string_view text, PreferenceKey& kind) {
    for (const PreferenceKeyEntry& entry : Keys) {
        if (EqualsNoCase(text, entry.text)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

const PreferenceKeyEntry& PreferenceKeyEntryOf(PreferenceKey kind) {
    // The table lists the keys in the order of their kinds.
    return Keys[static_cast<size_t>(kind)];
}

const char* PreferenceKeyText(PreferenceKey kind) {
    return PreferenceKeyEntryOf(kind).text;
}

bool IsPasswordKey(PreferenceKey kind) {
    return kind == PreferenceKey::Password || kind == PreferenceKey::FilterPassword ||
           kind == PreferenceKey::AcctPassword;
}
