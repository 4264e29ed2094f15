#pragma once

#include <cstdint>

class Gump;

// The connects of the login flow, made over the passes of the main loop so that the window keeps
// drawing and taking input: the "Connecting... " box stays up with a working cancel, and the whole
// attempt (every server tried, every retry) has one time limit.

// How long one attempt may take, from its start to an open connection.
inline constexpr uint32_t ServerConnectTimeLimitMs = 15000;

// Connects the main connection to a login server: the listed servers are tried from a random one
// (host names looked up on a worker thread) until one answers. Once it does, onConnected runs;
// when none does in time, "Couldn't connect..." opens, owned by failureOwner, which the box's OK
// shows again. The cancel button shows failureOwner again at once.
void StartLoginServerConnect(Gump* failureOwner, void (*onConnected)());
// Connects the main connection to the game server a relay named (up to three tries) and sends the
// game login on it; when none answers in time, the box that says the client could not attach opens.
// The cancel button ends the attempt and goes back to the main menu.
void StartGameServerConnect(uint32_t address, uint16_t port);
// How long the game server may take from the shard choice to the character list.
inline constexpr uint32_t CharacterListTimeLimitMs = 30000;

// The shard is chosen: the "Connecting... " box with its cancel stays up until the character list
// comes (whose screen closes the box). When it has not come in time the login ends and the panel
// comes back under "Couldn't connect...".
void StartCharacterListWait();
// The server list's own "Connecting... " box: it goes when the wait has put its box up already, else
// it becomes the wait's box.
void AdoptConnectingNotice(Gump* box);
// One look at the attempt under way; each pass of the connection pump makes it.
void PollServerConnect();
bool IsServerConnectPending();
// Ends the attempt under way, or the wait for the character list, as the box's cancel does.
void CancelServerConnect();
