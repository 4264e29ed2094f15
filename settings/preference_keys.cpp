/*
 * Holds the fixed table that ties each key's text to its PreferenceKey and says whether a
 * server-kept file may set it. Reading goes from text to kind by a search through the table, and
 * writing goes from kind to text by using the kind as an index. Both directions rest on the same
 * rows, so the table and the enum in the header have to change together. Nothing here is modified
 * at run time.
 */
#include "settings/preference_keys.h"

#include "core/ascii_case.h"

#include <array>

namespace {

// Row and enum positions must agree: FrameCounter has the value 1 and stands in the second row,
// LastTip has 16 and stands in the seventeenth. A new key goes to the same place in both, and the
// array size grows with it. Too small a size does not compile, but one too large leaves a last row
// with a null text, which the search would then compare.
constexpr std::array<PreferenceKeyEntry, 57> Keys{{
    {"ClientFirstLaunch", PreferenceKey::ClientFirstLaunch, false},
    {"FrameCounter", PreferenceKey::FrameCounter, true},
    {"ShowTips", PreferenceKey::ShowTips, true},
    {"UseVerData", PreferenceKey::UseVerData, false},
    {"ChatAntiAlias", PreferenceKey::ChatAntiAlias, true},
    {"CensorFlesh", PreferenceKey::CensorFlesh, true},
    {"CensorBlood", PreferenceKey::CensorBlood, true},
    {"FilterWeather", PreferenceKey::FilterWeather, true},
    {"autoLogIn", PreferenceKey::AutoLogIn, false},
    {"AllowWindowResize", PreferenceKey::AllowWindowResize, true},
    {"RuntimeDebugMsg", PreferenceKey::RuntimeDebugMsg, false},
    {"Mouse", PreferenceKey::Mouse, true},
    {"OrderCache", PreferenceKey::OrderCache, false},
    {"ChatSpaceWidth", PreferenceKey::ChatSpaceWidth, true},
    {"SpamLimit", PreferenceKey::SpamLimit, true},
    {"ClientLogin", PreferenceKey::ClientLogin, false},
    {"LastTip", PreferenceKey::LastTip, true},
    {"CurrentVer", PreferenceKey::CurrentVer, false},
    {"DefaultChar", PreferenceKey::DefaultChar, false},
    {"LastServerID", PreferenceKey::LastServerID, false},
    {"NextLoginKey", PreferenceKey::NextLoginKey, false},
    {"CombatHueColor", PreferenceKey::CombatHueColor, true},
    {"ProfileColor1", PreferenceKey::ProfileColor1, true},
    {"ProfileColor2", PreferenceKey::ProfileColor2, true},
    {"CensoredBloodColor", PreferenceKey::CensoredBloodColor, true},
    {"PlayerName", PreferenceKey::PlayerName, false},
    {"AcctID", PreferenceKey::AcctID, false},
    {"AcctLastName", PreferenceKey::AcctLastName, false},
    {"Password", PreferenceKey::Password, false},
    {"FilterPassword", PreferenceKey::FilterPassword, false},
    {"AcctPassword", PreferenceKey::AcctPassword, false},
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

// The span views the constant table, so it stays valid for the whole run and copies nothing.
std::span<const PreferenceKeyEntry> PreferenceKeys() {
    return Keys;
}

// Searches from the top and stops at the first match, so "mouse" yields Mouse. On a miss kind is
// left untouched, and the caller must look at the result before using it.
bool FindPreferenceKey(std::string_view text, PreferenceKey& kind) {
    for (const PreferenceKeyEntry& entry : Keys) {
        if (EqualsNoCase(text, entry.text)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// Indexes without a range check, so kind must be one of the enum's named values. A number cast
// from elsewhere, such as 57, would read past the end of the table.
const PreferenceKeyEntry& PreferenceKeyEntryOf(PreferenceKey kind) {
    // The table lists the keys in the order of their kinds.
    return Keys[static_cast<size_t>(kind)];
}

// Gives the spelling from the table, whatever case the key was found under.
const char* PreferenceKeyText(PreferenceKey kind) {
    return PreferenceKeyEntryOf(kind).text;
}

// A new key that holds a password has to be added here by hand, as the table has no column for it;
// allowedFromServer answers a different question.
bool IsPasswordKey(PreferenceKey kind) {
    return kind == PreferenceKey::Password || kind == PreferenceKey::FilterPassword ||
           kind == PreferenceKey::AcctPassword;
}
