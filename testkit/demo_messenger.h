#pragma once

#include "platform/sockets.h"
#include "testkit/messenger_peer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

// The demo account's messenger id and mail domain, as qx-mkdemo writes them into the settings.
inline constexpr int32_t DemoMessengerAccountId = 1001;
inline constexpr char DemoMailDomain[] = "messenger.demo";
inline constexpr uint16_t DefaultMessengerPort = 5300;

// The demo's messaging service on 127.0.0.1: one mailbox with a few messages, an address book, a
// start page with links inside the service and outside it, and a game master who answers in GM chat.
// Written from the line protocol on the service's side; served from the demo server's loop.
class DemoMessenger {
  public:
    explicit DemoMessenger(std::function<void(const std::string&)> log);
    ~DemoMessenger();
    DemoMessenger(const DemoMessenger&) = delete;
    DemoMessenger& operator=(const DemoMessenger&) = delete;

    // Listens on the port of 127.0.0.1 (0: any free port); false when it cannot be had.
    bool Open(uint16_t port);
    uint16_t Port() const { return port_; }
    // At most this many clients at once; one more is closed at once.
    static constexpr size_t MostClients = 32;

    // The sockets to wait on: every client, and the listener while new clients are taken.
    void AddHandles(std::vector<platform::SocketHandle>& handles, bool listening) const;
    // Takes waiting clients (while listening), reads what they sent and answers, without waiting;
    // true when a client waits but no descriptor is left to take it with.
    bool Serve(bool listening);

    struct Message {
        int id = 0;
        std::u16string from;
        std::u16string date;
        std::u16string subject;
        std::u16string body;
        bool read = false;
    };

  private:
    struct Client {
        platform::SocketHandle handle = platform::NoSocket;
        MessengerLineReader reader;
        bool closing = false;
    };

    void Handle(Client& client, const std::u16string& line);
    void Send(Client& client, std::u16string_view line);
    std::u16string MessageList() const;
    std::u16string AddressList() const;
    std::u16string SenderOf(std::u16string_view from) const;
    Message* Find(int id);

    std::function<void(const std::string&)> log_;
    platform::SocketHandle listener_ = platform::NoSocket;
    uint16_t port_ = 0;
    std::vector<std::unique_ptr<Client>> clients_;
    std::vector<Message> mailbox_;
    std::vector<std::u16string> addresses_;
    int nextMessageId_ = 1;
};

} // namespace testkit
