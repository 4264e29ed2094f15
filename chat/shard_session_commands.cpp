/*
 * Gives access to the one shared table of shard commands.
 */
#include "chat/shard_session_commands.h"

#include "core/hook_tables.h"

ShardSessionCommands& TheShardSessionCommands() {
    return HookTable<ShardSessionCommands>();
}
