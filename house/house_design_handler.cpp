/*
 * Takes in the server's design of a custom house, decodes it in one of four encodings and makes it
 * the current design. Data flows from the packet into a new design object, from there into the
 * design cache, and from the cache onto the house in the world. If that house is the one being
 * designed, the designer's floor looks, counts, checks and markers are then rebuilt from the new
 * pieces. The design stays local until decoding succeeds, so a broken packet leaves the cached
 * design as it was.
 */
#include "house/house_design_handler.h"

#include "house/house_design.h"
#include "house/house_design_cache.h"
#include "house/house_design_reader.h"
#include "house/house_designer_services.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "world/dynamic_object.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/player_session.h"

#include <memory>
#include <optional>
#include <span>

namespace {

constexpr uint16_t HouseDesignAnswerCommand = 0x0F;
constexpr uint16_t FirstMultiGraphic = 0x4000;

// The numbers arrive as a byte in the packet. The handler accepts values up to Planes, so that
// check has to follow if a higher one is added.
enum class HouseEncoding : uint8_t { Plain = 0, Zipped = 1, Empty = 2, Planes = 3 };

// Prefers the id kept by the component list and falls back to the graphic: 0x4064 gives 100. The
// result is -1 when neither yields an id.
int32_t MultiIdOf(const DynamicObject& house) {
    if (house.multiComponents != nullptr && house.multiComponents->MultiId() >= 0) {
        return house.multiComponents->MultiId();
    }
    return house.graphic >= FirstMultiGraphic ? house.graphic - FirstMultiGraphic : -1;
}

// False when the component data cannot be decoded (a zlib stream that is broken or too large).
bool ReadHouseComponents(HouseEncoding encoding, HouseDesign& design, std::span<const uint8_t> data,
                         uint16_t count, const DynamicObject& house) {
    switch (encoding) {
    case HouseEncoding::Plain:
        ReadHouseComponentsPlain(design, data, count);
        return true;
    case HouseEncoding::Zipped:
        return ReadHouseComponentsZipped(design, data, count);
    case HouseEncoding::Empty:
        return true;
    case HouseEncoding::Planes:
        // This encoding alone needs the bounds: its grid planes carry graphics without positions,
        // which are worked out from the multi's extent.
        return ReadHousePlanes(design, data, GetMultiBounds(MultiIdOf(house)));
    }
    return false;
}

// Must run after the design has been applied to the house, since these steps read the new pieces.
// The validator may be absent, as BeginDesign makes none when it finds no foundation bounds.
void RefreshDesignerOf(uint32_t houseSerial) {
    if (!HouseDesigner::IsActive() || HouseDesigner::DesignedHouse() != houseSerial) {
        return;
    }
    HouseDesigner::ApplyFloorStates();
    HouseDesigner::RecountComponents();
    if (HouseDesignValidator* validator = HouseDesigner::Validator()) {
        validator->Analyze(houseSerial);
    }
    HouseDesigner::BuildFloorGrid();
}

} // namespace

PacketStatus HandleCustomHousePacket(PacketReader& packet) {
    const uint8_t encoding = packet.ReadByte();
    const uint8_t answer = packet.ReadByte();
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t revision = packet.ReadUInt32();
    const uint16_t count = packet.ReadUInt16();
    const uint16_t dataLength = packet.ReadUInt16();
    const std::span<const uint8_t> data = packet.ReadBytes(dataLength);
    // One check after all the reads covers the fixed fields and the component data together.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const DynamicObject* house = FindObjectBySerial(serial);
    // An unknown house or encoding is not an error of the packet: it is dropped without caching
    // anything or answering.
    if (house == nullptr || encoding > static_cast<uint8_t>(HouseEncoding::Planes)) {
        return PacketStatus::Handled;
    }
    // One slot more than announced, for the entry appended next; without it the last real
    // component would find no room.
    auto design = std::make_unique<HouseDesign>(serial, revision, static_cast<size_t>(count) + 1, house->x,
                                                house->y, house->z);
    // A leading entry with graphic 1 at the house's origin. RecountComponents skips graphics up to
    // 1, so it does not count as a piece.
    design->Append({1, 0, 0, 0, 0});
    if (!ReadHouseComponents(static_cast<HouseEncoding>(encoding), *design, data, count, *house)) {
        return PacketStatus::Malformed;
    }
    if (const std::optional<HouseDesignCache::Entry> cached = HouseDesignCache::Find(serial)) {
        HouseDesignCache::Remove(cached->key);
    }
    // Ownership moves to the cache here, so the local pointer must not be used afterwards.
    HouseDesignCache::Add(std::move(design), 1);
    HouseDesignCache::ApplyToObject(serial);
    RefreshDesignerOf(serial);
    if (answer != 0) {
        PacketWriter reply;
        BuildEncodedCommandPacket(reply, ThePlayerSession().PlayerSerial, HouseDesignAnswerCommand, {});
        SendPacket(reply);
    }
    return PacketStatus::Handled;
}
