/*
 * Each function writes its fields in wire order through chained ServerPayload calls and hands the
 * bytes to MakeServerPacket with the packet's id. The order of the calls is the format, so moving
 * one changes the packet. Mobiles and contained items have shared field writers, and the facet and
 * party packets pass through ExtendedPacket, which puts the subcommand in front.
 */
#include "testkit/world_packets.h"

#include "testkit/server_protocol.h"

namespace testkit {

namespace {

// Marks ORed into the high bits of a serial, graphic, x or y to announce an optional field. The
// value itself must leave them clear: a y of 0x4000 or more would be read as carrying flags or a
// hue.
constexpr uint32_t AmountBit = 0x80000000u;
constexpr uint16_t IncrementBit = 0x8000;
constexpr uint16_t DirectionBit = 0x8000;
constexpr uint16_t HueBit = 0x8000;
constexpr uint16_t FlagsBit = 0x4000;
constexpr uint16_t WornHueBit = 0x8000;
constexpr uint16_t PartySubcommand = 0x06;

// The layout common to 0x77 and 0x78; 0x20 orders its fields differently. The cast sends a
// negative z as two's complement, so -5 becomes 0xFB. The returned reference is the caller's own
// payload.
ServerPayload& MobileFields(ServerPayload& payload, const MobileState& mobile) {
    return payload.U32(mobile.serial)
        .U16(mobile.body)
        .U16(mobile.x)
        .U16(mobile.y)
        .U8(static_cast<uint8_t>(mobile.z))
        .U8(mobile.direction)
        .U16(mobile.hue)
        .U8(mobile.flags)
        .U8(mobile.notoriety);
}

ServerPayload& ContainedFields(ServerPayload& payload, const ContainedItem& item) {
    return payload.U32(item.serial)
        .U16(item.graphic)
        .U8(item.graphicIncrement)
        .U16(item.amount)
        .U16(item.x)
        .U16(item.y)
        .U32(item.containerSerial)
        .U16(item.hue);
}

} // namespace

// Keeps the low 8 bits and drops the rest, which U16 and U32 rely on: U16(0x1234) pushes 0x12,
// then passes the whole value again for 0x34.
ServerPayload& ServerPayload::U8(uint32_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
}

ServerPayload& ServerPayload::U16(uint32_t value) {
    return U8(value >> 8).U8(value);
}

ServerPayload& ServerPayload::U32(uint32_t value) {
    return U16(value >> 16).U16(value);
}

// Text that fills the width gets no NUL: "abcdef" in 4 bytes goes out as "abcd", while "abc" in 5
// is followed by two zeros.
ServerPayload& ServerPayload::Text(std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    return *this;
}

ServerPayload& ServerPayload::Unicode(std::u16string_view text) {
    for (const char16_t unit : text) {
        U16(unit);
    }
    return U16(0);
}

std::vector<uint8_t> WorldItemPacket(const WorldItem& item) {
    // The default amount is 1, so an amount of 0 is still sent.
    const bool hasAmount = item.amount != 1;
    const bool hasIncrement = item.graphicIncrement != 0;
    const bool hasDirection = item.direction != 0;
    const bool hasHue = item.hue != 0;
    const bool hasFlags = item.flags != 0;
    ServerPayload payload;
    // Each bit set from here on must match a field written below, or a reader would take the
    // following bytes for the wrong fields. The fields don't follow the order of their bits: the
    // increment comes before the amount, although the amount's bit is in the serial.
    payload.U32(item.serial | (hasAmount ? AmountBit : 0));
    payload.U16(item.graphic | (hasIncrement ? IncrementBit : 0));
    if (hasIncrement) {
        payload.U8(item.graphicIncrement);
    }
    if (hasAmount) {
        payload.U16(item.amount);
    }
    payload.U16(item.x | (hasDirection ? DirectionBit : 0));
    // A y of 100 with a hue and no flags is sent as 0x8064. The direction byte comes only after y,
    // though its bit is in x, and z stands between it and the hue.
    payload.U16(item.y | (hasHue ? HueBit : 0) | (hasFlags ? FlagsBit : 0));
    if (hasDirection) {
        payload.U8(item.direction);
    }
    payload.U8(static_cast<uint8_t>(item.z));
    if (hasHue) {
        payload.U16(item.hue);
    }
    if (hasFlags) {
        payload.U8(item.flags);
    }
    return MakeServerPacket(0x1A, payload.Bytes());
}

std::vector<uint8_t> DeleteObjectPacket(uint32_t serial) {
    return MakeServerPacket(0x1D, ServerPayload().U32(serial).Bytes());
}

std::vector<uint8_t> EquipItemPacket(uint32_t itemSerial, uint16_t graphic, uint8_t increment, uint8_t layer,
                                     uint32_t wearerSerial, uint16_t hue) {
    return MakeServerPacket(0x2E, ServerPayload()
                                      .U32(itemSerial)
                                      .U16(graphic)
                                      .U8(increment)
                                      .U8(layer)
                                      .U32(wearerSerial)
                                      .U16(hue)
                                      .Bytes());
}

std::vector<uint8_t> ContainerItemPacket(const ContainedItem& item) {
    ServerPayload payload;
    return MakeServerPacket(0x25, ContainedFields(payload, item).Bytes());
}

// An empty list gives a count of 0 and nothing after it. The count keeps 16 bits, so a list may
// hold at most 65535 items.
std::vector<uint8_t> ContainerContentsPacket(const std::vector<ContainedItem>& items) {
    ServerPayload payload;
    payload.U16(static_cast<uint32_t>(items.size()));
    for (const ContainedItem& item : items) {
        ContainedFields(payload, item);
    }
    return MakeServerPacket(0x3C, payload.Bytes());
}

std::vector<uint8_t> OpenContainerPacket(uint32_t serial, uint16_t gumpId) {
    return MakeServerPacket(0x24, ServerPayload().U32(serial).U16(gumpId).Bytes());
}

// Both texts have fixed widths, so the payload is 98 bytes whatever their length.
std::vector<uint8_t> BookHeaderPacket(uint32_t serial, bool writable, bool editable, uint16_t pages,
                                      std::string_view title, std::string_view author) {
    return MakeServerPacket(0x93, ServerPayload()
                                      .U32(serial)
                                      .U8(writable ? 1 : 0)
                                      .U8(editable ? 1 : 0)
                                      .U16(pages)
                                      .Text(title, 60)
                                      .Text(author, 30)
                                      .Bytes());
}

std::vector<uint8_t> BookPagesPacket(uint32_t serial, const std::vector<BookPageText>& pages) {
    ServerPayload payload;
    payload.U32(serial).U16(static_cast<uint32_t>(pages.size()));
    for (const BookPageText& page : pages) {
        payload.U16(page.page).U16(static_cast<uint32_t>(page.lines.size()));
        for (const std::string& line : page.lines) {
            // One byte more than the line, so it is sent uncut with a single NUL: "Hi" becomes 48
            // 69 00.
            payload.Text(line, line.size() + 1);
        }
    }
    return MakeServerPacket(0x66, payload.Bytes());
}

std::vector<uint8_t> MobileIncomingPacket(const MobileState& mobile, const std::vector<WornItem>& worn) {
    ServerPayload payload;
    MobileFields(payload, mobile);
    for (const WornItem& item : worn) {
        payload.U32(item.serial).U16(item.graphic | (item.hue != 0 ? WornHueBit : 0)).U8(item.layer);
        if (item.hue != 0) {
            payload.U16(item.hue);
        }
    }
    // A zero where the next serial would stand ends the worn items, so an item with serial 0 would
    // end the list early.
    payload.U32(0);
    return MakeServerPacket(0x78, payload.Bytes());
}

std::vector<uint8_t> MobileMovingPacket(const MobileState& mobile) {
    ServerPayload payload;
    return MakeServerPacket(0x77, MobileFields(payload, mobile).Bytes());
}

// Hue and flags come before the position here, z comes last, and notoriety is not sent.
std::vector<uint8_t> PlayerUpdatePacket(const MobileState& player) {
    ServerPayload payload;
    payload.U32(player.serial).U16(player.body).U8(0).U16(player.hue).U8(player.flags);
    payload.U16(player.x).U16(player.y).U16(0).U8(player.direction).U8(static_cast<uint8_t>(player.z));
    return MakeServerPacket(0x20, payload.Bytes());
}

std::vector<uint8_t> StatusPacket(const MobileStatus& status) {
    ServerPayload payload;
    payload.U32(status.serial).Text(status.name, 30).U16(status.hits).U16(status.maxHits);
    payload.U8(status.renamable ? 1 : 0).U8(status.version);
    // Only version 0 changes the layout. A higher number is written as given but followed by the
    // same version 1 fields.
    if (status.version == 0) {
        return MakeServerPacket(0x11, payload.Bytes());
    }
    payload.U8(0);
    payload.U16(status.strength).U16(status.dexterity).U16(status.intelligence);
    payload.U16(status.stamina).U16(status.maxStamina).U16(status.mana).U16(status.maxMana);
    // The armour value, then the weight.
    payload.U32(status.gold).U16(0).U16(status.weight);
    return MakeServerPacket(0x11, payload.Bytes());
}

// The caller picks the packet id, as the layout is the same for each: the maximum goes before the
// current value.
std::vector<uint8_t> HitsPacket(uint8_t id, uint32_t serial, uint16_t maximum, uint16_t current) {
    return MakeServerPacket(id, ServerPayload().U32(serial).U16(maximum).U16(current).Bytes());
}

std::vector<uint8_t> SkillListPacket(const std::vector<SkillEntry>& skills) {
    ServerPayload payload;
    payload.U8(0);
    for (const SkillEntry& skill : skills) {
        // Seven bytes per skill, so two skills make a payload of 1 + 14 + 2 = 17 bytes.
        payload.U16(skill.id).U16(skill.value).U16(skill.base).U8(skill.lock);
    }
    payload.U16(0);
    return MakeServerPacket(0x3A, payload.Bytes());
}

// The fields are appended as they are, so they must already be big-endian. FacetPacket(1) has the
// payload 00 08 01.
std::vector<uint8_t> ExtendedPacket(uint16_t subcommand, const std::vector<uint8_t>& fields) {
    std::vector<uint8_t> payload = ServerPayload().U16(subcommand).Bytes();
    payload.insert(payload.end(), fields.begin(), fields.end());
    return MakeServerPacket(0xBF, payload);
}

std::vector<uint8_t> FacetPacket(uint8_t facet) {
    return ExtendedPacket(0x08, {facet});
}

// Party command 1. The count is a single byte, so the list may hold at most 255 members.
std::vector<uint8_t> PartyMemberListPacket(const std::vector<uint32_t>& members) {
    ServerPayload payload;
    payload.U8(1).U8(static_cast<uint32_t>(members.size()));
    for (const uint32_t serial : members) {
        payload.U32(serial);
    }
    return ExtendedPacket(PartySubcommand, payload.Bytes());
}

// The count covers only the remaining members; the removed serial stands between it and their list
// and is not included.
std::vector<uint8_t> PartyMemberRemovedPacket(uint32_t removed, const std::vector<uint32_t>& remaining) {
    ServerPayload payload;
    payload.U8(2).U8(static_cast<uint32_t>(remaining.size())).U32(removed);
    for (const uint32_t serial : remaining) {
        payload.U32(serial);
    }
    return ExtendedPacket(PartySubcommand, payload.Bytes());
}

// Command 3 with the text "Hi" gives 00 06 03, the four bytes of the sender, then 00 48 00 69 00
// 00.
std::vector<uint8_t> PartyMessagePacket(uint8_t command, uint32_t sender, std::u16string_view text) {
    return ExtendedPacket(PartySubcommand, ServerPayload().U8(command).U32(sender).Unicode(text).Bytes());
}

std::vector<uint8_t> PartyInvitationPacket(uint32_t leader) {
    return ExtendedPacket(PartySubcommand, ServerPayload().U8(7).U32(leader).Bytes());
}

} // namespace testkit
