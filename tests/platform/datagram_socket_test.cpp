/*
 * Opens pairs of non-blocking datagram sockets on the loopback address and sends between them.
 * Asking for port 0 lets the system pick one, which comes back through the last argument and is
 * then the address the other side sends to. As a receive may find nothing yet, the helper polls
 * until the datagram is there. Both tests close by hand the handles they opened.
 */
#include "platform/clock.h"
#include "platform/sockets.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Receives on the non-blocking socket until a datagram comes or a second has passed.
platform::SocketTransfer ReceiveWithin(platform::SocketHandle handle, std::array<uint8_t, 64>& space,
                                       uint32_t& address, uint16_t& port) {
    const uint32_t start = platform::MonotonicTickMs();
    for (;;) {
        const platform::SocketTransfer got =
            platform::ReceiveDatagram(handle, space.data(), space.size(), address, port);
        // Unsigned subtraction stays right when the tick wraps: a start of 0xFFFFFFF0 and a
        // present tick of 0x10 give 32 ms. An error status also ends the wait at once, and after
        // the second has passed the caller gets WouldBlock.
        if (got.status != platform::SocketStatus::WouldBlock || platform::MonotonicTickMs() - start > 1000) {
            return got;
        }
        platform::SleepMs(1);
    }
}

TEST(DatagramSocket, CarriesADatagramBothWaysAndNamesItsSender) {
    uint16_t firstPort = 0, secondPort = 0;
    const platform::SocketHandle first =
        platform::OpenDatagramSocket(platform::LoopbackAddress, 0, firstPort);
    const platform::SocketHandle second =
        platform::OpenDatagramSocket(platform::LoopbackAddress, 0, secondPort);
    ASSERT_NE(first, platform::NoSocket);
    ASSERT_NE(second, platform::NoSocket);
    EXPECT_NE(firstPort, 0);

    std::array<uint8_t, 64> space{};
    uint32_t address = 0;
    uint16_t port = 0;
    EXPECT_EQ(platform::ReceiveDatagram(first, space.data(), space.size(), address, port).status,
              platform::SocketStatus::WouldBlock)
        << "non-blocking with nothing waiting";

    // The bytes not listed are zero. The datagram is 40 bytes and the receiving space 64, so a
    // count of 40 is the datagram's own length and not the buffer's.
    const uint8_t hello[40] = {0x2E, 0xE0, 7};
    const platform::SocketTransfer sent =
        platform::SendDatagram(first, platform::LoopbackAddress, secondPort, hello, sizeof hello);
    EXPECT_EQ(sent.status, platform::SocketStatus::Done);
    EXPECT_EQ(sent.count, 40u);

    const platform::SocketTransfer got = ReceiveWithin(second, space, address, port);
    ASSERT_EQ(got.status, platform::SocketStatus::Done);
    EXPECT_EQ(got.count, 40u);
    EXPECT_EQ(space[2], 7);
    EXPECT_EQ(address, platform::LoopbackAddress);
    EXPECT_EQ(port, firstPort);

    platform::CloseSocket(first);
    platform::CloseSocket(second);
}

TEST(DatagramSocket, ABoundPortCannotBeBoundTwice) {
    uint16_t port = 0, again = 0;
    const platform::SocketHandle first = platform::OpenDatagramSocket(platform::LoopbackAddress, 0, port);
    ASSERT_NE(first, platform::NoSocket);
    // The first socket must still be open here, as it is what keeps the port occupied.
    EXPECT_EQ(platform::OpenDatagramSocket(platform::LoopbackAddress, port, again), platform::NoSocket);
    platform::CloseSocket(first);
}

} // namespace
