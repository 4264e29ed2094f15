#include "net/connection.h"
#include "platform/sockets.h"
#include "testkit/huffman_tree_walk.h"
#include "testkit/server_protocol.h"

#include "bench/memcpy_ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <span>
#include <vector>

// The receive path of the game phase, fed the server's compressed stream in receive-sized chunks,
// timed side by side with memcpy of the same decoded bytes in the same iteration, and with the
// bit-by-bit tree walk decoding the same stream. Counters: megabytes of decoded packets per second,
// the same for memcpy and for the tree walk, and the ratios of the receive path to both.
namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr size_t ReceiveChunk = 4096;

// A connection on a local socket pair whose packets go to a handler that does nothing.
class BenchConnection : public Connection {
  public:
    BenchConnection() { platform::OpenSocketPair(handle_, peer_); }
    ~BenchConnection() override { platform::CloseSocket(peer_); }
    void OnPacket(std::span<const uint8_t> packet) override { benchmark::DoNotOptimize(packet.data()); }
    void StartCiphers(uint32_t seed) { StartCipherSession(seed); }

  private:
    platform::SocketHandle peer_ = platform::NoSocket;
};

// A mix like play: movement, speech, object and container packets.
std::vector<Bytes> TypicalPackets() {
    std::vector<Bytes> packets;
    for (int i = 0; i < 400; ++i) {
        Bytes moving(16);
        for (size_t j = 0; j < moving.size(); ++j) {
            moving[j] = static_cast<uint8_t>(i * 31 + j * 7);
        }
        packets.push_back(testkit::MakeServerPacket(0x77, moving));
        Bytes speech(40, 0);
        for (size_t j = 0; j < 30; ++j) {
            speech[j + 10] = static_cast<uint8_t>("the quick brown fox jumps over"[j]);
        }
        packets.push_back(testkit::MakeServerPacket(0x1C, speech));
        Bytes contents{0, 3};
        for (int k = 0; k < 3 * 19; ++k) {
            contents.push_back(static_cast<uint8_t>(k * 13 + i));
        }
        packets.push_back(testkit::MakeServerPacket(0x3C, contents));
        packets.push_back(testkit::MakeServerPacket(0x73, {0}));
    }
    return packets;
}

void RunReceivePath(benchmark::State& state, bool withCipher) {
    const std::vector<Bytes> packets = TypicalPackets();
    Bytes coded;
    size_t decodedBytes = 0;
    for (const Bytes& packet : packets) {
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
        decodedBytes += packet.size();
    }
    const Bytes decoded(decodedBytes, 0x5A);
    Bytes copyTarget(decodedBytes);
    Bytes walkTarget(decodedBytes + 1);

    double receiveSeconds = 0, copySeconds = 0, walkSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchConnection connection;
        connection.SetStreamMode(true);
        Bytes stream = coded;
        if (withCipher) {
            connection.StartCiphers(0x0A0B0C0Du);
            testkit::ServerCiphers server({0x0A, 0x0B, 0x0C, 0x0D}, false, TheCipherConstants());
            server.CipherOutput(stream.data(), stream.size());
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        for (size_t offset = 0; offset < stream.size(); offset += ReceiveChunk) {
            const size_t count =
                stream.size() - offset < ReceiveChunk ? stream.size() - offset : ReceiveChunk;
            connection.ReceiveBytes({stream.data() + offset, count});
        }
        const auto received = Clock::now();
        std::memcpy(copyTarget.data(), decoded.data(), decodedBytes);
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        size_t bit = 0, walked = 0;
        for (size_t packet = 0; packet < packets.size(); ++packet) {
            testkit::WalkHuffmanTree(coded.data(), coded.size(), bit, walkTarget.data(), walked,
                                     walkTarget.size());
        }
        benchmark::DoNotOptimize(walkTarget.data());
        const auto walkedAll = Clock::now();
        receiveSeconds += std::chrono::duration<double>(received - start).count();
        copySeconds += std::chrono::duration<double>(copied - received).count();
        walkSeconds += std::chrono::duration<double>(walkedAll - copied).count();
    }
    const double passes = static_cast<double>(state.iterations());
    const double bytes = static_cast<double>(decodedBytes) * passes;
    ReportBesideMemcpy(state, "MB/s", bytes, receiveSeconds, bytes, copySeconds);
    state.counters["tree_walk_MB/s"] = bytes / walkSeconds / 1e6;
    state.counters["ratio_to_tree_walk"] = walkSeconds / receiveSeconds;
}

// Huffman decoding and framing only.
void BM_HuffmanDecodeAndFraming(benchmark::State& state) {
    RunReceivePath(state, false);
}
// The full path: digest XOR, decoding, framing and dispatch to a handler that does nothing.
void BM_FullReceivePath(benchmark::State& state) {
    RunReceivePath(state, true);
}

} // namespace

BENCHMARK(BM_HuffmanDecodeAndFraming);
BENCHMARK(BM_FullReceivePath);
