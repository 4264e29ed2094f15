/*
 * Builds complete effect packets for the client: one helper writes the fields that the 0x70 and
 * 0xC0 forms share, and the list builder fills them in for each effect, wraps them under the
 * packet id and returns them in a fixed order.
 */
#include "testkit/demo_effects.h"

#include "testkit/demo_effect_art.h"
#include "testkit/server_protocol.h"
#include "testkit/world_packets.h"

namespace testkit {

namespace {

// An effect packet's fields shared by the short and the hued form.
ServerPayload EffectFields(uint8_t kind, uint32_t source, uint32_t target, uint16_t art, uint16_t x,
                           uint16_t y, int8_t z, uint16_t targetX, uint16_t targetY, int8_t targetZ,
                           uint8_t speed, uint8_t duration, uint8_t explode) {
    ServerPayload payload;
    payload.U8(kind).U32(source).U32(target).U16(art);
    // The signed z travels as its two's complement byte: -5 goes out as 0xFB.
    payload.U16(x).U16(y).U8(static_cast<uint8_t>(z));
    payload.U16(targetX).U16(targetY).U8(static_cast<uint8_t>(targetZ));
    payload.U8(speed).U8(duration).U8(0).U8(0).U8(0).U8(explode);
    return payload;
}

} // namespace

std::vector<std::vector<uint8_t>> DemoEffectPackets(uint32_t character, uint32_t mobile, uint16_t x,
                                                    uint16_t y, int8_t z) {
    std::vector<std::vector<uint8_t>> packets;
    ServerPayload fireball =
        EffectFields(0, character, mobile, DemoEffectArt::Fireball, x, y, z, 0, 0, 0, 4, 0, 1);
    // The 0xC0 form is the shared fields followed by two more 32-bit values, so these must be
    // added before the packet is wrapped.
    fireball.U32(0).U32(2);
    packets.push_back(MakeServerPacket(0xC0, fireball.Bytes()));
    const auto sideX = static_cast<uint16_t>(x + 2);
    packets.push_back(MakeServerPacket(
        0x70, EffectFields(2, 0, 0, DemoEffectArt::Sparkle, sideX, y, z, sideX, y, z, 8, 60, 0).Bytes()));
    packets.push_back(
        MakeServerPacket(0x70, EffectFields(1, mobile, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).Bytes()));
    packets.push_back(MakeServerPacket(0x65, {0, 30, 10}));
    return packets;
}

} // namespace testkit
