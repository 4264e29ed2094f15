// Services of the network layer whose own code is not written yet.
#include "core/stub_trace.h"
#include "net/handler_hooks.h"
#include "net/handlers/edit_server_handlers.h"
#include "net/handlers/mobile_handlers.h"
#include "net/handlers/net_handlers_hooks_install.h"
#include "net/handlers/property_house_handlers.h"
#include "net/handlers/world_object_handlers.h"
#include "net/shard_session.h"
#include "resources/account_features.h"

#include <string>

PacketStatus HandleCustomHousePacket(PacketReader&) {
    RecordStubCall("HandleCustomHousePacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditArtPacket(PacketReader&) {
    RecordStubCall("HandleEditArtPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditBlock43Packet(PacketReader&) {
    RecordStubCall("HandleEditBlock43Packet");
    return PacketStatus::Handled;
}
PacketStatus HandleEditBlock44Packet(PacketReader&) {
    RecordStubCall("HandleEditBlock44Packet");
    return PacketStatus::Handled;
}
PacketStatus HandleEditMapBlockPacket(PacketReader&) {
    RecordStubCall("HandleEditMapBlockPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditMultiPacket(PacketReader&) {
    RecordStubCall("HandleEditMultiPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditSkillPacket(PacketReader&) {
    RecordStubCall("HandleEditSkillPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditStaticsBlockPacket(PacketReader&) {
    RecordStubCall("HandleEditStaticsBlockPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleEditTileDataPacket(PacketReader&) {
    RecordStubCall("HandleEditTileDataPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnored3EPacket(PacketReader&) {
    RecordStubCall("HandleIgnored3EPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleIgnored45Packet(PacketReader&) {
    RecordStubCall("HandleIgnored45Packet");
    return PacketStatus::Handled;
}
PacketStatus HandleMahjongPacket(PacketReader&) {
    RecordStubCall("HandleMahjongPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleMapBlockCheckPacket(PacketReader&) {
    RecordStubCall("HandleMapBlockCheckPacket");
    return PacketStatus::Handled;
}
PacketStatus HandlePropertyListPacket(PacketReader&) {
    RecordStubCall("HandlePropertyListPacket");
    return PacketStatus::Handled;
}
PacketStatus HandlePropertyRevisionPacket(PacketReader&) {
    RecordStubCall("HandlePropertyRevisionPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleRegionPacket(PacketReader&) {
    RecordStubCall("HandleRegionPacket");
    return PacketStatus::Handled;
}
PacketStatus HandleTransferLogPacket(PacketReader&) {
    RecordStubCall("HandleTransferLogPacket");
    return PacketStatus::Handled;
}

void InstallNetHandlersStubs() {}
