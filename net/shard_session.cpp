#include "net/shard_session.h"

#include <algorithm>

std::vector<std::unique_ptr<ShardSession>> ShardSessionList;
ShardSession* CurrentShardSession = nullptr;

ShardSession* FindShardSessionOf(const GameConnection* connection) {
    for (const std::unique_ptr<ShardSession>& session : ShardSessionList) {
        if (session->connection == connection) {
            return session.get();
        }
    }
    return nullptr;
}

void RemoveShardSession(ShardSession* session) {
    std::erase_if(ShardSessionList,
                  [session](const std::unique_ptr<ShardSession>& entry) { return entry.get() == session; });
}
