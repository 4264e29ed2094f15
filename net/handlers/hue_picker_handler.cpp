#include "net/handlers/server_window_handlers.h"

#include "net/packet_fields.h"
#include "ui/hue_picker_gump.h"

PacketStatus HandleHuePickerPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t value = packet.ReadUInt16();
    const uint16_t graphic = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // A second request for the same object only brings the open picker back on screen, so that
    // one request gets one answer.
    if (HuePickerGump* open = HuePickerGump::FindForSerial(serial)) {
        open->ClampToScreen();
        return PacketStatus::Handled;
    }
    auto* picker = new HuePickerGump(serial, value, graphic);
    picker->Link(nullptr);
    return PacketStatus::Handled;
}
