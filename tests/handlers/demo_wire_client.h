#pragma once

#include "net/cipher_constants.h"
#include "net/keystream.h"
#include "net/login_cipher.h"
#include "platform/sockets.h"
#include "testkit/demo_server.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A client of the demo server that speaks the ciphers and nothing else, so that a test can be the
// client that misbehaves: one that never logs in, or one that stops reading.
namespace demowire {

inline constexpr uint32_t Seed = 0x0A0B0C0Du;

class WireClient {
  public:
    // Connects to the port of 127.0.0.1 and, when sendSeed, sends the seed that starts the ciphers of
    // a login (game false) or a game connection.
    WireClient(uint16_t port, bool game, bool sendSeed = true) : game_(game) {
        handle_ = platform::OpenTcpSocket();
        connected_ = platform::ConnectSocket(handle_, platform::LoopbackAddress, port, 2000);
        platform::SetSocketBlocking(handle_, false);
        if (sendSeed) {
            const uint8_t seed[4] = {Seed >> 24, Seed >> 16 & 0xFF, Seed >> 8 & 0xFF, Seed & 0xFF};
            SendRaw(seed, sizeof seed);
            // The key is the seed bytes as they went out, read as a little-endian word.
            loginCipher_.Start(Seed, TheCipherConstants());
            keystream_.Init(uint32_t{seed[0]} | uint32_t{seed[1]} << 8 | uint32_t{seed[2]} << 16 |
                            uint32_t{seed[3]} << 24);
        }
    }
    ~WireClient() { Close(); }
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    bool Connected() const { return connected_; }

    // Enciphers the packet and sends it; false when the socket did not take it whole.
    bool Send(std::vector<uint8_t> packet) {
        if (game_) {
            keystream_.Apply(packet.data(), packet.size());
        } else {
            for (uint8_t& byte : packet) {
                byte = loginCipher_.Encipher(byte);
            }
        }
        return SendRaw(packet.data(), packet.size());
    }

    bool SendRaw(const uint8_t* bytes, size_t count) {
        const platform::SocketTransfer sent = platform::SendOnSocket(handle_, bytes, count);
        return sent.status == platform::SocketStatus::Done && sent.count == count;
    }

    // Reads what has arrived, without waiting; false once the server has closed the connection.
    bool Read() {
        uint8_t space[65536];
        for (;;) {
            const platform::SocketTransfer got = platform::ReceiveOnSocket(handle_, space, sizeof space);
            if (got.status == platform::SocketStatus::WouldBlock) {
                return true;
            }
            if (got.status != platform::SocketStatus::Done || got.count == 0) {
                return false;
            }
            received_.insert(received_.end(), space, space + got.count);
        }
    }
    const std::vector<uint8_t>& Received() const { return received_; }

    void Close() {
        platform::CloseSocket(handle_);
        handle_ = platform::NoSocket;
    }

  private:
    bool game_;
    platform::SocketHandle handle_ = platform::NoSocket;
    bool connected_ = false;
    LoginCipher loginCipher_;
    Keystream keystream_;
    std::vector<uint8_t> received_;
};

inline void PutText(std::vector<uint8_t>& packet, size_t at, const std::string& text, size_t width) {
    std::memcpy(packet.data() + at, text.data(), std::min(text.size(), width));
}

inline void PutU32(std::vector<uint8_t>& packet, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        packet[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

inline std::vector<uint8_t> AccountLogin(const std::string& account, const std::string& password) {
    std::vector<uint8_t> packet(62);
    packet[0] = 0x80;
    PutText(packet, 1, account, 30);
    PutText(packet, 31, password, 30);
    return packet;
}

inline std::vector<uint8_t> GameLogin(uint32_t relayKey, const std::string& account,
                                      const std::string& password) {
    std::vector<uint8_t> packet(65);
    packet[0] = 0x91;
    PutU32(packet, 1, relayKey);
    PutText(packet, 5, account, 30);
    PutText(packet, 35, password, 30);
    return packet;
}

inline std::vector<uint8_t> PlayCharacter(const std::string& name, uint32_t slot) {
    std::vector<uint8_t> packet(73);
    packet[0] = 0x5D;
    PutText(packet, 5, name, 30);
    PutU32(packet, 65, slot);
    return packet;
}

// Turns of the server until done holds, at most turns of them; whether it came to hold.
inline bool ServeUntil(testkit::DemoServer& server, const std::function<bool()>& done, int turns = 500) {
    for (int turn = 0; turn < turns; ++turn) {
        if (done()) {
            return true;
        }
        server.ServeOnce(2);
    }
    return done();
}

// The relay key the login server hands to this login connection once it picks the first shard.
inline std::optional<uint32_t> LogInAndPickShard(testkit::DemoServer& server, WireClient& login,
                                                 const std::string& account, const std::string& password) {
    login.Send(AccountLogin(account, password));
    if (!ServeUntil(server, [&] { return login.Read() && !login.Received().empty(); })) {
        return std::nullopt;
    }
    login.Send({0xA0, 0, 0});
    constexpr size_t RelaySize = 11;
    if (!ServeUntil(server, [&] {
            login.Read();
            const std::vector<uint8_t>& got = login.Received();
            return got.size() >= RelaySize && got[got.size() - RelaySize] == 0x8C;
        })) {
        return std::nullopt;
    }
    const std::vector<uint8_t>& got = login.Received();
    const uint8_t* key = got.data() + got.size() - 4;
    return uint32_t{key[0]} << 24 | uint32_t{key[1]} << 16 | uint32_t{key[2]} << 8 | key[3];
}

} // namespace demowire
