#pragma once

#include <cstdint>

struct ShardSession;

// Several shards at once: each further login runs on a session of its own in the background and
// can be made the active one. Sessions are named by their id in the menu and the switch requests.

// Opens a session on the named shard; a switch request other than -1 makes it active as soon as its
// login is confirmed. A shard that has a session already (names compared without case) is refused.
void OpenShardSession(const char* name, int32_t switchRequest);
void ConnectToShard(const char* name);
// Makes the session of the id the active one; -1 asks with the session menu first.
void SwitchShard(int32_t id);
// Asks with the session menu and closes the chosen session.
void CloseShardSessionFromMenu();
// Shows the session menu; the chosen session's id, 0 when the menu is dismissed. markActive greys the
// active session.
int32_t ShowShardSessionMenu(bool markActive);
// The player's state into the active session.
void SaveShardSessionState();

namespace ShardSessions {
// ResetWorldForShardSwitch and ActivateShardSession behind the network layer's hooks: the two
// halves of a switch.
void ResetWorldForShardSwitch();
void ActivateShardSession(ShardSession* session);
} // namespace ShardSessions
