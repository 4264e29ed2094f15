#pragma once

#include <cstdint>

namespace testkit {

class IndexWriter;
class TileDataWriter;

// The worn graphics of the demo world, with the animation ids that pick their paperdoll pictures.
namespace DemoWear {
inline constexpr uint16_t Shirt = 0x1517;
inline constexpr uint16_t Trousers = 0x1539;
inline constexpr int32_t ShirtLayer = 5;
inline constexpr int32_t TrousersLayer = 4;
// The animation id of a backpack picture right of the figure, and the layer the player wears it on.
inline constexpr int32_t BackpackAnim = 440;
inline constexpr int32_t BackpackLayer = 21;
} // namespace DemoWear

// The interface art of the paperdoll, the menu bar's extras, the pointer arrows, the party and
// party chat windows and the profile window.
void AddDemoPaperdollArt(IndexWriter& gumps);
// Tile records of the worn graphics: wearable, their layers and animation ids.
void AddDemoWearTiles(TileDataWriter& tiles);

} // namespace testkit
