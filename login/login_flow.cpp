#include "login/login_flow.h"

#include "net/connection_registry.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "windows/drag_gump.h"

bool GameServerJoined = false;
Weak<Gump> LoginMessageGump;

void OpenConnectionLostBox() {
    ConnectionRegistry& registry = TheConnectionRegistry();
    if (registry.connectionLostBox) {
        return;
    }
    DeleteDragGump();
    Gump* box = OpenWaitingGump("Connection lost");
    registry.connectionLostBox = box;
    LoginMessageGump = box;
}
