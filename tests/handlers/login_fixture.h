#pragma once

#include "core/hook_tables.h"
#include "core/stub_trace.h"
#include "display/system_lines.h"
#include "handlers/net_handlers_hooks_install.h"
#include "handlers/packet_routing.h"
#include "login/login_flow.h"
#include "login/login_hooks_install.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "net/connection_pump.h"
#include "net/connection_registry.h"
#include "net/game_connection.h"
#include "net/login_state.h"
#include "net/network_state.h"
#include "net/shard_session.h"
#include "net/socket.h"
#include "net/wire_order.h"
#include "platform/sockets.h"
#include "resources/cliloc.h"
#include "resources/data_file.h"
#include "settings/popup_help_settings.h"
#include "settings/preferences.h"
#include "testkit/cliloc_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/server_protocol.h"
#include "tests/net/paired_connection.h"
#include "ui/application_requests.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "world/player_session.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace logintest {

using Bytes = std::vector<uint8_t>;

using nettest::PairedConnection;

// The packets a connection has queued, framed by the server's copy of the length table.
inline std::vector<Bytes> QueuedPackets(const Connection& connection) {
    std::vector<Bytes> packets;
    const uint8_t* bytes = connection.SendBuffer();
    size_t at = 0;
    while (at < connection.SendCount()) {
        const uint8_t id = bytes[at];
        const size_t length = testkit::ServerIsVariable(id) ? ReadWireUInt16(bytes + at + 1)
                                                            : testkit::ServerFixedLength(id).value_or(1);
        packets.emplace_back(bytes + at, bytes + at + length);
        at += length;
    }
    return packets;
}

// The texts of the plain speech requests (0xAD) a connection has queued, narrowed.
inline std::vector<std::string> SpeechSent(const Connection& connection) {
    std::vector<std::string> texts;
    for (const Bytes& packet : QueuedPackets(connection)) {
        if (packet[0] != 0xAD) {
            continue;
        }
        std::string text;
        for (size_t at = 12; at + 1 < packet.size() && (packet[at] | packet[at + 1]) != 0; at += 2) {
            text.push_back(static_cast<char>(packet[at + 1]));
        }
        texts.push_back(text);
    }
    return texts;
}

inline Bytes Text(const std::string& text, size_t width) {
    Bytes field(width, 0);
    std::copy_n(text.begin(), std::min(text.size(), width), field.begin());
    return field;
}

inline void Append(Bytes& bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline void AppendU16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

inline void AppendU32(Bytes& bytes, uint32_t value) {
    AppendU16(bytes, static_cast<uint16_t>(value >> 16));
    AppendU16(bytes, static_cast<uint16_t>(value));
}

// The localised texts the handlers show, each as "text <id>".
inline const std::vector<int32_t>& LoginTextIds() {
    static const std::vector<int32_t> ids = {3000005, 3000006, 3000007, 3000008, 3000009, 3000012, 3000013,
                                             3000014, 3000033, 3000034, 3000035, 3000036, 3000037, 3000611,
                                             1043324, 1043325, 1043326, 1062552, 1062848, 1062849};
    return ids;
}

inline std::string TextOf(int32_t id) {
    return "text " + std::to_string(id);
}

// The handlers of the login flow on a fresh install folder, with the screens, the windows and the
// shell recorded: the screens' and windows' stubs record their calls, and the fixture records the
// system lines and the window titles.
class LoginFixture : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        DataFile::Init();
        InstallNetHandlersHooks();
        InstallLoginHooks();
        lines.clear();
        titles.clear();
        localZone = 0;
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            lines.push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
        ApplicationRequests& shell = TheApplicationRequests();
        shell.setWindowTitle = [](const char* text) { titles.push_back(text != nullptr ? text : "<plain>"); };
        shell.clientVersionText = [] { return "7.0.1"; };
        shell.timeZoneBiasHours = [] { return localZone; };
        std::map<int32_t, std::string> texts;
        for (const int32_t id : LoginTextIds()) {
            texts[id] = TextOf(id);
        }
        MegaCliloc::AddRecords(testkit::EncodeCliloc(texts));
        SetLocalAddressSource([] { return 0x0A000002u; });
    }

    void TearDown() override {
        CloseEveryWindow();
        // The windows closed above still had their hooks; now every object and table starts afresh.
        ResetProcessState();
        InstallFixture::TearDown();
    }

    static void CloseEveryWindow() {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
    }

    // The server list window over a list of one server.
    static ServerListGump* OpenServerListOfOne() {
        ServerEntry only;
        only.index = 3;
        std::strcpy(only.name, "Only");
        TheLoginState().servers = {only};
        auto* list = new ServerListGump();
        list->Link(nullptr);
        TheLoginWindows().serverList = list;
        return list;
    }

    // Back to a fresh login between the cases of one test, keeping the fixture's hooks.
    static void ResetState() {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        TheNetworkState().Reset();
        TheLoginState().Reset();
        ResetSessionFacts();
        ResetWorldModel();
        ResetPreferenceState();
        ThePopupHelpSettings() = PopupHelpSettings();
        TheNetworkState().GameServerJoined = false;
        TheLoginWindows() = LoginWindows{};
        ThePreferenceState().editServerAddress = 0;
        localZone = 0;
        StubCalls().clear();
    }

    // A session on an open paired connection; the first becomes the main connection.
    ShardSession& AddSession(const std::string& name, bool extra) {
        auto* connection = new PairedConnection();
        connection->SetExtraSession(extra);
        auto session = std::make_unique<ShardSession>();
        session->name = name;
        session->connection = connection;
        ShardSession& added = *session;
        TheNetworkState().ShardSessionList.push_back(std::move(session));
        if (TheMainConnection() == nullptr || !TheMainConnection()->IsOpen()) {
            MakeMainConnection(connection);
        }
        return added;
    }

    // Hands a server packet (length field as on the wire) to the connection as its framing would.
    static void Deliver(GameConnection& connection, Bytes packet) {
        if (testkit::ServerIsVariable(packet[0])) {
            LengthFieldToHostOrder(packet.data());
        }
        connection.OnPacket(packet);
    }

    static void DeliverToMain(uint8_t id, const Bytes& payload) {
        Deliver(*TheMainConnection(), testkit::MakeServerPacket(id, payload));
    }

    // Where the terrain took the player, and the map value it keeps.
    static bool TerrainPlacedAt(int32_t x, int32_t y, int32_t z, int32_t mapValue) {
        const TerrainPosition& centre = TerrainCentre();
        return centre.x == x && centre.y == y && centre.z == z &&
               TheWorldModel().terrain.CurrentMapValue == mapValue;
    }

    // Every packet the dispatcher routes is noted as "routed 0xNN" before its handler runs.
    static void NoteRoutedPackets() {
        TheConnectionPump().routedHandlerFor = [](uint8_t id) {
            char note[16];
            std::snprintf(note, sizeof note, "routed 0x%02X", id);
            RecordStubCall(note);
            return RoutedHandlerFor(id);
        };
    }

    static bool Recorded(const std::string& call) {
        const std::vector<std::string>& calls = StubCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    static size_t CountRecorded(const std::string& call) {
        const std::vector<std::string>& calls = StubCalls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    static inline std::vector<std::string> lines;
    static inline std::vector<std::string> titles;
    static inline int localZone = 0;
};

} // namespace logintest
