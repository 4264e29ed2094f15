/*
 * Applies property lists and custom house designs sent by the server. Each handler reads its fixed
 * fields first and rejects a cut packet before it touches client state; the variable part is then
 * decoded into a local list or a new design, and only a complete result replaces what the client
 * holds. A house design goes through the design cache to the house object, then to the designer if
 * it is working on that house. Property entries go to the property store under the object's
 * serial, between a clearing and a finishing call.
 */
#include "handlers/property_house_handlers.h"

#include "core/ascii_case.h"
#include "core/little_endian.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "handlers/house_design_reader.h"
#include "handlers/property_revision.h"
#include "house/house_design.h"
#include "house/house_designer_services.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/diagnostics.h"
#include "net/packet_fields.h"
#include "resources/cliloc.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "windows/item_properties.h"
#include "world/dynamic_object.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/play_state.h"
#include "world/player_session.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint16_t HighestPropertyKind = 1;
constexpr size_t PropertyArgumentCharacters = 511;
constexpr uint16_t HouseDesignAnswerCommand = 0x0F;
// Graphics from here up stand for multis: the multi id is the graphic less this base.
constexpr uint16_t FirstMultiGraphic = 0x4000;

// The values are those of the packet's encoding byte, which is cast straight to this type. Planes
// must stay the highest, since HandleCustomHousePacket uses it as the upper limit.
enum class HouseEncoding : uint8_t { Plain = 0, Zipped = 1, Empty = 2, Planes = 3 };

struct PropertyEntry {
    uint32_t textId = 0;
    std::u16string arguments;
};

// Arguments lie in the packet as little-endian UTF-16; at most 511 characters are kept.
std::u16string PropertyArguments(std::span<const uint8_t> bytes) {
    std::u16string text;
    // Whole units only: 5 bytes give 2 characters and the odd byte is dropped, while 1024 bytes
    // would give 512 and are cut to 511.
    const size_t kept = std::min(bytes.size() / 2, PropertyArgumentCharacters);
    for (size_t i = 0; i < kept; ++i) {
        text.push_back(static_cast<char16_t>(ReadU16Le(bytes.data() + 2 * i)));
    }
    return text;
}

// The entries up to a text id of 0, or to a clean end of the packet; a cut entry spoils the list.
bool ReadPropertyEntries(PacketReader& packet, std::vector<PropertyEntry>& entries) {
    while (packet.Remaining() > 0) {
        const uint32_t textId = packet.ReadUInt32();
        if (textId == 0) {
            break;
        }
        const uint16_t length = packet.ReadUInt16();
        const std::span<const uint8_t> arguments = packet.ReadBytes(length);
        // Must come before the entry is stored, so that arguments running past the end of the
        // packet never become an entry.
        if (packet.IsBad()) {
            return false;
        }
        entries.push_back({textId, PropertyArguments(arguments)});
    }
    // Catches a text id that was itself cut short and read as 0, which would otherwise look like
    // the regular end of the list.
    return !packet.IsBad();
}

// A debugging aid: the entry as the property window would word it, as a system line.
void ShowPropertyLine(const PropertyEntry& entry) {
    WideString text;
    GetCliloc(text, static_cast<int32_t>(entry.textId), 0);
    FormatCliloc(text, entry.arguments.c_str(), static_cast<int32_t>(entry.textId), false);
    // c_str() can be null here, and a string view must not be built from a null pointer, so an
    // empty text stands in.
    ShowDiagnosticLine(
        NarrowedText(text.c_str() != nullptr ? std::u16string_view(text.c_str()) : u"").c_str());
}

// Prefers the id held by the loaded component list and falls back on the graphic: 0x4064 gives
// 0x64, or 100. A graphic below 0x4000 gives -1, meaning no multi.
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
        // No component data to read: the design keeps only the component its creator appended.
        return true;
    case HouseEncoding::Planes:
        // This encoding alone needs the bounds of the house's multi, which is why the house is
        // passed in.
        return ReadHousePlanes(design, data, GetMultiBounds(MultiIdOf(house)));
    }
    return false;
}

// Brings an open house designer in line with a design that has just been replaced. Does nothing
// when the designer is closed or is working on another house.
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

PacketStatus HandlePropertyListPacket(PacketReader& packet) {
    const uint16_t kind = packet.ReadUInt16();
    const uint32_t serial = packet.ReadUInt32();
    // Two bytes that are read only to step over them; without these reads the revision would be
    // taken from the wrong offset.
    packet.ReadByte();
    packet.ReadByte();
    const uint32_t revision = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (kind > HighestPropertyKind) {
        return PacketStatus::Handled;
    }
    std::vector<PropertyEntry> entries;
    // The whole list is read before the old one is cleared, so a malformed packet leaves the
    // object's present properties as they were.
    if (!ReadPropertyEntries(packet, entries)) {
        return PacketStatus::Malformed;
    }
    ClearPropertyList(serial);
    const bool showLines = ThePreferenceState().runtimeDebugMessages;
    for (const PropertyEntry& entry : entries) {
        if (showLines) {
            ShowPropertyLine(entry);
        }
        AddPropertyEntry(serial, revision, entry.textId, entry.arguments.c_str());
    }
    FinishPropertyList(serial);
    return PacketStatus::Handled;
}

PacketStatus HandlePropertyRevisionPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t revision = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Set by the arrival of any complete revision packet; nothing here clears it again.
    ThePlayState().PropertyBatchRequests = true;
    ApplyPropertyRevision(serial, revision);
    return PacketStatus::Handled;
}

PacketStatus HandleCustomHousePacket(PacketReader& packet) {
    const uint8_t encoding = packet.ReadByte();
    const uint8_t answer = packet.ReadByte();
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t revision = packet.ReadUInt32();
    const uint16_t count = packet.ReadUInt16();
    const uint16_t dataLength = packet.ReadUInt16();
    const std::span<const uint8_t> data = packet.ReadBytes(dataLength);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    const DynamicObject* house = FindObjectBySerial(serial);
    // An unknown house or encoding is dropped as handled, not malformed. The range test also keeps
    // the cast below within the named encodings.
    if (house == nullptr || encoding > static_cast<uint8_t>(HouseEncoding::Planes)) {
        return PacketStatus::Handled;
    }
    // One more than the packet's count, to allow for the component appended next: 200 components
    // in the packet give 201.
    auto design = std::make_unique<HouseDesign>(serial, revision, static_cast<size_t>(count) + 1, house->x,
                                                house->y, house->z);
    design->Append({1, 0, 0, 0, 0});
    // On failure the half-filled design is freed with its unique_ptr, and the cached design is
    // still untouched.
    if (!ReadHouseComponents(static_cast<HouseEncoding>(encoding), *design, data, count, *house)) {
        return PacketStatus::Malformed;
    }
    // The earlier design for this serial goes first, so that the new one does not end up beside it
    // in the cache.
    if (const std::optional<HouseDesignCache::Entry> cached = HouseDesignCache::Find(serial)) {
        HouseDesignCache::Remove(cached->key);
    }
    HouseDesignCache::Add(std::move(design), 1);
    // Receives only the serial, so the design has to be in the cache by now; the local pointer was
    // emptied by the move.
    HouseDesignCache::ApplyToObject(serial);
    RefreshDesignerOf(serial);
    if (answer != 0) {
        PacketWriter reply;
        BuildEncodedCommandPacket(reply, ThePlayerSession().PlayerSerial, HouseDesignAnswerCommand, {});
        SendPacket(reply);
    }
    return PacketStatus::Handled;
}
