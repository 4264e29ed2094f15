/*
 * Carries out what the player asks for on the login screens: logging in to an account, playing a
 * character, going back to the main menu, quitting or watching the intro. A login copies the typed
 * fields into the shared account session, and the later steps read them from there, so the session
 * must be filled before anything is sent. If the connection is closed, the sending step is handed
 * to the connect flow as a callback. Playing a row stores the choice in the session and the
 * preferences first, then sends the request.
 */
#include "audio/audio_services.h"
#include "core/call_hook.h"
#include "core/live_objects.h"
#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "login/server_connect.h"
#include "net/account_session.h"
#include "net/builders/login_builders.h"
#include "net/config_file_sync.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/game_requests.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/installed_facets.h"
#include "settings/character_hues.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"

#include <cstdio>
#include <string>

namespace {

void ClearFlowFlags() {
    TheNetworkState().LoginFlowActive = false;
    TheNetworkState().GameServerJoined = false;
}

// The account login once the panel's connect is made: the login goes out and the account is kept.
void LogInOnOpenConnection() {
    BeginAccountLogin();
    Preferences::WriteKey(PreferenceKey::AcctID, TheAccountSession().AccountName);
    Preferences::WriteMainKey(OptionRowOf(TheOptionValues().rememberAcctPW), "no");
    Preferences::WriteMainKey(PreferenceKey::AcctPassword, "");
}

// With both set the number goes through WriteKey as well as WriteMainKey. The default character is
// kept in both places, the login count through WriteMainKey only.
void WriteNumber(PreferenceKey key, int32_t value, bool both) {
    const std::string text = std::to_string(value);
    if (both) {
        Preferences::WriteKey(key, text.c_str());
    }
    Preferences::WriteMainKey(key, text.c_str());
}

} // namespace

bool RememberAccountPassword() {
    return TheOptionValues().rememberAcctPW;
}

// The volatile pointer keeps the compiler from dropping writes to memory that may not be read
// again. size is that of the whole buffer, not the text length, so callers must pass the sizeof of
// an array and not of a pointer.
void WipeSecret(char* text, size_t size) {
    volatile char* bytes = text;
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = 0;
    }
}

void ForgetCharacterPasswords() {
    for (CharacterEntry& entry : TheLoginState().characters) {
        WipeSecret(entry.password, sizeof entry.password);
    }
}

// Clears the flow flags and the login lists but leaves the account name and password alone, unlike
// ForgetLoginSecrets.
void ForgetLoginOfTheSession() {
    ClearFlowFlags();
    ClearLoginLists();
}

void ForgetLoginSecrets() {
    WipeSecret(TheAccountSession().AccountPassword, sizeof TheAccountSession().AccountPassword);
    ForgetCharacterPasswords();
}

void OpenMainMenu() {
    CloseLoginWindow(TheLoginWindows().accountLogin);
    CloseLoginScreens();
    auto* menu = new MainMenuGump();
    // Recorded because ShowOwnedBox compares a box's owner with this entry to decide whether the
    // owner stays visible.
    TheLoginWindows().mainMenu = menu;
    menu->Link(nullptr);
}

// One message box is kept at a time: the previous one is closed before the new one is recorded. A
// null owner is allowed and hides nothing.
void ShowOwnedBox(const char* text, Gump* owner) {
    CloseLoginWindow(TheLoginWindows().messageBox);
    // The main menu stays up behind its boxes: hiding it would take the whole background away.
    if (owner != nullptr && owner != TheLoginWindows().mainMenu.Get()) {
        owner->SetVisible(false);
    }
    // With its button the box takes the large shape, which holds the longer messages of the flow.
    Gump* box = OpenWaitingGump(text, owner, true);
    TheLoginWindows().messageBox = box;
}

void AcctLoginGump::OnLogin(Gump* panelGump) {
    auto* panel = gump_cast<AcctLoginGump>(panelGump);
    if (panel == nullptr) {
        return;
    }
    TheAccountSession().AccountLastName[0] = '\0';
    CopyCut(TheAccountSession().AccountName, panel->AccountField()->GetText());
    CopyCut(TheAccountSession().AccountPassword, panel->PasswordField()->GetText());
    // The panel offers no way to keep the password: a login always forgets it.
    ThePreferenceState().accountNotRemembered = true;
    Preferences::WriteKey(OptionRowOf(TheOptionValues().globalQueue), "off");
    panel->SetVisible(false);
    // With a connection already open the login goes out at once. Otherwise LogInOnOpenConnection
    // is passed along, so both ways end in the same steps.
    if (!IsMainConnectionOpen()) {
        StartLoginServerConnect(panel, LogInOnOpenConnection);
        return;
    }
    LogInOnOpenConnection();
}

void AcctLoginGump::OnEscape(Gump*) {
    CloseMainConnection();
    ClearFlowFlags();
    OpenMainMenu();
    CallHook(&ApplicationRequests::setWindowTitle, nullptr);
}

// Sends whatever name and password the session holds. It writes no preferences, which lets
// ReconnectAndLogin repeat a login without storing the account again.
void BeginAccountLogin() {
    ShowOwnedBox("Verifying Account... ", TheLoginWindows().accountLogin.Get());
    EnsureMainConnection();
    SendAccountLogin(TheMainConnection(), TheAccountSession().AccountName,
                     TheAccountSession().AccountPassword, ThePreferenceState().nextLoginKey);
}

// Relies on the password still being in the session, so it has to run before ForgetLoginSecrets
// wipes it. screen may be null, in which case nothing is hidden.
void ReconnectAndLogin(Gump* screen) {
    CloseMainConnection();
    if (screen != nullptr) {
        screen->SetVisible(false);
    }
    StartLoginServerConnect(screen, BeginAccountLogin);
}

void PlayCharacter(const char* name, int32_t slot) {
    ShowOwnedBox("Entering Calderine...", TheLoginWindows().characterScreen.Get());
    PreferenceState& preferences = ThePreferenceState();
    // Counted up before the block is built, so the stored number and the one sent agree: after a
    // 4, both are 5.
    preferences.clientLogin += 1;
    WriteNumber(PreferenceKey::ClientLogin, preferences.clientLogin, false);
    const ClientBlock block =
        MakeClientBlock(static_cast<uint16_t>(TheInstalledFacets().FacetMask),
                        ConfigFileSync::IsUploadPending(), static_cast<uint32_t>(preferences.clientLogin), 0);
    PacketWriter play(73);
    BuildPlayCharacterPacket(play, name, block, static_cast<uint32_t>(slot));
    SendPacket(play);
    CallHook(&ApplicationRequests::setWindowResizable, true);
}

void PlayRow(LoginGump& screen, int32_t row) {
    // A row is a position on the screen and the slot is what the request names, so the row is
    // translated here and the slot is used from then on.
    const int32_t slot = screen.SlotOfRow(row);
    const std::string name = screen.RowName(row);
    CopyCut(TheAccountSession().CharacterName, name);
    TheAccountSession().CharacterSlot = slot;
    // The install-folder file names the character the next start opens the screen on; the
    // per-character file of that character then names its row.
    Preferences::WriteKey(PreferenceKey::PlayerName, TheAccountSession().CharacterName);
    Preferences::WriteMainKey(PreferenceKey::PlayerName, TheAccountSession().CharacterName);
    WriteNumber(PreferenceKey::DefaultChar, slot, true);
    SelectCharacterHues(slot);
    // Playing needs just the name and the slot, both taken by now, so the passwords of the whole
    // list can go before the request is sent.
    ForgetCharacterPasswords();
    PlayCharacter(TheAccountSession().CharacterName, slot);
}

// Secrets are wiped first; the exit itself is left to whoever handles the posted Quit event.
void QuitFromLoginScreens(Gump*) {
    ForgetLoginSecrets();
    platform::TheDisplay().PostEvent({.kind = platform::EventKind::Quit});
}

void PlayIntroMovie(Gump*) {
    // The notice has to be queued before the session is dropped and the connection closed, and is
    // skipped when there is no open connection to carry it.
    if (GameConnection* main = TheMainConnection(); main != nullptr && IsMainConnectionOpen()) {
        PacketWriter notice(5);
        BuildDisconnectNoticePacket(notice);
        main->QueuePacket(notice.Finish());
    }
    DropMainConnectionSession();
    CloseMainConnection();
    ClearFlowFlags();
    // Comes after the old connection is closed and the flags are cleared, so a login after the
    // movie starts on a new one.
    ReplaceMainConnection();
    OpenIntroMovieWindow();
}
