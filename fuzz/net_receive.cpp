#include "core/stub_trace.h"
#include "net/game_connection.h"
#include "net/network_state.h"
#include "net/ping_service.h"
#include "platform/settings_store.h"
#include "platform/sockets.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "shell/hook_installation.h"
#include "testkit/temp_install.h"
#include "ui/gump.h"
#include "ui/gump_list.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The whole receive path: bytes as they come from the socket, deciphered, decoded, framed, held
// and released by the pause queue and routed by the dispatcher. Byte 0 picks the phase (bit 0:
// game phase, bit 1: receive cipher on, bit 2: start paused); byte 1 the receive chunk size.
namespace {

// One connection for every input: its buffers are built once and cleared by a reset between
// inputs, as a connection is before it connects again.
class FuzzConnection : public GameConnection {
  public:
    FuzzConnection() { OpenPair(); }
    ~FuzzConnection() override { platform::CloseSocket(peer_); }

    // Everything as a new connection has it; the socket is kept unless the last input closed it.
    void Renew() {
        const platform::SocketHandle socket = handle_;
        Reset();
        if (socket != platform::NoSocket) {
            handle_ = socket;
        } else {
            OpenPair();
        }
    }

    void StartCiphers() { StartCipherSession(0x01020304u); }

  private:
    void OpenPair() {
        if (peer_ != platform::NoSocket) {
            platform::CloseSocket(peer_);
        }
        platform::OpenSocketPair(handle_, peer_);
    }

    platform::SocketHandle peer_ = platform::NoSocket;
};

// The login handlers keep the login key in the preferences: an install folder of its own, named by
// "-r", with the settings beside it.
bool PrepareInstall() {
    // Server lists from the input start the ping service: it must not send to their addresses.
    DefaultPingSettings().loopbackOnly = true;
    static testkit::TempInstall install;
    static std::string program = "qx", flag = "-r", folder = install.PathText();
    static char* arguments[] = {program.data(), flag.data(), folder.data()};
    platform::InstallSettingsStore(install.FileText("settings"));
    SetCommandLineArguments(3, arguments);
    DataFile::Init();
    InstallHooks();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The dispatcher routes through the handlers' hooks, as in the program.
    static const bool hooksInstalled = PrepareInstall();
    static FuzzConnection connection;
    if (size < 2 || !hooksInstalled) {
        return 0;
    }
    const uint8_t flags = data[0];
    const size_t chunk = 1 + data[1] % 97;
    connection.Renew();
    connection.SetStreamMode((flags & 1) != 0);
    if ((flags & 2) != 0) {
        connection.StartCiphers();
    }
    connection.SetPaused((flags & 4) != 0);
    std::span<const uint8_t> rest(data + 2, size - 2);
    while (!rest.empty() && connection.IsOpen()) {
        const size_t count = rest.size() < chunk ? rest.size() : chunk;
        connection.ReceiveBytes(rest.first(count));
        rest = rest.subspan(count);
    }
    TheNetworkState().CurrentShardSession = nullptr;
    // Windows the handlers opened go with the input that opened them.
    while (Gump* window = GumpList().front) {
        window->Close();
    }
    FlushClosedGumps();
    StubCalls().clear();
    return 0;
}
