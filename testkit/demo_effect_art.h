#pragma once

#include "testkit/index_writer.h"

#include <cstdint>

namespace testkit {

namespace DemoEffectArt {
inline constexpr uint16_t Fireball = 0x36D4;
inline constexpr uint16_t Sparkle = 0x373A;
inline constexpr uint16_t PlaceExplosion = 14001;
inline constexpr uint16_t MobileExplosion = 14027;
} // namespace DemoEffectArt

// The effect pictures of the demo installation: a fireball, a sparkle, the two explosions (static
// art), the lightning bolts and the snowflake (interface art).
void AddDemoEffectArt(IndexWriter& art);
void AddDemoEffectGumpArt(IndexWriter& gumps);

} // namespace testkit
