// Services of the login screens whose own code is not written yet.
#include "login/login_services.h"
#include "core/stub_trace.h"

void QuitGame(Gump*) {
    RecordStubCall("QuitGame");
}

#include "login/login_flow.h"
#include "core/stub_trace.h"
#include "ui/gump.h"

bool LoginFlowActive = false;
bool GameServerJoined = false;
Weak<Gump> LoginMessageGump;

void ConnectToGameServer(uint32_t address, uint16_t port) {
    RecordStubCall("ConnectToGameServer " + std::to_string(address) + " " + std::to_string(port));
}
