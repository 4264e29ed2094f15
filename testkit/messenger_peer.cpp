/*
 * Plays the service end of a loopback connection that carries NUL-ended UTF-16 lines.
 * AcceptWaiting() takes one client at a time, TakeLines() moves the received bytes through the
 * line reader, and Send() encodes a line and hands it to SendBytes(). The reader keeps an
 * unfinished line between calls, so it belongs to the held connection and is reset with it.
 */
#include "testkit/messenger_peer.h"

namespace testkit {

namespace {

constexpr uint32_t Loopback = 127u << 24 | 1u;

} // namespace

std::vector<uint8_t> MessengerLineBytes(std::u16string_view line) {
    std::vector<uint8_t> bytes;
    bytes.reserve(line.size() * 2 + 2);
    for (const char16_t unit : line) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), 2, 0);
    return bytes;
}

void MessengerLineReader::Add(std::span<const uint8_t> bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

std::optional<std::u16string> MessengerLineReader::Next() {
    // The scan goes by whole units, because the high byte of one unit and the low byte of the next
    // may both be zero: 41 00 00 01 holds no NUL unit. An odd last byte waits for its partner.
    for (size_t at = 0; at + 1 < pending_.size(); at += 2) {
        if (pending_[at] != 0 || pending_[at + 1] != 0) {
            continue;
        }
        std::u16string line;
        for (size_t unit = 0; unit < at; unit += 2) {
            line.push_back(static_cast<char16_t>(pending_[unit] | pending_[unit + 1] << 8));
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at + 2));
        return line;
    }
    return std::nullopt;
}

MessengerPeer::MessengerPeer() {
    listening_ = platform::OpenListeningSocket(Loopback, 0, port_);
}

MessengerPeer::~MessengerPeer() {
    CloseConnection();
    platform::CloseSocket(listening_);
}

bool MessengerPeer::AcceptWaiting() {
    if (connection_ == platform::NoSocket) {
        connection_ = platform::AcceptConnection(listening_, 0);
        if (connection_ != platform::NoSocket) {
            ++accepted_;
            // TakeLines() reads until nothing is left, so a blocking socket would hold up the
            // test's thread there.
            platform::SetSocketBlocking(connection_, false);
        }
    }
    return Connected();
}

std::vector<std::u16string> MessengerPeer::TakeLines() {
    uint8_t space[4096];
    while (connection_ != platform::NoSocket) {
        const platform::SocketTransfer got = platform::ReceiveOnSocket(connection_, space, sizeof space);
        if (got.status != platform::SocketStatus::Done || got.count == 0) {
            break;
        }
        reader_.Add(std::span<const uint8_t>(space, got.count));
    }
    std::vector<std::u16string> lines;
    while (std::optional<std::u16string> line = reader_.Next()) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

bool MessengerPeer::Send(std::u16string_view line) {
    return SendBytes(MessengerLineBytes(line));
}

bool MessengerPeer::SendBytes(std::span<const uint8_t> bytes) {
    if (connection_ == platform::NoSocket) {
        return false;
    }
    const platform::SocketTransfer sent = platform::SendOnSocket(connection_, bytes.data(), bytes.size());
    return sent.status == platform::SocketStatus::Done && sent.count == bytes.size();
}

void MessengerPeer::CloseConnection() {
    platform::CloseSocket(connection_);
    connection_ = platform::NoSocket;
    // A half-received line must not become the start of the next connection's first line.
    reader_ = MessengerLineReader{};
}

} // namespace testkit
