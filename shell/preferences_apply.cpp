/*
 * Carries out preference keys that set no option, by writing variables of the preference state,
 * the sessions and the window or by calling the setter concerned. A key is first looked up among
 * the plain booleans, integers and colours, whose helpers return the variable to fill or null.
 * Keys found in none of them reach a switch with a rule of their own. Values arrive as raw text,
 * and what malformed text does differs from key to key.
 */
#include "shell/preferences_apply.h"

#include "chat/chat_settings.h"
#include "core/ascii_case.h"
#include "net/account_session.h"
#include "resources/data_file.h"
#include "resources/verdata.h"
#include "settings/colour_text.h"
#include "settings/login_server_address.h"
#include "settings/option_values.h"
#include "settings/preferences.h"
#include "settings/stored_passwords.h"
#include "shell/main_window.h"
#include "view/transparency_circle.h"
#include "world/player_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using Key = PreferenceKey;

// Compares whole values without regard to case; blanks around a value are not trimmed here.
bool IsOneOf(const char* value, std::initializer_list<const char*> spellings) {
    for (const char* spelling : spellings) {
        if (EqualsNoCase(value, spelling)) {
            return true;
        }
    }
    return false;
}

// Every other spelling means off, including "true" and "1", which AllowWindowResize alone accepts
// as well.
bool IsOnOrYes(const char* value) {
    return IsOneOf(value, {"on", "yes"});
}

// The variable of a key that sets no option and follows the plain on/yes rule, or null.
bool* PlainBoolean(Key kind) {
    // The pointer leads into the shared state, so the caller's assignment is the whole effect. A
    // key added here must not also need a case in ApplyPreferenceKey's switch, which it would no
    // longer reach.
    PreferenceState& s = ThePreferenceState();
    switch (kind) {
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
    PreferenceState& s = ThePreferenceState();
    switch (kind) {
    case Key::ChatSpaceWidth:
        return &s.chatSpaceWidth;
    case Key::SpamLimit:
        // This limit and the character slot below live in session objects and not in the
        // preference state, so setting them takes effect there directly.
        return &ThePlayerSession().SpamLimit;
    case Key::ClientLogin:
        return &s.clientLogin;
    case Key::LastTip:
        return &s.lastTip;
    case Key::CurrentVer:
        return &s.currentVer;
    case Key::DefaultChar:
        return &TheAccountSession().CharacterSlot;
    default:
        return nullptr;
    }
}

// The variable of a colour key read with ParseColourText, or null.
int32_t* ParsedColour(Key kind) {
    PreferenceState& s = ThePreferenceState();
    switch (kind) {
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

// Names are cut to 31 characters.
void CopyName(char (&target)[32], const char* value) {
    // An empty value keeps the name already stored. A longer one is cut by snprintf, which keeps
    // the terminating NUL within the 32 bytes.
    if (value[0] != 0) {
        std::snprintf(target, sizeof target, "%s", value);
    }
}

// Appends one server to the fixed-size list, so repeated keys add up in file order; once the list
// is full, further servers are dropped.
void AddLoginServer(const char* value) {
    PreferenceState& state = ThePreferenceState();
    if (state.loginServerCount >= static_cast<int32_t>(state.loginServers.size())) {
        return;
    }
    LoginServerEntry entry;
    if (IsDottedAddressWithPort(value)) {
        // Text that looks like a dotted address but does not parse is dropped and not kept as a
        // host name.
        if (!ParseDottedAddressWithPort(value, entry.address, entry.port)) {
            return;
        }
    } else {
        // The text is stored whole, without splitting off a port as SetEditServer does.
        entry.hostName = value;
    }
    state.loginServers[static_cast<size_t>(state.loginServerCount++)] = entry;
    // A negative index means no server is selected yet; the first one added becomes the selection,
    // and an index already set is kept.
    if (state.loginServerIndex < 0) {
        state.loginServerIndex = 0;
    }
}

// A host name is kept to be looked up when the connection is made: a resolver that never answers
// must not hold the start-up.
void SetEditServer(const char* value) {
    PreferenceState& state = ThePreferenceState();
    // Everything is cleared first, so a later key replaces the earlier one entirely and an address
    // never stands beside an old host name.
    state.editServerAddress = 0;
    state.editServerPort = 0;
    state.editServerHostName.clear();
    if (IsDottedAddressWithPort(value)) {
        if (!ParseDottedAddressWithPort(value, state.editServerAddress, state.editServerPort)) {
            // Whatever the parser may have written before failing is wiped, leaving no address,
            // port or host name.
            state.editServerAddress = 0;
            state.editServerPort = 0;
        }
        return;
    }
    const HostNameAndPort split = SplitHostNameAndPort(value);
    state.editServerHostName = split.host;
    state.editServerPort = static_cast<uint16_t>(split.port);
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

// Scans a comma-separated list for the word "startup"; its absence turns the option off, whatever
// it was before. For "x,startup" the first round compares "x", the second starts after the comma,
// matches, and ends because no comma is left.
void ApplyOrderCache(const char* value) {
    bool& onStartup = TheOptionValues().orderCacheOnStartup;
    onStartup = false;
    std::string_view rest(value);
    while (true) {
        const size_t comma = rest.find(',');
        // Without a comma the length is npos, and substr then takes all that remains.
        if (EqualsNoCase(rest.substr(0, comma), "startup")) {
            onStartup = true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
}

} // namespace

// A null value leaves everything as it was, while an empty one is still applied: it turns a plain
// boolean off and sets a plain integer to 0.
void ApplyPreferenceKey(PreferenceKey kind, const char* value, bool preferences) {
    if (value == nullptr) {
        return;
    }
    // With the flag set, login server keys are ignored; only a call without it can add to the
    // server list.
    if (preferences && (kind == Key::LoginServer || kind == Key::BackupLoginServer)) {
        return;
    }
    OptionValues& options = TheOptionValues();
    PreferenceState& state = ThePreferenceState();

    // The three lookups share no key, so their order does not matter; a null result passes the key
    // on to the next.
    if (bool* flag = PlainBoolean(kind)) {
        *flag = IsOnOrYes(value);
        return;
    }
    // Text that does not start with a number gives 0.
    if (int32_t* integer = PlainInteger(kind)) {
        *integer = std::atoi(value);
        return;
    }
    if (int32_t* colour = ParsedColour(kind)) {
        *colour = ParseColourText(value);
        return;
    }

    switch (kind) {
    case Key::AllowWindowResize:
        // Unlike the plain booleans, an unknown spelling keeps the current setting instead of
        // turning it off.
        if (IsOneOf(value, {"on", "yes", "true", "1"})) {
            TheMainWindowState().resizable = true;
        } else if (IsOneOf(value, {"off", "no", "false", "0"})) {
            TheMainWindowState().resizable = false;
        }
        break;
    case Key::RuntimeDebugMsg:
        // This key can only switch the messages on; any other value leaves them as they are.
        if (EqualsNoCase(value, "on")) {
            state.runtimeDebugMessages = true;
        }
        break;
    case Key::UseVerData:
        SetUseVerData(IsOnOrYes(value));
        break;
    case Key::Mouse:
        // Values other than "slow" and "fast" change nothing.
        if (EqualsNoCase(value, "slow")) {
            options.mouseThread = false;
        } else if (EqualsNoCase(value, "fast")) {
            options.mouseThread = true;
        }
        break;
    case Key::OrderCache:
        ApplyOrderCache(value);
        break;
    case Key::LastServerID:
        // Negative numbers and text without a number both end up as 0.
        state.lastServerId = std::max(std::atoi(value), 0);
        break;
    case Key::NextLoginKey: {
        // Preset to 0 because sscanf leaves the variable alone when it finds no number. Only the
        // low eight bits are kept, so 300 becomes 44.
        int key = 0;
        std::sscanf(value, "%d", &key);
        state.nextLoginKey = static_cast<uint8_t>(key);
        break;
    }
    case Key::PlayerName:
        CopyName(TheAccountSession().CharacterName, value);
        break;
    case Key::AcctID:
        CopyName(TheAccountSession().AccountName, value);
        break;
    case Key::AcctLastName:
        CopyName(TheAccountSession().AccountLastName, value);
        break;
    // The key is passed along, since the three passwords share one function that has to tell them
    // apart.
    case Key::Password:
    case Key::FilterPassword:
    case Key::AcctPassword:
        AdoptFilePassword(kind, value);
        break;
    case Key::LoginServerFile:
        state.loginServerFile = value;
        break;
    case Key::JournalSaveFile:
        // Naming a journal file also turns journal saving on.
        SetJournalLogFile(value);
        options.saveJournal = true;
        break;
    case Key::FileManagerAddSearchPath:
        DataFile::AddSearchPath(value);
        break;
    case Key::CircleTransPos: {
        // Coordinates that are missing stay 0: "100" gives the centre 100,0.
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
    // Keys without a rule here, BackupLoginServer among them, are ignored without a report.
    default:
        break;
    }
}
