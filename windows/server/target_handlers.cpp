/*
 * Turns three kinds of server target request into the shared TargetRequest record and, for two of
 * them, a loaded placement preview. Each handler checks its packet before BeginServerTarget starts
 * targeting and stores the cursor id and type; a preview is loaded only after that. The plain
 * request alone can cancel, and it alone writes cursorFlags.
 */
#include "windows/server/target_handlers.h"

#include "core/call_hook.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "ui/application_requests.h"
#include "view/target_answers.h"
#include "world/placement_preview.h"

#include <vector>

namespace {

constexpr uint8_t CancelFlags = 3;
constexpr size_t ObjectListValues = 5;

// A target request that carries a placement preview keeps the stored cursor flags.
void BeginServerTarget(uint8_t type, uint32_t cursorId) {
    // A hook that reads TargetRequest at this point still sees the previous request's id and type.
    CallHook(&ApplicationRequests::beginTargeting);
    TargetRequestRecord& request = TheNetworkState().TargetRequest;
    request.cursorId = cursorId;
    request.type = type;
}

} // namespace

PacketStatus HandleTargetPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint32_t cursorId = packet.ReadUInt32();
    const uint8_t flags = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (flags == CancelFlags) {
        // The answer names the request being cancelled, not this packet's.
        SendTargetCancel();
        // Returning before BeginServerTarget leaves the stored id and type as they were.
        return PacketStatus::Handled;
    }
    BeginServerTarget(type, cursorId);
    TheNetworkState().TargetRequest.cursorFlags = flags;
    return PacketStatus::Handled;
}

PacketStatus HandleMultiTargetPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint32_t cursorId = packet.ReadUInt32();
    packet.Skip(12);
    const uint16_t multiId = packet.ReadUInt16();
    const uint16_t offsetX = packet.ReadUInt16();
    const uint16_t offsetY = packet.ReadUInt16();
    const uint16_t offsetZ = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    BeginServerTarget(type, cursorId);
    // The offsets arrive unsigned but are signed 16-bit values, so 0xFFFF is an offset of -1.
    // Without a preview object the target request still stands.
    if (PlacementPreview* preview = ThePlacementPreview()) {
        preview->LoadMulti(multiId, static_cast<int16_t>(offsetX), static_cast<int16_t>(offsetY),
                           static_cast<int16_t>(offsetZ));
    }
    return PacketStatus::Handled;
}

PacketStatus HandleObjectListTargetPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    const uint32_t cursorId = packet.ReadUInt32();
    const uint16_t offsetX = packet.ReadUInt16();
    const uint16_t offsetY = packet.ReadUInt16();
    const uint16_t offsetZ = packet.ReadUInt16();
    const uint16_t count = packet.ReadUInt16();
    // A record is five 16-bit values, 10 bytes, so a count of 3 needs 30 bytes left. Checking this
    // before the vector is sized also guarantees the loop's reads, which therefore need no check
    // of their own.
    if (packet.IsBad() || packet.Remaining() < size_t{count} * ObjectListValues * 2) {
        return PacketStatus::Malformed;
    }
    std::vector<ObjectListRecord> records(count);
    for (ObjectListRecord& record : records) {
        record.graphic = packet.ReadUInt16();
        record.hue = packet.ReadUInt16();
        record.x = packet.ReadUInt16();
        record.y = packet.ReadUInt16();
        record.z = packet.ReadUInt16();
    }
    BeginServerTarget(type, cursorId);
    if (PlacementPreview* preview = ThePlacementPreview()) {
        preview->LoadObjectList(records, static_cast<int16_t>(offsetX), static_cast<int16_t>(offsetY),
                                static_cast<int16_t>(offsetZ));
    }
    return PacketStatus::Handled;
}
