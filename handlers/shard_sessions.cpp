/*
 * Keeps several shard logins open at once and moves the player between them. The network state's
 * list owns the sessions, and the active one is whichever session holds the main connection; no
 * separate flag records it. A switch saves the player's state into the active session, empties the
 * world, then makes the chosen session's connection the main one and restores what that session
 * had saved. The order matters, since saving finds its target through the main connection and
 * reads values that the reset wipes.
 */
#include "handlers/shard_sessions.h"

#include "chat/speech_services.h"
#include "core/ascii_case.h"
#include "core/call_hook.h"
#include "core/little_endian.h"
#include "core/wide_text.h"
#include "display/system_lines.h"
#include "login/connect_flow.h"
#include "net/account_session.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/shard_session.h"
#include "platform/display.h"
#include "resources/installed_facets.h"
#include "settings/preferences.h"
#include "ui/application_requests.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_model.h"
#include "world/world_update_services.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int MessageHue = 0;
constexpr int MessageFont = 3;

// The pointer belongs to the session list and is good only while the session stays in it. An id
// without a session gives null, which the callers take as nothing to do.
ShardSession* FindSessionById(int32_t id) {
    for (const std::unique_ptr<ShardSession>& session : TheNetworkState().ShardSessionList) {
        if (static_cast<int32_t>(session->id) == id) {
            return session.get();
        }
    }
    return nullptr;
}

ShardSession* ActiveSession() {
    return FindShardSessionOf(TheMainConnection());
}

void SwitchTo(ShardSession* session) {
    // Choosing the session that is already active must not purge the world, so it ends here.
    if (session == nullptr || session->connection == TheMainConnection()) {
        return;
    }
    // Has to come first: after the reset the update range would be lost, and after the activation
    // the old player's state would be written into the new session.
    SaveShardSessionState();
    ShardSessions::ResetWorldForShardSwitch();
    ShardSessions::ActivateShardSession(session);
}

} // namespace

void OpenShardSession(const char* name, int32_t switchRequest) {
    const std::string shard = name != nullptr ? name : "";
    NetworkState& network = TheNetworkState();
    for (const std::unique_ptr<ShardSession>& open : network.ShardSessionList) {
        if (!EqualsNoCase(open->name, shard)) {
            continue;
        }
        ShowSystemMessage(MessageHue, MessageFont, "You are already connected to that shard!");
        // A plain connect passes -1 and gets only the message; any other request also switches to
        // the session that is already open.
        if (switchRequest != -1) {
            open->switchRequest = switchRequest;
            SwitchTo(FindSessionById(static_cast<int32_t>(open->id)));
        }
        return;
    }
    auto session = std::make_unique<ShardSession>();
    auto* connection = new (std::nothrow) GameConnection();
    if (connection == nullptr) {
        return;
    }
    session->name = shard;
    session->switchRequest = switchRequest;
    session->connection = connection;
    // Marked as an extra session before the connect and login below begin.
    connection->SetExtraSession(true);
    // A connect that fails leaves the connection closed, and the next pump ends the session.
    ConnectToLastLoginServer(*connection);
    SendAccountLogin(connection, TheAccountSession().AccountName, TheAccountSession().AccountPassword,
                     ThePreferenceState().nextLoginKey);
    // The list takes ownership only now, once the login has been sent; until then the session is
    // not found by id or shown in the menu.
    network.ShardSessionList.push_back(std::move(session));
}

void ConnectToShard(const char* name) {
    OpenShardSession(name, -1);
}

void SwitchShard(int32_t id) {
    if (id == -1) {
        id = ShowShardSessionMenu(true);
    }
    SwitchTo(FindSessionById(id));
}

// Only raises the flag; the session is not removed from the list here. The menu is opened without
// greying the active session, so that one can be closed too.
void CloseShardSessionFromMenu() {
    if (ShardSession* session = FindSessionById(ShowShardSessionMenu(false))) {
        session->closeFlag = true;
    }
}

int32_t ShowShardSessionMenu(bool markActive) {
    std::vector<platform::PopupMenuEntry> entries;
    for (const std::unique_ptr<ShardSession>& session : TheNetworkState().ShardSessionList) {
        platform::PopupMenuEntry entry;
        entry.text = WidenedText(session->name);
        entry.command = static_cast<int32_t>(session->id);
        if (session->connection == TheMainConnection()) {
            // Building the active session's entry also saves its current state, so opening the
            // menu refreshes the saved position even if nothing is chosen.
            SaveShardSessionState();
            entry.greyed = markActive;
        }
        // Applies whatever markActive says: a session still logging in can be neither switched to
        // nor closed from the menu.
        if (session->connection == nullptr || !session->connection->IsLoggedIn()) {
            entry.text += u" (connecting)";
            entry.greyed = true;
        }
        entries.push_back(std::move(entry));
    }
    const int32_t chosen = platform::TheDisplay().ShowPopupMenu(entries);
    // Only what the menu offered can come back.
    for (const platform::PopupMenuEntry& entry : entries) {
        if (entry.command == chosen && !entry.greyed) {
            return chosen;
        }
    }
    return 0;
}

void SaveShardSessionState() {
    ShardSession* session = ActiveSession();
    if (session == nullptr) {
        return;
    }
    // Without a player the position, range and keys saved earlier stay as they are, while facet
    // and season below are still updated.
    if (const PlayerMobile* player = ThePlayer()) {
        session->x = player->x;
        session->y = player->y;
        session->z = player->z;
        session->direction = player->direction;
        session->updateRange = player->GetUpdateRange();
        for (size_t slot = 0; slot < player->fastWalkKeys.size(); ++slot) {
            // Keys are packed four bytes apiece, slot 3 at byte 12. ActivateShardSession reads the
            // same layout, so the two loops must change together, and playerState must have four
            // bytes for every key.
            WriteU32Le(session->playerState.data() + 4 * slot, player->fastWalkKeys[slot]);
        }
    }
    session->facet = TheInstalledFacets().CurrentFacet;
    session->season = TheWorldModel().CurrentSeason;
}

namespace ShardSessions {

void ResetWorldForShardSwitch() {
    PurgeWorldObjects();
    // Looked up after the purge and tested, since there may be no player to reset.
    if (PlayerMobile* player = ThePlayer()) {
        player->ResetUpdateRange();
    }
    ResetTerrainWindow();
    ResetWalkState();
    ResetUpdateRange();
}

void ActivateShardSession(ShardSession* session) {
    // Checked before anything changes, so a session without a connection leaves the present one
    // active.
    if (session == nullptr || session->connection == nullptr) {
        return;
    }
    ShowSystemMessage(MessageHue, MessageFont, "Switching server!");
    MakeMainConnection(session->connection);
    ThePlayerSession().PlayerSerial = session->playerSerial;
    if (PlayerMobile* player = ThePlayer()) {
        // The existing player object is kept and takes on the identity, range and keys of the new
        // session.
        player->SetSerial(session->playerSerial);
        player->SetUpdateRange(session->updateRange);
        for (size_t slot = 0; slot < player->fastWalkKeys.size(); ++slot) {
            player->fastWalkKeys[slot] = ReadU32Le(session->playerState.data() + 4 * slot);
        }
    }
    TheWorldModel().CurrentSeason = session->season;
    TheInstalledFacets().CurrentFacet = session->facet;
    char command[64];
    // The saved position is sent as a line of speech: 1000, 1500, 0 gives "=tp (1000 1500 0)". The
    // returned length excludes the NUL.
    const int length =
        std::snprintf(command, sizeof command, "=tp (%d %d %d)", session->x, session->y, session->z);
    SendSpeechAsUnicode(command, length, 0);
    char title[96];
    // A long account or shard name is cut to fit: at most 95 characters and the NUL.
    std::snprintf(title, sizeof title, "%s (%s)", TheAccountSession().AccountName, session->name.c_str());
    CallHook(&ApplicationRequests::setWindowTitle, title);
}

} // namespace ShardSessions
