/*
 * Checks the socket helpers against real local sockets: which address counts as this machine's,
 * host look-up, and a TranslationSocket's single sends and receives. The address source and the
 * network state are process-wide, so the first test puts both back when done.
 */
#include "net/network_state.h"
#include "net/socket.h"
#include "net/translation_socket.h"
#include "platform/sockets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t SteeredAddress() {
    return 0x0A000005u;
}

TEST(LocalAddress, IsInjectableAndFallsBackToTheLastConnection) {
    SetLocalAddressSource(SteeredAddress);
    EXPECT_EQ(GetLocalIPv4Address(), 0x0A000005u);
    // Without a source the address comes from the network state, which is why the next value shows
    // through.
    SetLocalAddressSource(nullptr);
    TheNetworkState().LocalAddress = 0x0A000007u;
    EXPECT_EQ(GetLocalIPv4Address(), 0x0A000007u);
    TheNetworkState().LocalAddress = 0;
}

TEST(LocalAddress, IsThisEndOfAConnectedSocket) {
    uint16_t port = 0;
    // Port 0 has the system choose a free port, which comes back in port.
    const platform::SocketHandle listening =
        platform::OpenListeningSocket(platform::LoopbackAddress, 0, port);
    ASSERT_NE(listening, platform::NoSocket);
    const platform::SocketHandle ours = platform::OpenTcpSocket();
    // No accept is needed: the system completes the handshake for a listening socket and queues
    // the connection.
    ASSERT_TRUE(platform::ConnectSocket(ours, platform::LoopbackAddress, port, 5000));
    EXPECT_EQ(platform::LocalIPv4OfSocket(ours), platform::LoopbackAddress);
    EXPECT_EQ(platform::LocalIPv4OfSocket(platform::NoSocket), 0u);
    platform::CloseSocket(ours);
    platform::CloseSocket(listening);
}

TEST(HostLookUp, ANameThatDoesNotResolveGivesNothing) {
    EXPECT_FALSE(platform::LookUpHostIPv4("").has_value());
    EXPECT_EQ(platform::LookUpHostIPv4("localhost").value_or(0), platform::LoopbackAddress);
}

TEST(TranslationSocket, SendsAndReceivesOnceAndKeepsTheLastError) {
    platform::SocketHandle ours = platform::NoSocket, theirs = platform::NoSocket;
    ASSERT_TRUE(platform::OpenSocketPair(ours, theirs));
    TranslationSocket socket(ours);
    const uint8_t hello[] = {'h', 'e', 'y'};
    ASSERT_TRUE(socket.Send(hello, sizeof hello));
    uint8_t seen[3] = {};
    ASSERT_EQ(platform::ReceiveOnSocket(theirs, seen, sizeof seen).count, 3u);
    EXPECT_EQ(std::memcmp(seen, hello, 3), 0);

    platform::SendOnSocket(theirs, hello, 2);
    // Receive returns the number of bytes and leaves them in Buffer().
    EXPECT_EQ(socket.Receive(), 2u);
    EXPECT_EQ(socket.Buffer()[1], 'e');

    platform::CloseSocket(theirs);
    EXPECT_FALSE(socket.Send(hello, sizeof hello)); // no signal, an error code instead
    EXPECT_NE(socket.LastError(), 0);
    platform::CloseSocket(ours);
}

} // namespace
