#pragma once

#include <cstdint>

class Connection;

// The connection steps of the login flow: to a login server, the account login, and the hand-over
// to the game server the relay names.

// The main connection has just been opened to the login server at address and port: it becomes the
// connection of a new current session, and a relay back to that server will keep it.
void AdoptLoginServerConnection(uint32_t address, uint16_t port);
// Sends the game login on the main connection, which talks to the game server from now on.
void SendGameLoginOnMainConnection();
// A fresh main connection; the old object is deleted at the next safe point unless a session still
// names it, so that a packet handler may call this while its connection dispatches. A closed one that
// nothing else claims is as good as new and stays.
void ReplaceMainConnection();
// Forgets the session of the main connection, so that a closed login connection is not kept by a
// session nobody uses again and a fresh main connection may replace it.
void DropMainConnectionSession();
// Connects a further session's connection to the login server the last login went to.
bool ConnectToLastLoginServer(Connection& connection);
// Builds the account login 0x80 and queues it on the connection.
void SendAccountLogin(Connection* connection, const char* account, const char* password, uint8_t loginKey);

namespace LoginFlow {
// ConnectToGameServer behind the network layer's hook: the current session's game-server connect
// that the relay scheduled.
void ConnectToGameServer(uint32_t address, uint16_t port);
} // namespace LoginFlow
