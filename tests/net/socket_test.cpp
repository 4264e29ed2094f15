#include "net/socket.h"
#include "net/translation_socket.h"
#include "platform/sockets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t SteeredAddress() {
    return 0x0A000005u;
}

TEST(LocalAddress, IsInjectableAndFallsBackToTheHostLookUp) {
    SetLocalAddressSource(SteeredAddress);
    EXPECT_EQ(GetLocalIPv4Address(), 0x0A000005u);
    SetLocalAddressSource(nullptr);
    EXPECT_EQ(GetLocalIPv4Address(), platform::LookUpLocalHostIPv4());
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
    EXPECT_EQ(socket.Receive(), 2u);
    EXPECT_EQ(socket.Buffer()[1], 'e');

    platform::CloseSocket(theirs);
    EXPECT_FALSE(socket.Send(hello, sizeof hello)); // no signal, an error code instead
    EXPECT_NE(socket.LastError(), 0);
    platform::CloseSocket(ours);
}

} // namespace
