#pragma once

#include "net/cipher_constants.h"
#include "platform/settings_store.h"
#include "platform/sockets.h"
#include "testkit/demo_accounts.h"
#include "testkit/demo_connection_limits.h"
#include "testkit/demo_kept_character.h"
#include "testkit/demo_login_guard.h"
#include "testkit/demo_messenger.h"
#include "testkit/demo_sight.h"
#include "testkit/unanswering_port.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

// A login server and a game server on 127.0.0.1 that serve the demo world: an account of the account
// file logs in, picks the one shard, is relayed to the game server, picks a character and enters a
// small world around it, where it may walk and talk. Written from the protocol rules on the server's
// side (server_protocol.h), never from the client's code.
class DemoServer {
  public:
    static constexpr uint16_t DefaultLoginPort = 7775;
    static constexpr uint16_t DefaultGamePort = 7776;

    struct Options {
        // 0: any free port.
        uint16_t loginPort = DefaultLoginPort;
        uint16_t gamePort = DefaultGamePort;
        uint16_t messengerPort = DefaultMessengerPort;
        std::string shardName = "Demo Shard";
        // The settings the client reads, read the same way.
        CipherConstants constants = ReadCipherConstants(platform::TheSettingsStore());
        // A line for every connection, every packet received and sent (id and length) and every refusal.
        std::function<void(const std::string&)> log;
        // For tests of a server that stops answering: the shard choice gets no answer at all, or a
        // relay to a port of 127.0.0.1 where no connect is ever answered.
        bool silentAfterShardChoice = false;
        bool relayToUnansweringPort = false;
        // Told of an account whose characters changed, so that it may be kept; false when it could not be.
        std::function<bool(const DemoAccount&)> accountChanged;
        // The most connections held at once, in all and from one address; 0 takes them from the
        // process's descriptor limit.
        size_t mostConnections = 0;
        size_t mostConnectionsPerAddress = 0;
        // The time that login deadlines, wrong-password pauses and the dog's walk go by; empty: the
        // steady clock.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };

    DemoServer(std::vector<DemoAccount> accounts, Options options);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // Listens on both ports of 127.0.0.1; false when either cannot be had.
    bool Open();
    uint16_t LoginPort() const { return loginPort_; }
    uint16_t GamePort() const { return gamePort_; }
    // 0 when the messaging service could not listen.
    uint16_t MessengerPort() const { return messenger_->Port(); }
    // Serves until stop is set, looking at it at least every 100 ms; then closes every connection.
    void Run(const std::atomic<bool>& stop);
    // One turn of the loop: waits up to waitMs for a socket to have input or take output, then serves
    // each one that does without waiting on any, and closes the connections that are done or late;
    // true when a socket was ready.
    bool ServeOnce(uint32_t waitMs);
    size_t ConnectionCount() const { return clients_.size(); }

  private:
    struct Client;

    void Accept(platform::SocketHandle listening, bool game);
    void Receive(Client& client);
    void Flush(Client& client);
    // Marks for closing every connection that has not logged in within the deadline.
    void CloseLateLogins();
    void CloseFinished();
    // Under a full house, the oldest connection that has not logged in makes room for a new one;
    // false when every connection has.
    bool CloseOldestNotLoggedIn();
    // The connection no longer takes one of the limits' places.
    void ReleasePlace(Client& client);
    std::chrono::steady_clock::time_point Now() const;
    void HandlePacket(Client& client, const std::vector<uint8_t>& packet);
    void HandleLoginPacket(Client& client, const std::vector<uint8_t>& packet);
    void HandleGamePacket(Client& client, const std::vector<uint8_t>& packet);
    void Send(Client& client, const std::vector<uint8_t>& packet);
    void Refuse(Client& client, uint8_t reason, const std::string& why);
    void SendCharacterList(Client& client);
    // The delete request of the character screen: the character leaves the account, which is kept,
    // and the screen gets the new list; or the screen is told why not.
    void DeleteCharacter(Client& client, const std::vector<uint8_t>& packet);
    void EnterWorld(Client& client, const std::string& character);
    // A character leaves the world with its connection: what it owns and made is kept for its next
    // entry, a trade it left open cancelled and a design it did not commit dropped.
    void KeepCharacter(Client& client);
    // A character enters the world again: what was kept of it is its own again, taken first from a
    // connection of it that is still closing.
    void TakeUpCharacter(Client& client);
    // The create request: the character joins the account and enters the world.
    void CreateCharacter(Client& client, const std::vector<uint8_t>& packet);
    void Walk(Client& client, uint8_t direction, uint8_t sequence);
    // Every thing of the demo world around the player, as its arrival describes it.
    std::vector<DemoSight::Thing> WorldThings(Client& client) const;
    // Tells the client again of what came back within its update range.
    void ShowWhatCameIntoSight(Client& client);
    void UseItem(Client& client, uint32_t serial);
    // Another creature of the demo world takes its next step when its time has come.
    void Wander(Client& client);
    // A lock request of the skills window: the lock is kept and the list sent again.
    void LockSkill(Client& client, uint16_t skill, uint8_t lock);
    void EchoSpeech(Client& client, uint8_t type, uint16_t hue, uint16_t font, const std::u16string& text);
    void Log(const Client& client, const std::string& line) const;
    const DemoAccount* FindAccount(const std::string& name, const std::string& password) const;
    // The same for a login: guesses from an address that must wait are refused unchecked.
    const DemoAccount* CheckLogin(const Client& client, const std::string& name, const std::string& password);

    std::vector<DemoAccount> accounts_;
    // Each character's serial, by account and name, given at its first entry into the world.
    std::map<std::string, uint32_t> characterSerials_;
    // What each character owns and made, by account and name, while it is not in the world.
    std::map<std::string, DemoKeptCharacter> keptCharacters_;
    Options options_;
    platform::SocketHandle loginListener_ = platform::NoSocket;
    platform::SocketHandle gameListener_ = platform::NoSocket;
    uint16_t loginPort_ = 0;
    uint16_t gamePort_ = 0;
    std::vector<std::unique_ptr<Client>> clients_;
    int nextClientNumber_ = 1;
    // Relay keys handed out by the login server, and wrong passwords per address and account.
    DemoLoginGuard guard_;
    DemoConnectionLimits limits_;
    std::unique_ptr<DemoMessenger> messenger_;
    std::unique_ptr<UnansweringPort> unansweringPort_;
};

} // namespace testkit
