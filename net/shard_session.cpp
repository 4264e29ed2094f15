/*
 * Finds and removes entries of the shared session list by pointer comparison, and numbers new
 * sessions from a counter kept in a context object.
 */
#include "net/shard_session.h"

#include "core/hook_tables.h"
#include "net/network_state.h"

#include <algorithm>

namespace {

struct ShardSessionIds {
    uint32_t last = 0;
};

} // namespace

uint32_t NextShardSessionId() {
    uint32_t& last = ContextObject<ShardSessionIds>().last;
    // After 0xFFFFFFFF the increment wraps to 0, which is skipped, so the next number is 1.
    if (++last == 0) {
        ++last;
    }
    return last;
}

// A null connection matches the first session that has none; without a match the result is null.
ShardSession* FindShardSessionOf(const GameConnection* connection) {
    for (const std::unique_ptr<ShardSession>& session : TheNetworkState().ShardSessionList) {
        if (session->connection == connection) {
            return session.get();
        }
    }
    return nullptr;
}

// The session's connection is a raw pointer, so erasing the entry does not delete it.
void RemoveShardSession(ShardSession* session) {
    std::erase_if(TheNetworkState().ShardSessionList,
                  [session](const std::unique_ptr<ShardSession>& entry) { return entry.get() == session; });
}
