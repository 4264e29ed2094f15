#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Server packets of the world, the mobiles, the extended command and the party, built on the
// server's side as they travel (big-endian, the length field of a variable-length packet filled in).
namespace testkit {

// A payload under construction, big-endian like the wire.
class ServerPayload {
  public:
    ServerPayload& U8(uint32_t value);
    ServerPayload& U16(uint32_t value);
    ServerPayload& U32(uint32_t value);
    // An 8-bit text NUL-padded (and cut) to width bytes.
    ServerPayload& Text(std::string_view text, size_t width);
    // Big-endian UTF-16 and its NUL.
    ServerPayload& Unicode(std::u16string_view text);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

// An item on the map (0x1A); the optional fields go out only when they differ from their defaults.
struct WorldItem {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t graphicIncrement = 0;
    uint16_t amount = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t direction = 0;
    int8_t z = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
};
std::vector<uint8_t> WorldItemPacket(const WorldItem& item);

std::vector<uint8_t> DeleteObjectPacket(uint32_t serial);
std::vector<uint8_t> EquipItemPacket(uint32_t itemSerial, uint16_t graphic, uint8_t increment, uint8_t layer,
                                     uint32_t wearerSerial, uint16_t hue);

// One entry of a container's contents (0x25 alone, 0x3C in a list).
struct ContainedItem {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t graphicIncrement = 0;
    uint16_t amount = 1;
    uint16_t x = 0;
    uint16_t y = 0;
    uint32_t containerSerial = 0;
    uint16_t hue = 0;
};
std::vector<uint8_t> ContainerItemPacket(const ContainedItem& item);
std::vector<uint8_t> ContainerContentsPacket(const std::vector<ContainedItem>& items);
std::vector<uint8_t> OpenContainerPacket(uint32_t serial, uint16_t gumpId);

// A book's header with fixed 60- and 30-byte title and author (0x93).
std::vector<uint8_t> BookHeaderPacket(uint32_t serial, bool writable, bool editable, uint16_t pages,
                                      std::string_view title, std::string_view author);
// Book pages (0x66): each page's number and its UTF-8 lines.
struct BookPageText {
    uint16_t page = 0;
    std::vector<std::string> lines;
};
std::vector<uint8_t> BookPagesPacket(uint32_t serial, const std::vector<BookPageText>& pages);

// A mobile as 0x77, 0x78 and 0x20 describe it.
struct MobileState {
    uint32_t serial = 0;
    uint16_t body = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    uint8_t notoriety = 1;
};
// A worn item of 0x78; a hue other than 0 sets bit 15 of the graphic and follows it.
struct WornItem {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t layer = 0;
    uint16_t hue = 0;
};
std::vector<uint8_t> MobileIncomingPacket(const MobileState& mobile, const std::vector<WornItem>& worn);
std::vector<uint8_t> MobileMovingPacket(const MobileState& mobile);
std::vector<uint8_t> PlayerUpdatePacket(const MobileState& player);

// The status of a mobile in the version 1 form (statistics, stamina, mana and gold).
struct MobileStatus {
    uint32_t serial = 0;
    std::string name;
    uint16_t hits = 0, maxHits = 0;
    uint16_t strength = 0, dexterity = 0, intelligence = 0;
    uint16_t stamina = 0, maxStamina = 0, mana = 0, maxMana = 0;
    uint32_t gold = 0;
    // In stones.
    uint16_t weight = 0;
    // The server lets the player name this mobile (a pet).
    bool renamable = false;
    // Version 0 carries only the name and the hits.
    uint8_t version = 1;
};
std::vector<uint8_t> StatusPacket(const MobileStatus& status);
std::vector<uint8_t> HitsPacket(uint8_t id, uint32_t serial, uint16_t maximum, uint16_t current);

struct SkillEntry {
    uint16_t id = 0; // 1-based in a list
    uint16_t value = 0;
    uint16_t base = 0;
    uint8_t lock = 0;
};
// A full skill list of type 0, ended by id 0.
std::vector<uint8_t> SkillListPacket(const std::vector<SkillEntry>& skills);

std::vector<uint8_t> ExtendedPacket(uint16_t subcommand, const std::vector<uint8_t>& fields);
std::vector<uint8_t> FacetPacket(uint8_t facet);
std::vector<uint8_t> PartyMemberListPacket(const std::vector<uint32_t>& members);
std::vector<uint8_t> PartyMemberRemovedPacket(uint32_t removed, const std::vector<uint32_t>& remaining);
// command 3, 4 or 5.
std::vector<uint8_t> PartyMessagePacket(uint8_t command, uint32_t sender, std::u16string_view text);
std::vector<uint8_t> PartyInvitationPacket(uint32_t leader);

} // namespace testkit
