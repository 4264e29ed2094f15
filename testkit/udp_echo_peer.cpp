/*
 * Echoes datagrams from a background thread that alternates between taking in what has arrived and
 * sending back what is due. Delayed replies wait in a queue local to that thread, so only the stop
 * flag and the two counters are shared while it runs.
 */
#include "testkit/udp_echo_peer.h"

#include "platform/clock.h"

#include <array>
#include <deque>
#include <vector>

namespace testkit {

namespace {

constexpr uint32_t WaitStepMs = 5;

struct HeldReply {
    uint32_t due;
    uint32_t address;
    uint16_t port;
    std::vector<uint8_t> bytes;
};

} // namespace

UdpEchoPeer::UdpEchoPeer() : UdpEchoPeer(Options()) {}

UdpEchoPeer::UdpEchoPeer(const Options& options) : options_(options) {
    socket_ = platform::OpenDatagramSocket(platform::LoopbackAddress, 0, port_);
    if (socket_ != platform::NoSocket) {
        thread_ = std::thread([this] { Run(); });
    }
}

UdpEchoPeer::~UdpEchoPeer() {
    // The flag must be set before the join or Run would never end. Replies still held then are not
    // sent, and the socket is closed only once the thread is done with it.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    platform::CloseSocket(socket_);
}

void UdpEchoPeer::Run() {
    std::deque<HeldReply> held;
    while (!stop_.load()) {
        const platform::SocketHandle handles[] = {socket_};
        platform::WaitForSocketInput(handles, WaitStepMs);
        for (;;) {
            std::array<uint8_t, 512> space{};
            HeldReply reply{};
            const platform::SocketTransfer got =
                platform::ReceiveDatagram(socket_, space.data(), space.size(), reply.address, reply.port);
            if (got.status != platform::SocketStatus::Done) {
                break;
            }
            const int count = ++received_;
            // Counting starts at 1, so dropEvery 3 loses the third, the sixth and so on. Lost ones
            // count as received but not as echoed.
            if (options_.dropEvery > 0 && count % options_.dropEvery == 0) {
                continue;
            }
            reply.due = platform::MonotonicTickMs() + options_.delayMs;
            reply.bytes.assign(space.begin(), space.begin() + static_cast<std::ptrdiff_t>(got.count));
            held.push_back(std::move(reply));
        }
        const uint32_t now = platform::MonotonicTickMs();
        // The signed difference survives the tick counter's wrap: with now 0xFFFFFFFE and due 5 it
        // is -7, so not yet due. One shared delay keeps the queue in due order, so checking the
        // front is enough.
        while (!held.empty() && static_cast<int32_t>(now - held.front().due) >= 0) {
            const HeldReply& reply = held.front();
            platform::SendDatagram(socket_, reply.address, reply.port, reply.bytes.data(),
                                   reply.bytes.size());
            ++echoed_;
            held.pop_front();
        }
    }
}

} // namespace testkit
