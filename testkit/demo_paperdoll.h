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
// Hair and beards, which a character chooses at creation: graphics 8251 to 8269, drawn with the
// demo's one hair and one beard animation.
inline constexpr uint16_t FirstHairGraphic = 8251;
inline constexpr uint16_t LastHairGraphic = 8269;
inline constexpr int32_t HairLayer = 11;
inline constexpr int32_t BeardLayer = 16;
// The beards among those graphics; 8258 and 8259 are neither hair nor beard.
inline constexpr bool IsBeard(uint16_t graphic) {
    return (graphic >= 8254 && graphic <= 8257) || graphic >= 8267;
}
inline constexpr bool IsHairOrBeard(uint16_t graphic) {
    return graphic >= FirstHairGraphic && graphic <= LastHairGraphic && graphic != 8258 && graphic != 8259;
}
} // namespace DemoWear

// The interface art of the paperdoll, the menu bar's extras, the pointer arrows, the party and
// party chat windows and the profile window.
void AddDemoPaperdollArt(IndexWriter& gumps);
// Tile records of the worn graphics: wearable, their layers and animation ids.
void AddDemoWearTiles(TileDataWriter& tiles);

} // namespace testkit
