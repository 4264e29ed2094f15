/*
 * Runs the socket connects of the login flow as one small state machine that is polled, never
 * waited on. Starting an attempt fills the shared state with a stage, a start tick and a number of
 * tries, then advances it once at once; later polls either time it out or advance it again. A
 * login server try may first wait for a host look-up, while a game server attempt retries one
 * fixed address. Success, failure and cancel each reset the state before they touch windows or the
 * connection, so stage None means that nothing is running. A second state watches the box that
 * waits for the character list.
 */
#include "login/server_connect.h"

#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "core/random_number.h"
#include "core/ticks.h"
#include "login/connect_flow.h"
#include "login/login_flow.h"
#include "login/login_services.h"
#include "login/login_windows.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/host_lookup_job.h"
#include "net/network_state.h"
#include "net/shard_session.h"
#include "platform/socket_connect.h"
#include "settings/login_server_address.h"
#include "settings/preferences.h"
#include "ui/gump.h"
#include "ui/waiting_gump.h"

#include <algorithm>
#include <memory>

namespace {

constexpr char ConnectingText[] = "Connecting... ";
constexpr char CouldNotConnectText[] =
    "Couldn't connect to Tolvar Online.  Please try again in a few moments.";
constexpr char CouldNotAttachText[] =
    "The client could not attach to the game server. It must have been taken down, please wait a few "
    "minutes and try again.";
// Counts the first try too: the counter goes from 3 to 2, 1 and 0 as tries start, and a failure at
// 0 ends the attempt.
constexpr int32_t GameServerAttempts = 3;

// Selects which advance and which failure path a poll takes.
enum class ConnectStage {
    None,
    LoginServer,
    GameServer,
};

struct ServerAddress {
    uint32_t address = 0;
    uint16_t port = 0;
};

// Both stages share this one object, so starting either kind of connect discards the other. What a
// finishing step still needs has to be copied out before Reset.
struct ServerConnectState {
    ConnectStage stage = ConnectStage::None;
    // Set once for the attempt and not for each try, so all retries share one time limit.
    uint32_t startTick = 0;
    // The login server entry tried now, how many tries are left and where the try went.
    int32_t entry = 0;
    // Includes the try now running, unlike attemptsLeft below.
    int32_t triesLeft = 0;
    // A look-up's result is written back here, because the handover after success reads the
    // address and port from it.
    ServerAddress tried;
    // A host name of the entry being looked up.
    std::unique_ptr<HostLookupJob> lookup;
    // Weak, as the window may go away during the attempt; the cancel tests it for null before
    // showing it.
    Weak<Gump> failureOwner;
    void (*onConnected)() = nullptr;
    // The game server of the relay, the tries left and the flags a close of the connection clears.
    ServerAddress game;
    // Tries still to be started; the running one is already taken off.
    int32_t attemptsLeft = 0;
    bool extraSession = false;
    bool loggedIn = false;
    // Not owned, and searched for in the session list before it is dereferenced.
    ShardSession* session = nullptr;

    // Assigning a fresh object also destroys the look-up job the state still holds.
    void Reset() { *this = ServerConnectState(); }
};

// From the shard choice to the character list: the box that waits for it, gone once anything
// closes or replaces it (the list's screen, a refusal's box, a failed relay, the cancel).
struct CharacterListWait {
    Weak<Gump> box;
    uint32_t startTick = 0;
};

CharacterListWait& ListWait() {
    return ContextObject<CharacterListWait>();
}

ServerConnectState& State() {
    return ContextObject<ServerConnectState>();
}

// The limit itself counts as too late: 14999 elapsed goes on, 15000 times out.
bool TimedOut(const ServerConnectState& state) {
    return ElapsedTicks(CurrentTick(), state.startTick) >= ServerConnectTimeLimitMs;
}

// The box of the attempt: the flow's "Connecting... " box when one is up, else a new one; its
// button cancels the attempt.
void ShowCancellableConnectingBox() {
    auto* box = gump_cast<WaitingGump>(TheLoginWindows().messageBox.Get());
    // A message box with another text is not reused. ShowLoginBox then puts up a new one, and the
    // pointer is fetched again from the window table.
    if (box == nullptr || box->MessageText() != ConnectingText) {
        ShowLoginBox(ConnectingText, false);
        box = gump_cast<WaitingGump>(TheLoginWindows().messageBox.Get());
    }
    if (box == nullptr) {
        return;
    }
    // The first child is taken to be the box's button and is made visible so that the cancel can
    // be clicked.
    if (Gump* button = box->FirstChild()) {
        button->SetVisible(true);
    }
    box->SetButtonCallback([](Gump*) { CancelServerConnect(); });
}

void PollCharacterListWait() {
    CharacterListWait& wait = ListWait();
    Gump* box = wait.box.Get();
    // The box itself is the sign that the wait still matters: once it is gone, closed or no longer
    // the current message box, the wait ends silently and no time limit applies.
    if (box == nullptr || box->IsClosed() || box != TheLoginWindows().messageBox.Get()) {
        wait.box.Reset();
        return;
    }
    if (ElapsedTicks(CurrentTick(), wait.startTick) < CharacterListTimeLimitMs) {
        return;
    }
    // Both states are cleared before the log-out, so no later poll finds a rest of this login. The
    // account window is looked up after the log-out, so the new box belongs to the panel that
    // stands then.
    wait.box.Reset();
    State().Reset();
    LogOutToMainMenu();
    ShowOwnedBox(CouldNotConnectText, TheLoginWindows().accountLogin.Get());
}

void StartTry(GameConnection& connection, ServerAddress server) {
    // Address 0 means there is nothing to connect to. No connect is started then, and the caller's
    // next ContinueConnect decides how the try ends.
    if (server.address != 0) {
        connection.StartConnect(server.address, server.port);
    }
}

// Starts the try of the current login server entry: at once for an address, after the look-up for
// a host name.
void BeginLoginServerEntry(ServerConnectState& state, GameConnection& connection) {
    connection.SetSeedFlag(false);
    connection.SetStreamMode(false);
    // Cleared first, so an entry outside the list leaves address 0 and StartTry starts nothing.
    state.tried = {};
    const PreferenceState& preferences = ThePreferenceState();
    // In this mode the edited server replaces the list: every try goes to it, whatever the entry
    // number says.
    if (preferences.InEditServerMode()) {
        state.tried = {preferences.editServerAddress, preferences.editServerPort};
        if (preferences.editServerAddress == 0) {
            state.lookup =
                std::make_unique<HostLookupJob>(preferences.editServerHostName, CurrentHostLookup());
            return;
        }
    } else if (state.entry >= 0 && state.entry < preferences.loginServerCount) {
        const LoginServerEntry& entry = preferences.loginServers[static_cast<size_t>(state.entry)];
        // A host name takes precedence over the address stored in the entry. The port is known
        // from the split at once; the address stays 0 until the look-up has finished.
        if (!entry.hostName.empty()) {
            const HostNameAndPort split = SplitHostNameAndPort(entry.hostName.c_str());
            state.tried.port = static_cast<uint16_t>(split.port);
            state.lookup = std::make_unique<HostLookupJob>(split.host, CurrentHostLookup());
            return;
        }
        state.tried = {entry.address, entry.port};
    }
    StartTry(connection, state.tried);
}

// The next entry after a failed try; false when every try is spent.
bool NextLoginServerEntry(ServerConnectState& state, GameConnection& connection) {
    // With three listed servers triesLeft starts at 4: three failures bring it to 3, 2 and 1 and
    // each starts another try, the fourth reaches 0. With an empty list it starts at 1, so the
    // first failure is final.
    if (--state.triesLeft <= 0) {
        return false;
    }
    const int32_t count = ThePreferenceState().loginServerCount;
    if (count > 0) {
        // Wraps at the end of the list: three servers starting from entry 1 are tried as 1, 2, 0
        // and 1 again.
        state.entry = (state.entry + 1) % count;
    }
    BeginLoginServerEntry(state, connection);
    return true;
}

void FailLoginServerConnect() {
    ServerConnectState& state = State();
    // Read before the reset, which clears it. The callers' state reference names this same object,
    // so they return right after this call.
    Gump* owner = state.failureOwner.Get();
    state.Reset();
    CloseMainConnection();
    CloseLoginWindow(TheLoginWindows().messageBox);
    ShowOwnedBox(CouldNotConnectText, owner);
}

void AdvanceLoginServerConnect(ServerConnectState& state) {
    GameConnection* connection = TheMainConnection();
    if (connection == nullptr) {
        FailLoginServerConnect();
        return;
    }
    // Loops so that a failed try is followed by the next one within the same poll; it is left only
    // when something is pending, connected or used up.
    for (;;) {
        if (state.lookup) {
            const std::optional<std::vector<uint32_t>> addresses = state.lookup->Result();
            // No value means the look-up is still running and the next poll asks again. A finished
            // look-up goes on, even with an empty address list.
            if (!addresses) {
                return;
            }
            state.lookup.reset();
            state.tried.address = PickHostAddress(*addresses);
            StartTry(*connection, state.tried);
        }
        switch (connection->ContinueConnect()) {
        case platform::ConnectProgress::Pending:
            return;
        case platform::ConnectProgress::Connected: {
            // Copied because the reset wipes both. The callback runs last, with the state already
            // cleared, so it may start a new attempt itself.
            void (*onConnected)() = state.onConnected;
            const ServerAddress server = state.tried;
            state.Reset();
            CloseLoginWindow(TheLoginWindows().messageBox);
            AdoptLoginServerConnection(server.address, server.port);
            if (onConnected != nullptr) {
                onConnected();
            }
            return;
        }
        case platform::ConnectProgress::Failed:
            if (!NextLoginServerEntry(state, *connection)) {
                FailLoginServerConnect();
                return;
            }
            // Leaves only the switch; the loop then looks first at a look-up the next entry may
            // have begun.
            break;
        }
    }
}

void StartGameServerTry(ServerConnectState& state, GameConnection& connection) {
    --state.attemptsLeft;
    // A close resets every flag, so the kept ones go back before each try.
    connection.SetExtraSession(state.extraSession);
    connection.SetLoggedIn(state.loggedIn);
    connection.SetSeedFlag(true);
    StartTry(connection, state.game);
}

void FailGameServerConnect() {
    // Unlike a failed login server connect, this failure also clears the two network flags, since
    // the login flow ends here.
    State().Reset();
    CloseLoginWindow(TheLoginWindows().messageBox);
    ShowLoginBox(CouldNotAttachText, true);
    CloseMainConnection();
    TheNetworkState().LoginFlowActive = false;
    TheNetworkState().GameServerJoined = false;
}

void AdvanceGameServerConnect(ServerConnectState& state) {
    GameConnection* main = TheMainConnection();
    if (main == nullptr) {
        FailGameServerConnect();
        return;
    }
    for (;;) {
        switch (main->ContinueConnect()) {
        case platform::ConnectProgress::Pending:
            return;
        case platform::ConnectProgress::Connected: {
            NetworkState& network = TheNetworkState();
            const auto& sessions = network.ShardSessionList;
            // The session may have left the list while the connect ran. Only pointers are
            // compared, so nothing is read through the kept one until it has been found.
            const bool sessionListed = std::any_of(sessions.begin(), sessions.end(), [&](const auto& listed) {
                return listed.get() == state.session;
            });
            if (sessionListed) {
                state.session->connection = main;
            }
            // The connecting box is left up here, unlike after the login server, so a running
            // character list wait still finds its box.
            state.Reset();
            SetMainConnectionGameMode(true);
            SendGameLoginOnMainConnection();
            return;
        }
        case platform::ConnectProgress::Failed:
            if (state.attemptsLeft <= 0) {
                FailGameServerConnect();
                return;
            }
            StartGameServerTry(state, *main);
            break;
        }
    }
}

} // namespace

void StartLoginServerConnect(Gump* failureOwner, void (*onConnected)()) {
    TheNetworkState().LoginFlowActive = true;
    ServerConnectState& state = State();
    state.Reset();
    DropMainConnectionSession();
    ReplaceMainConnection();
    // Fetched only after the replacement, as a pointer taken earlier would name the previous
    // connection.
    GameConnection* connection = TheMainConnection();
    if (connection == nullptr) {
        ShowOwnedBox(CouldNotConnectText, failureOwner);
        return;
    }
    ShowOwnedBox(ConnectingText, TheLoginWindows().mainMenu.Get());
    // Finds the box opened just above by its text and makes its button the cancel.
    ShowCancellableConnectingBox();
    state.stage = ConnectStage::LoginServer;
    state.startTick = CurrentTick();
    state.failureOwner = failureOwner;
    state.onConnected = onConnected;
    // The randomly chosen server is tried first and once more last.
    const int32_t count = ThePreferenceState().loginServerCount;
    state.entry = count > 0 ? RandomBelow(count) : 0;
    state.triesLeft = count + 1;
    BeginLoginServerEntry(state, *connection);
    // This first step may already finish the attempt, so onConnected can run before this function
    // returns.
    AdvanceLoginServerConnect(state);
}

void StartGameServerConnect(uint32_t address, uint16_t port) {
    GameConnection* main = TheMainConnection();
    if (main == nullptr) {
        return;
    }
    ServerConnectState& state = State();
    state.Reset();
    // Both flags are read before the close below clears them; each try then sets them again.
    state.extraSession = main->IsExtraSession();
    state.loggedIn = main->IsLoggedIn();
    // The pointer is used again further down, so this close must leave the connection object in
    // place.
    CloseMainConnection();
    state.stage = ConnectStage::GameServer;
    state.startTick = CurrentTick();
    state.game = {address, port};
    state.attemptsLeft = GameServerAttempts;
    state.session = TheNetworkState().CurrentShardSession;
    ShowCancellableConnectingBox();
    StartGameServerTry(state, *main);
    AdvanceGameServerConnect(state);
}

void StartCharacterListWait() {
    ShowCancellableConnectingBox();
    CharacterListWait& wait = ListWait();
    wait.box = TheLoginWindows().messageBox.Get();
    wait.startTick = CurrentTick();
}

void AdoptConnectingNotice(Gump* box) {
    // While the wait holds its own box, taking this one as the message box would make the next
    // poll see a different box and drop the wait.
    if (ListWait().box) {
        box->Close();
        return;
    }
    TheLoginWindows().messageBox = box;
}

void PollServerConnect() {
    // Goes first because its time-out resets the connect state; the stage read below is then
    // already None.
    PollCharacterListWait();
    ServerConnectState& state = State();
    switch (state.stage) {
    case ConnectStage::None:
        return;
    case ConnectStage::LoginServer:
        if (TimedOut(state)) {
            FailLoginServerConnect();
        } else {
            AdvanceLoginServerConnect(state);
        }
        return;
    case ConnectStage::GameServer:
        if (TimedOut(state)) {
            FailGameServerConnect();
        } else {
            AdvanceGameServerConnect(state);
        }
        return;
    }
}

bool IsServerConnectPending() {
    return State().stage != ConnectStage::None;
}

void CancelServerConnect() {
    ServerConnectState& state = State();
    const ConnectStage stage = state.stage;
    Gump* owner = state.failureOwner.Get();
    state.Reset();
    CloseMainConnection();
    TheNetworkState().LoginFlowActive = false;
    TheNetworkState().GameServerJoined = false;
    // Stage None lands here too: it is the stage while only the character list wait is running.
    if (stage != ConnectStage::LoginServer) {
        // Past the login server the account's session is half made: the way back is the main menu.
        LogOutToMainMenu();
        return;
    }
    CloseLoginWindow(TheLoginWindows().messageBox);
    if (owner != nullptr) {
        owner->SetVisible(true);
    }
}
