#pragma once

#include "platform/sockets.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testkit {

// A translation server on 127.0.0.1 for the translation client's tests, driven step by step from
// the test's own thread: it takes the client's connection, reads whole requests (id, source word,
// target word, UTF-16LE text and its NUL) and writes answers in whatever pieces the test asks for.
class TranslationPeer {
  public:
    struct Request {
        int32_t id = 0;
        uint32_t source = 0;
        uint32_t target = 0;
        std::u16string text;
        std::vector<uint8_t> bytes;
    };

    TranslationPeer();
    ~TranslationPeer();
    TranslationPeer(const TranslationPeer&) = delete;
    TranslationPeer& operator=(const TranslationPeer&) = delete;

    uint16_t Port() const { return port_; }
    bool Accept(uint32_t timeoutMs = 2000);
    // The next whole request, or none when none came within the time.
    std::optional<Request> ReadRequest(uint32_t timeoutMs = 2000);
    // An answer: the id, 8 bytes the client skips, the UTF-16LE text and its NUL.
    static std::vector<uint8_t> Answer(int32_t id, std::u16string_view text);
    bool Write(std::span<const uint8_t> bytes);
    // The client's connection goes away.
    void Close();

  private:
    platform::SocketHandle listening_ = platform::NoSocket;
    platform::SocketHandle connection_ = platform::NoSocket;
    uint16_t port_ = 0;
    std::vector<uint8_t> received_;
};

} // namespace testkit
