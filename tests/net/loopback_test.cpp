/*
 * Each test scripts a test server with a chain of expected and sent packets, starts it with the
 * cipher options, and runs a real client connection against it over loopback. The client moves
 * only when the test polls it, so tests alternate between queueing a packet and pumping until a
 * packet count, a close or the end of the script is reached. Received packets are compared with
 * the clear bytes that were built, which covers the seed, both cipher phases and compression at
 * once. The session seed, the local address source and the preferences are process-wide, so the
 * fixture resets them around each test. The server must be joined before its failures and records
 * are read.
 */
#include "core/hook_tables.h"
#include "net/builders/action_builders.h"
#include "net/builders/login_builders.h"
#include "net/cipher_constants.h"
#include "net/connection.h"
#include "net/keystream.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/socket.h"
#include "net/wire_order.h"
#include "platform/clock.h"
#include "settings/preferences.h"
#include "testkit/server_protocol.h"
#include "testkit/test_server.h"
#include "testkit/unanswering_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class ClientConnection : public Connection {
  public:
    // The span is only a view of bytes the connection holds, so each packet is copied to stay
    // readable for the comparisons at the end of a test.
    void OnPacket(std::span<const uint8_t> packet) override {
        packets.emplace_back(packet.begin(), packet.end());
    }
    // Counted rather than flagged, so that a loss reported twice fails a test that expects one.
    void OnDisconnect(const char*) override { ++disconnects; }

    std::vector<Bytes> packets;
    int disconnects = 0;
};

// The four bytes all differ, so a seed sent in the wrong byte order cannot pass for the right one:
// the server has to see 0x0A, 0x14, 0x1E, 0x28 in that order.
uint32_t LocalAddressForTests() {
    return 0x0A141E28u;
}

// Polls the client until the condition holds or five seconds have passed.
bool PumpUntil(ClientConnection& client, const std::function<bool()>& done) {
    const uint32_t start = platform::MonotonicTickMs();
    // The condition is checked before the clock and before a poll. One that already holds returns
    // without touching the client, and what the last poll brought in still counts when the time is
    // up.
    while (!done()) {
        if (platform::MonotonicTickMs() - start > 5000) {
            return false;
        }
        client.Poll();
        platform::SleepMs(1);
    }
    return true;
}

Bytes AllByteValues() {
    Bytes payload;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int value = 0; value < 256; ++value) {
        payload.push_back(static_cast<uint8_t>(value));
    }
    return testkit::MakeServerPacket(0x1C, payload);
}

// Gives the form in which the client hands a server packet to OnPacket: a variable packet has its
// length field turned to host order, a fixed one is unchanged. The packet is taken by value, so
// the caller keeps the wire form it sent.
Bytes AsDispatched(Bytes packet) {
    if (testkit::ServerIsVariable(packet[0])) {
        LengthFieldToHostOrder(packet.data());
    }
    return packet;
}

class Loopback : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        SetLocalAddressSource(LocalAddressForTests);
        // The server gets the same cipher constants the process uses, since both ends must derive
        // the same keystream for the packet comparisons to hold.
        options.constants = TheCipherConstants();
    }
    void TearDown() override { ResetProcessState(); }

    // Joins first, so the script has ended and its list of failures is complete. ADD_FAILURE does
    // not stop the test, so all of them are reported, and the checks after this call can read the
    // server's records.
    void ExpectNoServerFailures() {
        server.Join();
        for (const std::string& failure : server.Failures()) {
            ADD_FAILURE() << failure;
        }
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    testkit::TestServer server;
    testkit::TestServer::Options options;
    ClientConnection client;
};

// With no address source set, the seed has to come from the local end of the connected socket,
// which is the loopback address here. GetLocalIPv4Address must agree with it.
TEST_F(Loopback, WithoutASteeredAddressTheSeedIsThisEndOfTheConnection) {
    SetLocalAddressSource(nullptr);
    server.Expect(0x80);
    server.Start(options);

    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    EXPECT_EQ(TheNetworkState().SessionSeed, platform::LoopbackAddress);
    EXPECT_EQ(GetLocalIPv4Address(), platform::LoopbackAddress);
    uint8_t login[62];
    PacketWriter loginWriter(login);
    BuildLoginPacket(loginWriter, "account", "secret", 4);
    client.QueuePacket(loginWriter.Finish());
    // The script sends nothing back, so the end of the script is the only sign that the login
    // arrived.
    ASSERT_TRUE(PumpUntil(client, [&] { return server.Finished(); }));
    ExpectNoServerFailures();
}

TEST_F(Loopback, LoginPhaseSeedCipherAndRawServerPackets) {
    // One fixed and one variable packet are sent back to back, so the client must find the border
    // between them itself, even when both arrive in one read.
    const Bytes refusal = testkit::MakeServerPacket(0x82, {3});
    const Bytes speech = testkit::MakeServerPacket(0x1C, {'h', 'i', 0});
    server.Expect(0x80).Send(refusal).Send(speech).Expect(0xA0);
    server.Start(options);

    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    EXPECT_EQ(TheNetworkState().SessionSeed, LocalAddressForTests());
    uint8_t login[62];
    PacketWriter loginWriter(login);
    BuildLoginPacket(loginWriter, "account", "secret", 4);
    client.QueuePacket(loginWriter.Finish());
    // Both replies are awaited before the server is selected, which keeps the client in step with
    // the script: 0xA0 is expected only after the two sends.
    ASSERT_TRUE(PumpUntil(client, [&] { return client.packets.size() == 2; }));
    uint8_t select[3];
    PacketWriter selectWriter(select);
    BuildSelectServerPacket(selectWriter, 1);
    client.QueuePacket(selectWriter.Finish());
    ASSERT_TRUE(PumpUntil(client, [&] { return server.Finished(); }));
    ExpectNoServerFailures();

    EXPECT_EQ(server.ReceivedSeed(), (std::array<uint8_t, 4>{0x0A, 0x14, 0x1E, 0x28}));
    const std::vector<Bytes> received = server.ReceivedPackets();
    ASSERT_EQ(received.size(), 2u);
    // The login array still holds the clear bytes here. The comparison therefore needs the server
    // to decipher correctly and the client to encipher a copy, not the caller's buffer.
    EXPECT_EQ(received[0], Bytes(login, login + 62));
    EXPECT_EQ(received[1], Bytes(select, select + 3));
    EXPECT_EQ(client.packets[0], refusal);
    EXPECT_EQ(client.packets[1], AsDispatched(speech));
}

TEST_F(Loopback, AConnectStartedWithoutWaitingSendsTheSeedOnceMade) {
    server.Expect(0xA0);
    server.Start(options);

    ASSERT_TRUE(client.StartConnect(server.Address(), server.Port()));
    platform::ConnectProgress progress = client.ContinueConnect();
    // At most 5000 turns of at least a millisecond each, so a connect that never completes fails
    // the check below instead of hanging the test.
    for (int turn = 0; turn < 5000 && progress == platform::ConnectProgress::Pending; ++turn) {
        platform::SleepMs(1);
        progress = client.ContinueConnect();
    }
    ASSERT_EQ(progress, platform::ConnectProgress::Connected);
    EXPECT_FALSE(client.IsConnecting());
    uint8_t select[3];
    PacketWriter selectWriter(select);
    BuildSelectServerPacket(selectWriter, 1);
    client.QueuePacket(selectWriter.Finish());
    ASSERT_TRUE(PumpUntil(client, [&] { return server.Finished(); }));
    ExpectNoServerFailures();
    // ContinueConnect has to send the seed when it finds the connection made, as no other call
    // here does so before the first packet is queued.
    EXPECT_EQ(server.ReceivedSeed(), (std::array<uint8_t, 4>{0x0A, 0x14, 0x1E, 0x28}));
    ASSERT_EQ(server.ReceivedPackets().size(), 1u);
    EXPECT_EQ(server.ReceivedPackets()[0], Bytes(select, select + 3))
        << "enciphered as after a waited connect";
}

TEST_F(Loopback, AConnectNobodyAnswersStaysPendingAndPollsLeaveItAlone) {
    testkit::UnansweringPort nowhere;
    ASSERT_NE(nowhere.Port(), 0);
    ASSERT_TRUE(client.StartConnect(platform::LoopbackAddress, nowhere.Port()));
    // Poll and ContinueConnect alternate so that a poll which took the unfinished socket for a
    // lost one would show at once, as a changed progress or a counted disconnect.
    for (int turn = 0; turn < 20; ++turn) {
        client.Poll();
        EXPECT_EQ(client.ContinueConnect(), platform::ConnectProgress::Pending);
    }
    EXPECT_TRUE(client.IsOpen());
    EXPECT_TRUE(client.IsConnecting());
    EXPECT_EQ(client.disconnects, 0) << "a connect under way is no lost connection";
    PacketWriter ping(2);
    BuildPingPacket(ping, 0);
    // The packet is dropped, not held back until the connection is made. Held back, it would go
    // out ahead of the login.
    client.QueuePacket(ping.Finish());
    EXPECT_EQ(client.SendCount(), 0u) << "nothing is queued ahead of the seed and the login";
    client.Close();
    EXPECT_FALSE(client.IsConnecting());
    // Once closed, there is no attempt left to continue, so the answer is Failed and not Pending,
    // which would keep a caller waiting.
    EXPECT_EQ(client.ContinueConnect(), platform::ConnectProgress::Failed);
}

TEST_F(Loopback, AConnectRefusedEndsClosedWithoutReportingALoss) {
    uint16_t port = 0;
    // Port 0 lets the system pick a free port, which comes back in the last argument. Closing the
    // listener then leaves a port where nobody accepts.
    const platform::SocketHandle listener = platform::OpenListeningSocket(platform::LoopbackAddress, 0, port);
    platform::CloseSocket(listener);
    // Starts as Failed because the refusal may already come from StartConnect, which then returns
    // false. Both ways lead to the same checks below.
    platform::ConnectProgress progress = platform::ConnectProgress::Failed;
    if (client.StartConnect(platform::LoopbackAddress, port)) {
        progress = client.ContinueConnect();
        for (int turn = 0; turn < 5000 && progress == platform::ConnectProgress::Pending; ++turn) {
            platform::SleepMs(1);
            progress = client.ContinueConnect();
        }
    }
    EXPECT_EQ(progress, platform::ConnectProgress::Failed);
    EXPECT_FALSE(client.IsOpen());
    // The connection was never made, so OnDisconnect must stay silent: the caller learns of the
    // failure from the progress alone.
    EXPECT_EQ(client.disconnects, 0);
}

TEST_F(Loopback, GamePhaseKeystreamCompressionAndDigestWithEverySymbol) {
    // Both values of the seed flag are run, each with a server and a client of its own, so no
    // cipher state passes from one round to the next.
    for (const bool seedFlag : {true, false}) {
        testkit::TestServer gameServer;
        ClientConnection gameClient;
        // Set before Connect and different from the test address 0x0A141E28. The game login must
        // carry this value at bytes 1 to 4, so Connect may not replace a session seed that is
        // already there.
        TheNetworkState().SessionSeed = 0x5566AA01u;
        testkit::TestServer::Options gameOptions = options;
        gameOptions.seedFlag = seedFlag;
        // 36 payload bytes after the id make 37, the fixed length of 0x1B.
        const Bytes confirm = testkit::MakeServerPacket(0x1B, Bytes(36, 0x11));
        // The server enters the game phase before it expects anything, so the very first packet
        // from the client must already use the game cipher.
        gameServer.EnterGamePhase().Expect(0x91).Send(AllByteValues()).Send(confirm).Expect(0x06);
        gameServer.Start(gameOptions);

        // The flag is set before connecting and has to match the server's option, or the two ends
        // would not agree.
        gameClient.SetSeedFlag(seedFlag);
        ASSERT_TRUE(gameClient.Connect(gameServer.Address(), gameServer.Port()));
        // Stream mode goes on after the connect and before the first packet is queued, to match
        // the script's early game phase.
        gameClient.SetStreamMode(true);
        uint8_t gameLogin[65];
        PacketWriter gameLoginWriter(gameLogin);
        BuildGameLoginPacket(gameLoginWriter, "account", "secret");
        gameClient.QueuePacket(gameLoginWriter.Finish());
        ASSERT_TRUE(PumpUntil(gameClient, [&] { return gameClient.packets.size() == 2; })) << seedFlag;
        // Enough bytes that the keystream table is enciphered again on the way.
        for (int i = 0; i < 80; ++i) {
            PacketWriter use(5);
            BuildUseObjectPacket(use, 0x40000000u + static_cast<uint32_t>(i));
            gameClient.QueuePacket(use.Finish());
        }
        ASSERT_TRUE(PumpUntil(gameClient, [&] { return gameServer.Finished(); }));
        gameServer.Join();
        for (const std::string& failure : gameServer.Failures()) {
            ADD_FAILURE() << failure << " (seed flag " << seedFlag << ")";
        }
        const std::vector<Bytes> received = gameServer.ReceivedPackets();
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0], Bytes(gameLogin, gameLogin + 65));
        EXPECT_EQ(ReadWireUInt32(received[0].data() + 1), 0x5566AA01u);
        ASSERT_EQ(gameClient.packets.size(), 2u);
        // The payload holds each byte value once, so a single wrong code in the decompression
        // shows here.
        EXPECT_EQ(gameClient.packets[0], AsDispatched(AllByteValues()));
        EXPECT_EQ(gameClient.packets[1], confirm);
        EXPECT_EQ(gameClient.disconnects, 0);
    }
}

TEST_F(Loopback, LoginThenGamePhaseOnOneConnection) {
    const Bytes complete = testkit::MakeServerPacket(0x55, {});
    // The same packet is sent twice, once on each side of the phase change, so the client must
    // read it first in its raw login form and then in its game form.
    server.Expect(0x80).Send(complete).EnterGamePhase().Expect(0x5D).Send(complete);
    server.Start(options);
    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    PacketWriter login(62);
    BuildLoginPacket(login, "a", "b", 0);
    client.QueuePacket(login.Finish());
    // The first reply must be handled before stream mode goes on, because the server sent it in
    // the login phase. Switching earlier would make the client read raw bytes as a game stream.
    ASSERT_TRUE(PumpUntil(client, [&] { return client.packets.size() == 1; }));
    client.SetStreamMode(true);
    uint8_t play[73];
    PacketWriter playWriter(play);
    BuildPlayCharacterPacket(playWriter, "Hero", MakeClientBlock(1, false, 2, 0), 0);
    client.QueuePacket(playWriter.Finish());
    ASSERT_TRUE(PumpUntil(client, [&] { return client.packets.size() == 2; }));
    ExpectNoServerFailures();
    const std::vector<Bytes> received = server.ReceivedPackets();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], Bytes(play, play + 73));
}

TEST_F(Loopback, ServerCloseIsReportedOnce) {
    server.Send(testkit::MakeServerPacket(0x55, {})).CloseConnection();
    server.Start(options);
    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    // Waits for the close and not for the packet, so the packet count below also shows that the
    // data ahead of the close was not lost.
    ASSERT_TRUE(PumpUntil(client, [&] { return !client.IsOpen(); }));
    ExpectNoServerFailures();
    EXPECT_EQ(client.packets.size(), 1u);
    EXPECT_EQ(client.disconnects, 1);
}

// A server that closes while the client's last packet waits unread resets the connection. The
// packet it sent before still reaches the client, and the close is reported after it.
TEST_F(Loopback, APacketJustBeforeAResetIsHandledBeforeTheClose) {
    const Bytes refusal = testkit::MakeServerPacket(0x82, {1});
    // Atomic because the script's step reads it while the test thread sets it.
    std::atomic<bool> loginSent = false;
    server.Send(refusal)
        .Then([&] {
            // Holds the script between its send and its close until the login is on its way, so
            // there is something unread when the server closes.
            while (!loginSent) {
                platform::SleepMs(1);
            }
        })
        .CloseConnection();
    server.Start(options);
    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    // The login goes out once the server took the seed, so that it is still unread at the close.
    while (!server.ReceivedSeed() && !server.Finished()) {
        // The wait also ends with the script, so a server that stopped before it took the seed
        // cannot hang the test here.
        platform::SleepMs(1);
    }
    uint8_t login[62];
    PacketWriter loginWriter(login);
    BuildLoginPacket(loginWriter, "account", "secret", 4);
    client.QueuePacket(loginWriter.Finish());
    // Flushed before the flag is raised. Otherwise the server could close while the login still
    // sat in the client's queue, and there would be nothing unread to cause the reset.
    client.FlushAll();
    loginSent = true;
    // The client is not polled until the server is done, so the refusal and the close are both
    // waiting when it first reads.
    server.Join();
    ASSERT_TRUE(PumpUntil(client, [&] { return !client.IsOpen(); }));
    ExpectNoServerFailures();
    ASSERT_EQ(client.packets.size(), 1u);
    EXPECT_EQ(client.packets[0], refusal);
    EXPECT_EQ(client.disconnects, 1);
}

TEST_F(Loopback, GarbageInTheGamePhaseClosesTheClient) {
    server.EnterGamePhase()
        .Send(testkit::MakeServerPacket(0x55, {}))
        .SendCipheredRaw({0xFF, 0xFF, 0xFF, 0xFF})
        .Send({0xDD, 0x01, 0x02})
        .ExpectClientClose();
    server.Start(options);
    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    // Set before the first poll, since the script is in the game phase from its first packet on.
    client.SetStreamMode(true);
    ASSERT_TRUE(PumpUntil(client, [&] { return !client.IsOpen(); }));
    ExpectNoServerFailures();
    // The valid packet ahead of the garbage is delivered, and nothing made from the garbage
    // reaches OnPacket. The client ends the connection itself and still reports it as one loss.
    EXPECT_EQ(client.packets.size(), 1u);
    EXPECT_EQ(client.disconnects, 1);
}

TEST_F(Loopback, EditServerModeSendsNoSeedAndNoCipher) {
    // Must be in place before Connect, since the cipher is already expected to be off when Connect
    // returns. The server's editServer option is the matching half.
    ThePreferenceState().editServerAddress = 0x7F000001u;
    options.editServer = true;
    const Bytes complete = testkit::MakeServerPacket(0x55, {});
    server.Expect(0x80).EnterGamePhase().Send(complete).Expect(0x73);
    server.Start(options);
    ASSERT_TRUE(client.Connect(server.Address(), server.Port()));
    EXPECT_FALSE(client.IsCipherEnabled());
    uint8_t login[62];
    PacketWriter loginWriter(login);
    BuildLoginPacket(loginWriter, "a", "b", 0);
    client.QueuePacket(loginWriter.Finish());
    // No reply is awaited here, so the mode changes right behind the queued login, which must
    // still arrive unchanged.
    client.SetStreamMode(true);
    PacketWriter ping(2);
    BuildPingPacket(ping, 0);
    client.QueuePacket(ping.Finish());
    // Both conditions are needed: the server may finish with the ping before the client has polled
    // its reply, or the reply may come before the ping is taken.
    ASSERT_TRUE(PumpUntil(client, [&] { return server.Finished() && client.packets.size() == 1; }));
    ExpectNoServerFailures();
    EXPECT_FALSE(server.ReceivedSeed().has_value());
    const std::vector<Bytes> received = server.ReceivedPackets();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], Bytes(login, login + 62));
    EXPECT_EQ(client.packets[0], complete);
}

TEST_F(Loopback, ConnectToAClosedPortFails) {
    uint16_t port = 0;
    const platform::SocketHandle probe = platform::OpenListeningSocket(platform::LoopbackAddress, 0, port);
    platform::CloseSocket(probe);
    ClientConnection lonely;
    // This is the waiting form of the connect, which reports the refusal as a plain false and
    // leaves nothing open.
    EXPECT_FALSE(lonely.Connect(platform::LoopbackAddress, port));
    EXPECT_FALSE(lonely.IsOpen());
    // The test server of the fixture expects nobody; let it give up.
    server.Start(testkit::TestServer::Options{false, false, TheCipherConstants(), 10});
    // Only joined, without a look at its failures, because no client ever comes to this server.
    server.Join();
}

} // namespace
