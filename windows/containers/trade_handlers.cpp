/*
 * Reads one trade packet into an action byte, three 32-bit numbers and an optional name, then
 * opens a trade window, closes one or sets its two checks. The meaning of the three numbers
 * depends on the action. Every field is read before the action is looked at, so a packet marked
 * bad changes no window.
 */
#include "windows/containers/trade_handlers.h"

#include "chat/incoming_speech.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "windows/containers/trade_gump.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/mobile.h"
#include "world/object_lookup.h"

#include <string>

namespace {

constexpr size_t TradeNameLength = 30;

} // namespace

PacketStatus HandleTradePacket(PacketReader& packet) {
    const uint8_t action = packet.ReadByte();
    const uint32_t first = packet.ReadUInt32();
    const uint32_t second = packet.ReadUInt32();
    const uint32_t third = packet.ReadUInt32();
    const uint8_t nameFlag = packet.ReadByte();
    // The 30 name bytes are read only when the flag is non-zero; otherwise the name is empty.
    const std::string name = nameFlag != 0 ? TextOf(packet.ReadBytes(TradeNameLength)) : std::string();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    switch (action) {
    case 0: {
        Mobile* partner = AsMobile(FindObjectBySerial(first));
        if (partner == nullptr) {
            break;
        }
        // An ignored partner gets no window: action 1 goes back with the packet's second number.
        if (IsIgnored(first)) {
            PacketWriter refusal(32);
            BuildTradeActionPacket(refusal, 1, second, 0);
            SendPacket(refusal);
            break;
        }
        OpenTradeWindow(partner, second, third, name);
        break;
    }
    case 1:
        if (Container* container = AsContainer(FindObjectBySerial(first))) {
            if (TradeGump* trade = TradeGumpOfContainerWindow(container->window.Get())) {
                trade->Close();
            }
        }
        break;
    case 2:
        if (Container* container = AsContainer(FindObjectBySerial(first))) {
            if (TradeGump* trade = TradeGumpOfContainerWindow(container->window.Get())) {
                SetTradeChecks(trade, second != 0, third != 0);
            }
        }
        break;
    // An unknown action, like a serial that finds nothing, still counts as handled.
    default:
        break;
    }
    return PacketStatus::Handled;
}
