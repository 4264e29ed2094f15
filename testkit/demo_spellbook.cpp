/*
 * Opens a spellbook on the client and answers casts made from it. Both jobs use the same spell
 * list: the opening encodes it as a bit field, and a cast is answered only if its spell is on it.
 * An accepted cast gives a sparkle on the caster followed by a tone at the same place.
 */
#include "testkit/demo_spellbook.h"

#include "testkit/demo_effect_art.h"
#include "testkit/demo_sounds.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

#include <algorithm>

namespace testkit {

namespace {

constexpr uint16_t SpellbookContents = 0x1B;
// The gump id that opens a container as a spellbook.
constexpr uint16_t SpellbookWindow = 0xFFFF;
// The id of bit 0 of the first byte: the bits cover the ids from here to 63 above it.
constexpr uint16_t FirstSpell = 1;
constexpr size_t SpellBitBytes = 8;
constexpr uint16_t CastSubcommand = 0x1C;
constexpr uint16_t CastFromList = 2;
constexpr uint8_t EffectOnMobile = 3;
constexpr uint8_t SparkleSpeed = 8;
constexpr uint8_t SparkleUpdates = 40;

} // namespace

const std::vector<uint16_t>& DemoSpellbookSpells() {
    // Ids must lie between FirstSpell and 63 above it, since DemoSpellbookOpening uses them to
    // index its bit array without a check.
    static const std::vector<uint16_t> spells = {1, 4, 5, 12, 18, 29, 43};
    return spells;
}

std::vector<std::vector<uint8_t>> DemoSpellbookOpening() {
    uint8_t bits[SpellBitBytes] = {};
    for (const uint16_t spell : DemoSpellbookSpells()) {
        // Spell 12 has index 11, which is bit 3 of byte 1; spell 43 has index 42, bit 2 of byte 5.
        const unsigned index = spell - FirstSpell;
        bits[index / 8] |= static_cast<uint8_t>(1u << (index % 8));
    }
    ServerPayload fields;
    fields.U16(1).U32(DemoSpellbookSerial).U16(DemoSpellbookGraphic).U16(FirstSpell);
    for (const uint8_t byte : bits) {
        fields.U8(byte);
    }
    // The contents go out ahead of the packet that opens the window.
    return {ExtendedPacket(SpellbookContents, fields.Bytes()),
            OpenContainerPacket(DemoSpellbookSerial, SpellbookWindow)};
}

std::vector<std::vector<uint8_t>> DemoSpellCastAnswer(const std::vector<uint8_t>& packet, uint32_t caster,
                                                      DemoPlace place) {
    // The size test comes first because the later conditions and the spell number read up to byte
    // 8.
    if (packet.size() < 9 || packet[0] != 0xBF || (packet[3] << 8 | packet[4]) != CastSubcommand ||
        (packet[5] << 8 | packet[6]) != CastFromList) {
        return {};
    }
    const auto spell = static_cast<uint16_t>(packet[7] << 8 | packet[8]);
    const std::vector<uint16_t>& spells = DemoSpellbookSpells();
    if (std::find(spells.begin(), spells.end(), spell) == spells.end()) {
        return {};
    }
    const auto x = static_cast<uint16_t>(place.x), y = static_cast<uint16_t>(place.y);
    // A negative height keeps its two's complement form: -5 becomes 251 here and 65531 in the
    // sound's 16-bit field.
    const auto z = static_cast<uint8_t>(place.z);
    ServerPayload sparkle;
    sparkle.U8(EffectOnMobile).U32(caster).U32(0).U16(DemoEffectArt::Sparkle);
    // Source and target are the same point, as the effect stays with the caster instead of
    // travelling.
    sparkle.U16(x).U16(y).U8(z).U16(x).U16(y).U8(z);
    sparkle.U8(SparkleSpeed).U8(SparkleUpdates).U8(0).U8(0).U8(0).U8(0);
    ServerPayload sound;
    sound.U8(1)
        .U16(static_cast<uint32_t>(DemoToneSound))
        .U16(0)
        .U16(x)
        .U16(y)
        .U16(static_cast<uint16_t>(place.z));
    return {MakeServerPacket(0x70, sparkle.Bytes()), MakeServerPacket(0x54, sound.Bytes())};
}

} // namespace testkit
