/*
 * Turns the server's two map packets into a course window and into changes on it. The first opens
 * a window for a known map item; the second finds that window through the item's mapWindow and
 * edits the pins or the editing state. Packets for unknown items are dropped but still count as
 * handled.
 */
#include "windows/maps/map_handlers.h"

#include "display/system_lines.h"
#include "net/packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "world/map_item.h"
#include "world/object_lookup.h"

#include <array>

namespace {

constexpr int32_t FirstCourseArt = 5021;
// Must equal CourseGump::MapLeft and MapTop, because pins are stored in window coordinates.
constexpr int32_t PinMarginX = 24;
constexpr int32_t PinMarginY = 31;
constexpr uint8_t PinEditAction = 7;
constexpr uint8_t PinDeniedAction = 8;

MapItem* AsMapItem(DynamicObject* object) {
    return object != nullptr && object->IsMapItem() ? static_cast<MapItem*>(object) : nullptr;
}

} // namespace

PacketStatus HandleMapDetailsPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t artId = packet.ReadUInt16();
    std::array<uint16_t, 6> values{};
    for (uint16_t& value : values) {
        value = packet.ReadUInt16();
    }
    // One check after all the reads covers every field, and nothing has been changed by then.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    MapItem* map = AsMapItem(FindObjectBySerial(serial));
    if (map != nullptr && artId >= FirstCourseArt) {
        OpenCourseWindow(artId, map, values);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleMapPinsPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t action = packet.ReadByte();
    const uint8_t pin = packet.ReadByte();
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    MapItem* map = AsMapItem(FindObjectBySerial(serial));
    Gump* window = map != nullptr ? map->mapWindow.Get() : nullptr;
    // Pin changes apply only while a window is open for the map.
    if (window == nullptr) {
        return PacketStatus::Handled;
    }
    if (action >= MapItem::AppendPin && action <= MapItem::RemoveAllPins) {
        // Map position (10, 20) is stored as (34, 51).
        map->EditPins(action, pin, static_cast<uint16_t>(x + PinMarginX),
                      static_cast<uint16_t>(y + PinMarginY));
        RebuildCourseMap(window);
    } else if (action == PinEditAction) {
        SetCoursePinEditing(window, pin == 1);
    } else if (action == PinDeniedAction) {
        ShowSystemMessage(0, 3, "Request to edit denied.");
    }
    return PacketStatus::Handled;
}
