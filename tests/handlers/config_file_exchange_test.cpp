/*
 * These tests run the exchange of configuration files between client and server, partly against a
 * scripted test server and partly by handing packets straight to the handlers. The fixture resets
 * the process-wide state, moves the working directory into a folder of its own and can connect the
 * client. The full test queues the server's script, connects, then pumps the connections until a
 * file or a quit event appears. The other two build packets in memory and check the handler's
 * status together with its effect on disk or on the login windows.
 */
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "core/stub_trace.h"
#include "handlers/config_file_handlers.h"
#include "handlers/net_handlers_hooks_install.h"
#include "login/login_flow.h"
#include "login/login_windows.h"
#include "net/account_session.h"
#include "net/config_file_sync.h"
#include "net/connection_pump.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "net/shard_session.h"
#include "net/socket.h"
#include "net/wire_order.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/secret_store.h"
#include "resources/account_features.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "settings/preference_hooks.h"
#include "settings/preferences.h"
#include "testkit/file_bytes.h"
#include "testkit/server_protocol.h"
#include "testkit/temp_install.h"
#include "testkit/test_server.h"
#include "testkit/zlib_streams.h"
#include "ui/gump_list.h"
#include "world/game_session.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t LocalAddressForTests() {
    return 0x0A141E28u;
}

// The kind travels uncompressed in front of the zlib stream, so a receiver can choose the file
// before unpacking anything.
Bytes ConfigFilePacket(uint8_t kind, std::string_view contents) {
    Bytes payload{kind};
    const Bytes stream = testkit::ZlibCompress(contents);
    payload.insert(payload.end(), stream.begin(), stream.end());
    return testkit::MakeServerPacket(0xD0, payload);
}

// Whether the program was asked to end: the main loop's quit event is waiting.
bool QuitPosted() {
    // Polling takes events off the queue: those before the quit are dropped, and a quit that was
    // found is gone, so a second call returns false.
    platform::Event event;
    while (platform::TheDisplay().PollEvent(event)) {
        if (event.kind == platform::EventKind::Quit) {
            return true;
        }
    }
    return false;
}

// A client in the world on a game server that keeps its configuration files, its files in a folder
// of its own.
class ConfigFileExchange : public testing::Test {
  protected:
    void SetUp() override {
        // The old working directory has to be saved before the change, or TearDown could not go
        // back to it. The tests name files relative to the new folder.
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.Path());
        ResetProcessState();
        InstallNetHandlersHooks();
        ThePreferenceState().firstReadDone = true;
        platform::InstallSecretStore(platform::MakeMemorySecretStore());
        SetLocalAddressSource(LocalAddressForTests);
        std::snprintf(TheAccountSession().ShardName, sizeof TheAccountSession().ShardName, "Shard");
        std::snprintf(TheAccountSession().CharacterName, sizeof TheAccountSession().CharacterName, "Hero");
        TheGameSession().Begin();
    }

    // The state is reset while the working directory is still the test's folder. The directory is
    // restored afterwards, before folder_ is destroyed with the fixture.
    void TearDown() override {
        ResetProcessState();
        std::filesystem::current_path(previousFolder_);
    }

    // The server must be started before its address and port are read. The seed flag is set on
    // both sides so that they agree on how the connection opens. The shard session joins the list
    // only once the main connection exists, because it refers to that connection.
    void ConnectToGameServer() {
        testkit::TestServer::Options options;
        options.seedFlag = true;
        server.Start(options);
        CreateMainConnection();
        SetMainConnectionSeedFlag(true);
        ASSERT_TRUE(ConnectMainConnection(server.Address(), server.Port()));
        SetMainConnectionGameMode(true);
        auto session = std::make_unique<ShardSession>();
        session->connection = TheMainConnection();
        TheNetworkState().ShardSessionList.push_back(std::move(session));
    }

    // Pumps the connections until the condition holds; false after five seconds.
    static bool PumpUntil(const std::function<bool()>& done) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFF00 to
        // 0x00000100 gives 512 ms. The condition is tested before each pump and not again once it
        // holds, which suits QuitPosted, as that consumes the event it finds.
        const uint32_t start = platform::MonotonicTickMs();
        while (!done()) {
            if (platform::MonotonicTickMs() - start > 5000) {
                return false;
            }
            PumpConnections();
            platform::SleepMs(1);
        }
        return true;
    }

    void ExpectNoServerFailures() {
        // Joining first lets the script finish, so the list of failures is complete when it is
        // read.
        server.Join();
        for (const std::string& failure : server.Failures()) {
            ADD_FAILURE() << failure;
        }
    }

    std::string Read(const std::string& name) const { return testkit::ReadText(folder_.File(name)); }
    void Write(const std::string& name, std::string_view text) {
        std::filesystem::create_directories(folder_.File(name).parent_path());
        testkit::WriteText(folder_.File(name), text);
    }

    testkit::TestServer server;
    testkit::TempInstall folder_;

  private:
    std::filesystem::path previousFolder_;
};

TEST_F(ConfigFileExchange, FilesTravelBothWaysAndTheLogoutWaitsForTheServer) {
    // The character list switches the server's files on.
    AccountFeatures::SetCharacterListFlags(0x02);
    ASSERT_TRUE(ConfigFileSync::UsesServerFiles());
    // The file exists before the client connects, which gives the exchange a local file to send.
    Write("Desktop/common/macros.txt", "Say\r\nhello\r\n");

    Bytes upload;
    // The script is laid down before the connection starts. Kind 200 comes first, so the arrival
    // of the kind 3 file also proves that the connection outlived the refused packet. The upload
    // is copied as soon as 0xD1 is not yet awaited, right after the first 0xD0.
    server.EnterGamePhase()
        .Send(ConfigFilePacket(200, "a kind outside the table"))
        .Send(ConfigFilePacket(3, "AlwaysRun=on\r\nEditServer=10.1.2.3,2593\r\n"))
        .Expect(0xD0)
        .Then([&] { upload = server.ReceivedPackets().back(); })
        .Expect(0xD1)
        .Send(testkit::MakeServerPacket(0xD1, {0}));
    ConnectToGameServer();

    ASSERT_TRUE(PumpUntil([&] { return Read("Desktop/common/qx.cfg") != ""; }));
    EXPECT_EQ(Read("Desktop/common/qx.cfg"), "AlwaysRun=on\r\n") << "the server may not name an edit server";
    EXPECT_TRUE(IsMainConnectionOpen()) << "the refused kind dropped its packet only";

    // Quitting: the changed files go first (the server's own qx.cfg is unchanged), then the request.
    ASSERT_TRUE(ConfigFileSync::StartLogout(true, {}));
    // Nothing has been pumped since the request, so the server's answer cannot have been handled
    // yet.
    EXPECT_TRUE(ConfigFileSync::IsLogoutPending());
    ASSERT_TRUE(PumpUntil(QuitPosted));
    EXPECT_FALSE(ConfigFileSync::IsLogoutPending());
    ExpectNoServerFailures();

    // The size is checked first because the next lines read byte 3 and everything from byte 4.
    // Byte 0 is the packet number, bytes 1 and 2 the length, byte 3 the kind, and the rest the
    // zlib stream.
    ASSERT_GE(upload.size(), 4u);
    EXPECT_EQ(upload[3], 11);
    EXPECT_EQ(testkit::ZlibUncompress(Bytes(upload.begin() + 4, upload.end())), "Say\r\nhello\r\n");
    const std::vector<Bytes> received = server.ReceivedPackets();
    // One 0xD0 for the macros and one 0xD1 make two; sending qx.cfg back would make three.
    ASSERT_EQ(received.size(), 2u) << "qx.cfg came from the server and is not sent back";
    EXPECT_EQ(received[1], (Bytes{0xD1, 1}));
    EXPECT_FALSE(TheLoginWindows().mainMenu) << "a quit, not a log-out";
}

TEST_F(ConfigFileExchange, AFileIsTakenOnlyWhileTheServerKeepsTheFiles) {
    struct Case {
        bool serverFiles;
        Bytes packet;
        PacketStatus status;
        bool written;
        const char* why;
    };
    const Case cases[] = {
        {true, ConfigFilePacket(9, "layout"), PacketStatus::Handled, true, "kept by the server"},
        {false, ConfigFilePacket(9, "layout"), PacketStatus::Handled, false, "the list did not say so"},
        {true, ConfigFilePacket(12, "layout"), PacketStatus::Malformed, false, "a kind outside the table"},
        {true, testkit::MakeServerPacket(0xD0, {}), PacketStatus::Malformed, false, "no kind at all"},
    };
    for (const Case& row : cases) {
        // Without this, the file written by the first row would still be there and the later rows
        // would find it.
        std::filesystem::remove_all(folder_.File("Desktop"));
        ConfigFileSync::SetUsesServerFiles(row.serverFiles);
        // The rows are const and the length field is rewritten in place, so each row works on a
        // copy, which must outlive the reader.
        Bytes packet = row.packet;
        LengthFieldToHostOrder(packet.data()); // as framing hands it on
        PacketReader reader(packet);
        EXPECT_EQ(HandleConfigFilePacket(reader), row.status) << row.why;
        EXPECT_EQ(std::filesystem::exists(folder_.File("Desktop/common/desktop.qxs")), row.written)
            << row.why;
    }
}

TEST_F(ConfigFileExchange, TheServersAnswerEndsAQuitOrALogOut) {
    // The main menu the log-out opens reads the installation.
    std::string folder = folder_.PathText();
    char program[] = "qx";
    char option[] = "-r";
    char* arguments[] = {program, option, folder.data()};
    SetCommandLineArguments(3, arguments);
    const uint8_t answer[2] = {0xD1, 0};
    // No logout was started here, so the same answer that ended the program in the first test
    // leads to the main menu instead.
    PacketReader unasked(answer);
    EXPECT_EQ(HandleLogoutConfirmPacket(unasked), PacketStatus::Handled);
    EXPECT_TRUE(TheLoginWindows().mainMenu) << "no quit waits: a log-out";
    EXPECT_FALSE(QuitPosted());
    // The menu is closed and flushed before the data files it reads are shut down. The arguments
    // are cleared last, while the local arrays behind them still exist.
    if (Gump* menu = TheLoginWindows().mainMenu.Get()) {
        menu->Close();
    }
    FlushClosedGumps();
    DataFile::Shutdown();
    SetCommandLineArguments(0, nullptr);
}

} // namespace
