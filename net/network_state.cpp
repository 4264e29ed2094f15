#include "net/network_state.h"

NetworkState& TheNetworkState() {
    static NetworkState state;
    return state;
}

void NetworkState::Reset() {
    for (const std::unique_ptr<ShardSession>& session : ShardSessionList) {
        ScheduleConnectionDelete(session->connection);
    }
    ShardSessionList.clear();
    CurrentShardSession = nullptr;
    DestroyAllConnections();
    SessionSeed = 0;
    TargetRequest = {};
    LastTarget = {};
    PromptState = {};
    LoginConfirmed = false;
    LoginFlowActive = false;
    SuppressDisconnectHandling = false;
}
