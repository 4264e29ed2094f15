#include "fuzz/fuzz_connection.h"
#include "net/cipher_constants.h"
#include "net/network_state.h"
#include "testkit/server_protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The game phase as a game server's client meets it after the login hand-off: the input is the
// server's packets in the clear, which the server's side of the test kit frames, compresses and
// enciphers exactly as a server sends them. The stream then goes through the real connection
// (digest XOR, decoding, framing, pause queue) and the dispatcher into every handler family.
// Byte 0 picks the receive chunk size, so that packets arrive both cut and many at once.
namespace {

constexpr uint32_t Seed = 0x0A0B0C0Du;
constexpr std::array<uint8_t, 4> SeedOnTheWire{0x0A, 0x0B, 0x0C, 0x0D};

// The length the server's framing gives the packet at the front of bytes: its table length, or
// its length field for a variable one, cut to what is left. A length the client will refuse is
// kept as it is, so that the client's refusal is reached too.
size_t ServerFramedLength(std::span<const uint8_t> bytes) {
    const uint8_t id = bytes[0];
    size_t length = 1;
    if (testkit::ServerIsVariable(id)) {
        length = bytes.size() >= 3 ? (size_t{bytes[1]} << 8 | bytes[2]) : bytes.size();
        length = length < 3 ? 3 : length;
    } else if (const std::optional<size_t> fixed = testkit::ServerFixedLength(id); fixed && *fixed > 0) {
        length = *fixed;
    }
    return length < bytes.size() ? length : bytes.size();
}

// The server's side is keyed once; each input's stream starts from a copy of it, as each input is
// a connection of its own.
const testkit::ServerCiphers& KeyedServerCiphers() {
    static const testkit::ServerCiphers keyed(SeedOnTheWire, true, TheCipherConstants());
    return keyed;
}

// The input as the server sends it, into a buffer kept between inputs so that its room is made once.
const std::vector<uint8_t>& ServerStream(std::span<const uint8_t> packets) {
    static std::vector<uint8_t> stream;
    stream.clear();
    while (!packets.empty()) {
        const size_t length = ServerFramedLength(packets);
        testkit::HuffmanEncodePacket(packets.data(), length, stream);
        packets = packets.subspan(length);
    }
    testkit::ServerCiphers server = KeyedServerCiphers();
    server.CipherOutput(stream.data(), stream.size());
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool hooksInstalled = PrepareFuzzInstall();
    static FuzzConnection connection;
    if (size < 2 || !hooksInstalled) {
        return 0;
    }
    const size_t chunk = 1 + size_t{data[0]} * 37;
    const std::vector<uint8_t>& stream = ServerStream({data + 1, size - 1});
    // A fresh connection to a game server, its ciphers keyed as after the hand-off.
    connection.Renew();
    connection.SetSeedFlag(true);
    connection.StartCiphers(Seed);
    connection.SetStreamMode(true);
    ReceiveInChunks(connection, stream, chunk);
    EndTheInput(connection);
    return 0;
}
