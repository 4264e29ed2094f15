#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/cipher_constants.h"
#include "platform/sockets.h"
#include "testkit/server_protocol.h"

namespace testkit {

// A loopback server that speaks the server's side of the game protocol on 127.0.0.1, scripted by
// a test: expect this packet, send those, switch to the game phase, close, send garbage. It runs
// the script on its own thread while the test pumps the client.
class TestServer {
  public:
    struct Options {
        bool editServer = false; // no seed and no ciphers
        bool seedFlag = false;   // the client keys its keystream with the plain seed (a game server)
        CipherConstants constants = ReadServerCipherConstants();
        uint32_t timeoutMs = 5000;
    };

    // The settings the client reads, read the same way.
    static CipherConstants ReadServerCipherConstants();

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    uint16_t Port() const { return port_; }
    uint32_t Address() const { return platform::LoopbackAddress; }

    // Script steps, run in order once Start is called.
    TestServer& Expect(uint8_t id);
    // Any client packets until one with this id.
    TestServer& ExpectEventually(uint8_t id);
    // A finished packet as it goes on the wire before compression (length field big-endian).
    TestServer& Send(std::vector<uint8_t> packet);
    // Bytes put on the wire exactly as given: no compression, no cipher.
    TestServer& SendRaw(std::vector<uint8_t> bytes);
    // Bytes that pass the output cipher but no compression.
    TestServer& SendCipheredRaw(std::vector<uint8_t> bytes);
    // From here on client bytes carry the keystream and server packets are compressed and
    // XORed with the digest.
    TestServer& EnterGamePhase();
    TestServer& CloseConnection();
    // Waits until the client closes its end.
    TestServer& ExpectClientClose();
    // Runs a test's check on the server thread at this point of the script.
    TestServer& Then(std::function<void()> action);

    void Start(const Options& options);
    void Start() { Start(Options()); }
    bool Finished() const { return finished_.load(); }
    // Blocks until the script ended.
    void Join();

    // What the script saw: the client's seed bytes, its deciphered packets, and what went wrong.
    std::optional<std::array<uint8_t, 4>> ReceivedSeed() const;
    std::vector<std::vector<uint8_t>> ReceivedPackets() const;
    std::vector<std::string> Failures() const;
    // The connection's ciphers (after the seed was read).
    const ServerCiphers* Ciphers() const { return ciphers_.get(); }

  private:
    struct Step {
        enum class Kind {
            Expect,
            ExpectEventually,
            Send,
            SendRaw,
            SendCipheredRaw,
            EnterGamePhase,
            Close,
            ExpectClientClose,
            Then
        };
        Kind kind;
        uint8_t id = 0;
        std::vector<uint8_t> bytes;
        std::function<void()> action;
    };

    void Run();
    bool RunStep(const Step& step);
    bool ReadRaw(size_t count, std::vector<uint8_t>& out);
    std::optional<std::vector<uint8_t>> ReadClientPacket();
    bool WriteAll(const std::vector<uint8_t>& bytes);
    void Fail(std::string message);

    platform::SocketHandle listening_ = platform::NoSocket;
    platform::SocketHandle client_ = platform::NoSocket;
    uint16_t port_ = 0;
    Options options_;
    std::vector<Step> script_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    bool gamePhase_ = false;
    std::unique_ptr<ServerCiphers> ciphers_;
    std::vector<uint8_t> pendingInput_;

    mutable std::mutex mutex_;
    std::optional<std::array<uint8_t, 4>> seed_;
    std::vector<std::vector<uint8_t>> received_;
    std::vector<std::string> failures_;
};

} // namespace testkit
