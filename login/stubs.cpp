// Services of the login screens whose own code is not written yet.
#include "core/stub_trace.h"
#include "login/login_hooks_install.h"
#include "login/login_services.h"
#include "net/login_hooks.h"

#include <string>

void QuitGame(Gump*) {
    RecordStubCall("QuitGame");
}
void LogOutToMainMenu() {
    RecordStubCall("LogOutToMainMenu");
}

namespace {
namespace stub {

void ConnectToGameServer(uint32_t address, uint16_t port) {
    RecordStubCall("ConnectToGameServer " + std::to_string(address) + " " + std::to_string(port));
}

} // namespace stub
} // namespace

void InstallLoginStubs() {
    TheNetLoginHooks().connectToGameServer = stub::ConnectToGameServer;
}
