#include "net/socket_library.h"

#include "net/cipher_constants.h"

// Linux sockets need no library start; the protocol settings are read here, when the program
// starts using the network.
WinsockSession::WinsockSession() {
    LoadCipherConstants();
}

WinsockSession::~WinsockSession() = default;
