#include "fuzz/fuzz_connection.h"
#include "net/network_state.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The whole receive path: bytes as they come from the socket, deciphered, decoded, framed, held
// and released by the pause queue and routed by the dispatcher. Byte 0 picks the phase (bit 0:
// game phase, bit 1: receive cipher on, bit 2: start paused); byte 1 the receive chunk size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hooksInstalled = PrepareFuzzInstall();
    static FuzzConnection connection;
    if (size < 2 || !hooksInstalled) {
        return 0;
    }
    const uint8_t flags = data[0];
    const size_t chunk = 1 + data[1] % 97;
    connection.Renew();
    connection.SetStreamMode((flags & 1) != 0);
    if ((flags & 2) != 0) {
        connection.StartCiphers(0x01020304u);
    }
    connection.SetPaused((flags & 4) != 0);
    ReceiveInChunks(connection, {data + 2, size - 2}, chunk);
    EndTheInput(connection);
    return 0;
}
