#pragma once

#include <cstdint>

// The EditServer preference: the address (host order) and port of a world-editing server. A
// non-zero address selects the edit-server mode of the connections and the protocol code.
extern uint32_t EditServerAddress;
extern uint16_t EditServerPort;
