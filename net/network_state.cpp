/*
 * Deletes the sessions and connections, then sets the seed, target records and login flags back to
 * their starting values.
 */
#include "net/network_state.h"

#include "core/hook_tables.h"

NetworkState& TheNetworkState() {
    return ContextObject<NetworkState>();
}

void NetworkState::Reset() {
    for (const std::unique_ptr<ShardSession>& session : ShardSessionList) {
        // Must precede the clear, which frees the sessions these pointers are read from.
        ScheduleConnectionDelete(session->connection);
    }
    ShardSessionList.clear();
    CurrentShardSession = nullptr;
    DestroyAllConnections();
    SessionSeed = 0;
    LocalAddress = 0;
    TargetRequest = {};
    LastTarget = {};
    PromptState = {};
    LoginConfirmed = false;
    LoginFlowActive = false;
    GameServerJoined = false;
    SuppressDisconnectHandling = false;
}
