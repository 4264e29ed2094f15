#pragma once

#include "net/connection_registry.h"
#include "net/shard_session.h"
#include "net/target_state.h"

#include <cstdint>
#include <memory>
#include <vector>

// The network layer's state: the connections, the open sessions, the seed of the ciphers, the
// target exchange with the server and the flags of the login phase. Reset() closes and deletes
// every connection and starts afresh.
struct NetworkState {
    void Reset();

    ConnectionRegistry registry;
    // The seed of the next connection's ciphers, host order; 0 means "take the local address".
    uint32_t SessionSeed = 0;
    // This end's address of the last connection made, host order: the machine's own address as the
    // server sees it, taken from the socket rather than by looking up the machine's name, which a
    // slow resolver could make the main loop wait for.
    uint32_t LocalAddress = 0;
    // The open sessions in the order they were opened, and the one being pumped or handled.
    std::vector<std::unique_ptr<ShardSession>> ShardSessionList;
    ShardSession* CurrentShardSession = nullptr;
    TargetRequestRecord TargetRequest;
    LastTargetRecord LastTarget;
    PromptStateRecord PromptState;
    // Set by the login confirmation and the map change; read by the keep-alive.
    bool LoginConfirmed = false;
    // Set while the login screens run: a lost connection then shows its box.
    bool LoginFlowActive = false;
    // Set once the login flow has joined a game server, until it leaves it again.
    bool GameServerJoined = false;
    // Set while disconnect reports must not run (the main window is gone, windows are being
    // deleted, or no login server is configured).
    bool SuppressDisconnectHandling = false;
};

NetworkState& TheNetworkState();
