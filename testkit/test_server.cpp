/*
 * Plays a list of steps against one client over loopback. The builder calls only append to
 * script_; Start hands the list to a thread that accepts one connection, reads four seed bytes
 * unless editServer is set, builds the ciphers from them and runs the steps until one fails. The
 * seed, received packets and failures are shared under mutex_. script_, ciphers_ and gamePhase_
 * have no lock, so finish the script before Start, and read the ciphers from the test thread only
 * after Finished or Join.
 */
#include "testkit/test_server.h"

#include "platform/settings_store.h"

#include <cstdio>

namespace testkit {

namespace {

std::string Hex(uint8_t id) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", id);
    return text;
}

} // namespace

CipherConstants TestServer::ReadServerCipherConstants() {
    return ReadCipherConstants(platform::TheSettingsStore());
}

// Asking for port 0 lets the system pick a free one, reported through port_. A failed listen is
// recorded as a failure rather than thrown, so a test sees it through Failures.
TestServer::TestServer() {
    listening_ = platform::OpenListeningSocket(platform::LoopbackAddress, 0, port_);
    if (listening_ == platform::NoSocket) {
        Fail("cannot listen on 127.0.0.1");
    }
}

// Join comes first because the thread uses both sockets until Run returns. A script still waiting
// therefore holds up the destructor.
TestServer::~TestServer() {
    Join();
    platform::CloseSocket(client_);
    platform::CloseSocket(listening_);
}

TestServer& TestServer::Expect(uint8_t id) {
    script_.push_back({Step::Kind::Expect, id, {}, {}});
    return *this;
}

TestServer& TestServer::ExpectEventually(uint8_t id) {
    script_.push_back({Step::Kind::ExpectEventually, id, {}, {}});
    return *this;
}

TestServer& TestServer::Send(std::vector<uint8_t> packet) {
    script_.push_back({Step::Kind::Send, 0, std::move(packet), {}});
    return *this;
}

TestServer& TestServer::SendRaw(std::vector<uint8_t> bytes) {
    script_.push_back({Step::Kind::SendRaw, 0, std::move(bytes), {}});
    return *this;
}

TestServer& TestServer::SendCipheredRaw(std::vector<uint8_t> bytes) {
    script_.push_back({Step::Kind::SendCipheredRaw, 0, std::move(bytes), {}});
    return *this;
}

TestServer& TestServer::EnterGamePhase() {
    script_.push_back({Step::Kind::EnterGamePhase, 0, {}, {}});
    return *this;
}

TestServer& TestServer::CloseConnection() {
    script_.push_back({Step::Kind::Close, 0, {}, {}});
    return *this;
}

TestServer& TestServer::ExpectClientClose() {
    script_.push_back({Step::Kind::ExpectClientClose, 0, {}, {}});
    return *this;
}

TestServer& TestServer::Then(std::function<void()> action) {
    script_.push_back({Step::Kind::Then, 0, {}, std::move(action)});
    return *this;
}

// The options are copied before the thread exists, so Run reads them without a lock. Call Join
// before starting again: assigning over a joinable std::thread ends the program.
void TestServer::Start(const Options& options) {
    options_ = options;
    thread_ = std::thread([this] { Run(); });
}

void TestServer::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

// Takes mutex_ itself, and std::mutex is not recursive, so a caller must not already hold it.
void TestServer::Fail(std::string message) {
    std::lock_guard lock(mutex_);
    failures_.push_back(std::move(message));
}

std::optional<std::array<uint8_t, 4>> TestServer::ReceivedSeed() const {
    std::lock_guard lock(mutex_);
    return seed_;
}

std::vector<std::vector<uint8_t>> TestServer::ReceivedPackets() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> TestServer::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void TestServer::Run() {
    client_ = platform::AcceptConnection(listening_, options_.timeoutMs);
    if (client_ == platform::NoSocket) {
        Fail("no client connected");
        finished_ = true;
        return;
    }
    // With these limits a silent client makes the current step fail instead of blocking the
    // thread, and Join with it, for good.
    platform::SetSocketTimeouts(client_, options_.timeoutMs, options_.timeoutMs);
    if (!options_.editServer) {
        std::vector<uint8_t> seed;
        if (!ReadRaw(4, seed)) {
            Fail("no seed");
            finished_ = true;
            return;
        }
        const std::array<uint8_t, 4> seedBytes{seed[0], seed[1], seed[2], seed[3]};
        {
            std::lock_guard lock(mutex_);
            seed_ = seedBytes;
        }
        // The ciphers are keyed with the seed, so they can't exist earlier, and the seed itself is
        // read raw. For an edit server the pointer stays null and bytes pass unchanged in both
        // directions.
        ciphers_ = std::make_unique<ServerCiphers>(seedBytes, options_.seedFlag, options_.constants);
    }
    for (const Step& step : script_) {
        if (!RunStep(step)) {
            break;
        }
    }
    finished_ = true;
}

bool TestServer::RunStep(const Step& step) {
    switch (step.kind) {
    case Step::Kind::Expect: {
        const std::optional<std::vector<uint8_t>> packet = ReadClientPacket();
        if (!packet) {
            Fail("expected packet " + Hex(step.id) + ", got none");
            return false;
        }
        if ((*packet)[0] != step.id) {
            Fail("expected packet " + Hex(step.id) + ", got " + Hex((*packet)[0]));
            return false;
        }
        return true;
    }
    // Skipped packets still end up in received_. The timeout applies to each receive, not to the
    // whole step, so a client that keeps sending other packets keeps this loop going.
    case Step::Kind::ExpectEventually:
        for (;;) {
            const std::optional<std::vector<uint8_t>> packet = ReadClientPacket();
            if (!packet) {
                Fail("expected packet " + Hex(step.id) + " eventually, got none");
                return false;
            }
            if ((*packet)[0] == step.id) {
                return true;
            }
        }
    case Step::Kind::Send: {
        if (!gamePhase_) {
            return WriteAll(step.bytes);
        }
        // Compression comes before the cipher, so the receiving side has to undo the cipher first
        // and then decompress.
        std::vector<uint8_t> coded;
        HuffmanEncodePacket(step.bytes.data(), step.bytes.size(), coded);
        if (ciphers_) {
            ciphers_->CipherOutput(coded.data(), coded.size());
        }
        return WriteAll(coded);
    }
    case Step::Kind::SendRaw:
        return WriteAll(step.bytes);
    case Step::Kind::SendCipheredRaw: {
        // Ciphering works in place and the step is const, so it needs a copy. Unlike Send, this
        // ciphers in either phase.
        std::vector<uint8_t> bytes = step.bytes;
        if (ciphers_) {
            ciphers_->CipherOutput(bytes.data(), bytes.size());
        }
        return WriteAll(bytes);
    }
    case Step::Kind::EnterGamePhase:
        // Only the flag changes. Client bytes already waiting in pendingInput_ are still raw, so
        // the next packet is deciphered with the game cipher even if it arrived earlier.
        gamePhase_ = true;
        return true;
    case Step::Kind::Close:
        platform::CloseSocket(client_);
        // Clearing the handle keeps the destructor from closing the same socket a second time.
        client_ = platform::NoSocket;
        return true;
    case Step::Kind::ExpectClientClose: {
        uint8_t byte;
        for (;;) {
            const platform::SocketTransfer received = platform::ReceiveOnSocket(client_, &byte, 1);
            // A successful receive of zero bytes is how TCP reports an orderly close. Bytes the
            // client sent before closing are read and discarded; any status other than Done fails
            // the step.
            if (received.status == platform::SocketStatus::Done && received.count == 0) {
                return true;
            }
            if (received.status != platform::SocketStatus::Done) {
                Fail("the client did not close");
                return false;
            }
        }
    }
    case Step::Kind::Then:
        step.action();
        return true;
    }
    return false;
}

// Receives whatever is there and keeps the surplus: if 4 bytes are asked for and 10 arrive, 4 go
// to out and 6 wait in pendingInput_ for the next call. On failure out is untouched and a partial
// read stays buffered.
bool TestServer::ReadRaw(size_t count, std::vector<uint8_t>& out) {
    while (pendingInput_.size() < count) {
        uint8_t chunk[4096];
        const platform::SocketTransfer received = platform::ReceiveOnSocket(client_, chunk, sizeof chunk);
        if (received.status != platform::SocketStatus::Done || received.count == 0) {
            return false;
        }
        pendingInput_.insert(pendingInput_.end(), chunk, chunk + received.count);
    }
    out.assign(pendingInput_.begin(), pendingInput_.begin() + static_cast<ptrdiff_t>(count));
    pendingInput_.erase(pendingInput_.begin(), pendingInput_.begin() + static_cast<ptrdiff_t>(count));
    return true;
}

std::optional<std::vector<uint8_t>> TestServer::ReadClientPacket() {
    // Bytes are deciphered only as framing takes them, so a phase change between two packets
    // finds the next packet's bytes untouched.
    const auto readPlain = [this](size_t count, std::vector<uint8_t>& packet) {
        std::vector<uint8_t> raw;
        if (!ReadRaw(count, raw)) {
            return false;
        }
        for (uint8_t byte : raw) {
            if (ciphers_) {
                byte = gamePhase_ ? ciphers_->DecipherGameByte(byte) : ciphers_->DecipherLoginByte(byte);
            }
            packet.push_back(byte);
        }
        return true;
    };
    std::vector<uint8_t> packet;
    if (!readPlain(1, packet)) {
        return std::nullopt;
    }
    size_t length;
    if (ServerIsVariable(packet[0])) {
        if (!readPlain(2, packet)) {
            return std::nullopt;
        }
        // The length is big-endian and counts the id and its own two bytes, so 3 is the minimum.
        // Bytes 0x00 0x0C give 12, of which 9 are still to be read.
        length = (size_t{packet[1]} << 8) | packet[2];
        if (length < 3) {
            Fail("client packet " + Hex(packet[0]) + " with length below 3");
            return std::nullopt;
        }
    } else if (const std::optional<size_t> fixed = ServerFixedLength(packet[0])) {
        length = *fixed;
    } else {
        Fail("unknown client packet " + Hex(packet[0]));
        return std::nullopt;
    }
    // The comparison guards the unsigned subtraction from wrapping, and skips the read for a
    // packet of fixed length 1, which is already complete.
    if (length > packet.size() && !readPlain(length - packet.size(), packet)) {
        return std::nullopt;
    }
    // Locked only after the last read and the last Fail, which takes the same mutex.
    std::lock_guard lock(mutex_);
    received_.push_back(packet);
    return packet;
}

bool TestServer::WriteAll(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, so the loop resumes at the first unsent one.
        // An empty vector succeeds without a send.
        const platform::SocketTransfer result =
            platform::SendOnSocket(client_, bytes.data() + sent, bytes.size() - sent);
        if (result.status != platform::SocketStatus::Done) {
            Fail("send to the client failed");
            return false;
        }
        sent += result.count;
    }
    return true;
}

} // namespace testkit
