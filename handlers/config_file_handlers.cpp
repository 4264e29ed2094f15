/*
 * Answers two server packets: one delivers a stored configuration file by its kind, the other
 * confirms a logout and leads to quitting or to the main menu.
 */
#include "handlers/config_file_handlers.h"

#include "login/login_services.h"
#include "net/config_file_sync.h"
#include "net/diagnostics.h"
#include "net/packet_fields.h"

#include <cstdio>

PacketStatus HandleConfigFilePacket(PacketReader& packet) {
    if (!packet.Fits(1)) {
        return PacketStatus::Malformed;
    }
    const uint8_t kind = packet.ReadByte();
    char line[64];
    std::snprintf(line, sizeof line, "Got config file packet from server!  File %d.", kind);
    ShowDiagnosticLine(line);
    // Tested after the diagnostic line, so a rejected kind still shows up there.
    if (kind >= ConfigFileSync::KindCount) {
        return PacketStatus::Malformed;
    }
    // Without server files the payload stays unread, yet the packet counts as handled.
    if (ConfigFileSync::UsesServerFiles()) {
        ConfigFileSync::Receive(kind, packet.ReadBytes(packet.Remaining()));
    }
    return PacketStatus::Handled;
}

PacketStatus HandleLogoutConfirmPacket(PacketReader&) {
    ShowDiagnosticLine("Got Logout OK packet!");
    const ConfigFileSync::WaitingLogout waiting = ConfigFileSync::ConfirmLogout();
    if (waiting.quitting) {
        QuitGame(waiting.quittingWindow);
    } else {
        LogOutToMainMenu();
    }
    return PacketStatus::Handled;
}
