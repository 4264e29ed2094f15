#include "testkit/demo_spellbook.h"

#include "testkit/world_packets.h"

namespace testkit {

namespace {

constexpr uint16_t SpellbookContents = 0x1B;
// The gump id that opens a container as a spellbook.
constexpr uint16_t SpellbookWindow = 0xFFFF;
// The id of bit 0 of the first byte: the bits cover the ids from here to 63 above it.
constexpr uint16_t FirstSpell = 1;
constexpr size_t SpellBitBytes = 8;

} // namespace

const std::vector<uint16_t>& DemoSpellbookSpells() {
    static const std::vector<uint16_t> spells = {1, 4, 5, 12, 18, 29, 43};
    return spells;
}

std::vector<std::vector<uint8_t>> DemoSpellbookOpening() {
    uint8_t bits[SpellBitBytes] = {};
    for (const uint16_t spell : DemoSpellbookSpells()) {
        const unsigned index = spell - FirstSpell;
        bits[index / 8] |= static_cast<uint8_t>(1u << (index % 8));
    }
    ServerPayload fields;
    fields.U16(1).U32(DemoSpellbookSerial).U16(DemoSpellbookGraphic).U16(FirstSpell);
    for (const uint8_t byte : bits) {
        fields.U8(byte);
    }
    return {ExtendedPacket(SpellbookContents, fields.Bytes()),
            OpenContainerPacket(DemoSpellbookSerial, SpellbookWindow)};
}

} // namespace testkit
