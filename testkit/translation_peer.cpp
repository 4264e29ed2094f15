/*
 * Acts as the server end of one translation connection, without a thread: each call blocks the
 * test for a bounded wait. Accept must succeed before ReadRequest or Write can do anything useful.
 * ReadRequest gathers bytes in received_ until a whole request is there, while Answer only builds
 * bytes, which the test may split across several Write calls.
 */
#include "testkit/translation_peer.h"

#include <algorithm>

namespace testkit {

namespace {

constexpr uint32_t Loopback = 127u << 24 | 1u;
constexpr size_t HeaderSize = 12;

uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

TranslationPeer::TranslationPeer() {
    listening_ = platform::OpenListeningSocket(Loopback, 0, port_);
}

TranslationPeer::~TranslationPeer() {
    Close();
    if (listening_ != platform::NoSocket) {
        platform::CloseSocket(listening_);
    }
}

bool TranslationPeer::Accept(uint32_t timeoutMs) {
    connection_ = platform::AcceptConnection(listening_, timeoutMs);
    // The 100 ms limit matches the step by which ReadRequest counts its waiting; change both
    // together.
    return connection_ != platform::NoSocket && platform::SetSocketTimeouts(connection_, 100, 2000);
}

std::optional<TranslationPeer::Request> TranslationPeer::ReadRequest(uint32_t timeoutMs) {
    // Counts receives, not real time: each adds 100 even when data came at once, so 2000 allows at
    // most 20. A timeout of 0 looks only at bytes already buffered.
    for (uint32_t waited = 0; connection_ != platform::NoSocket; waited += 100) {
        // The search starts behind the header, whose numbers may contain zeros, and moves by whole
        // units. In 41 00 00 42 the two zeros belong to different units and don't end the text.
        for (size_t at = HeaderSize; at + 1 < received_.size(); at += 2) {
            if (received_[at] != 0 || received_[at + 1] != 0) {
                continue;
            }
            Request request;
            request.bytes.assign(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(at + 2));
            // Bytes after the terminator stay, so two requests received together are returned by
            // two calls.
            received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(at + 2));
            request.id = static_cast<int32_t>(LittleEndian32(request.bytes, 0));
            request.source = LittleEndian32(request.bytes, 4);
            request.target = LittleEndian32(request.bytes, 8);
            // The bound leaves out the terminator: two characters make 18 bytes, and the units at
            // 12 and 14 are taken but not the one at 16.
            for (size_t unit = HeaderSize; unit + 3 < request.bytes.size(); unit += 2) {
                request.text.push_back(
                    static_cast<char16_t>(request.bytes[unit] | request.bytes[unit + 1] << 8));
            }
            return request;
        }
        if (waited >= timeoutMs) {
            break;
        }
        std::vector<uint8_t> space(512);
        const platform::SocketTransfer transfer =
            platform::ReceiveOnSocket(connection_, space.data(), space.size());
        if (transfer.status == platform::SocketStatus::Done && transfer.count == 0) {
            break;
        }
        if (transfer.status == platform::SocketStatus::Done) {
            received_.insert(received_.end(), space.begin(),
                             space.begin() + static_cast<std::ptrdiff_t>(transfer.count));
        }
    }
    return std::nullopt;
}

std::vector<uint8_t> TranslationPeer::Answer(int32_t id, std::u16string_view text) {
    std::vector<uint8_t> bytes;
    // Low byte first: id 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(id) >> shift));
    }
    bytes.insert(bytes.end(), 8, 0xEE);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), 2, 0);
    return bytes;
}

bool TranslationPeer::Write(std::span<const uint8_t> bytes) {
    size_t sent = 0;
    while (connection_ != platform::NoSocket && sent < bytes.size()) {
        const platform::SocketTransfer transfer =
            platform::SendOnSocket(connection_, bytes.data() + sent, bytes.size() - sent);
        if (transfer.status != platform::SocketStatus::Done) {
            return false;
        }
        sent += transfer.count;
    }
    // False if the connection was absent with bytes to send; an empty span gives true.
    return sent == bytes.size();
}

void TranslationPeer::Close() {
    if (connection_ != platform::NoSocket) {
        platform::CloseSocket(connection_);
        connection_ = platform::NoSocket;
    }
}

} // namespace testkit
