#pragma once

#include <cstdint>
#include <filesystem>

namespace testkit {

class TileDataWriter;

// The demo world: a 128 x 128 stretch of the first facet with two hills, a pond that the road
// crosses on a bridge, two roads meeting at the start point, a few trees and three buildings, one
// of them with a raised floor reached by stairs. Everything around it is void land that cannot be
// entered.
namespace DemoFacet {
inline constexpr int32_t Facet = 0;
inline constexpr int32_t AreaX = 1024;
inline constexpr int32_t AreaY = 1024;
inline constexpr int32_t AreaSize = 128;
// Where the roads cross.
inline constexpr int32_t StartX = 1088;
inline constexpr int32_t StartY = 1088;
inline constexpr int32_t StartZ = 0;
} // namespace DemoFacet

// The land and static graphics the demo world uses.
namespace DemoGraphics {
inline constexpr uint16_t VoidLand = 0;
inline constexpr uint16_t GrassLand = 3;
inline constexpr uint16_t DirtLand = 0x71;
inline constexpr uint16_t WaterLand = 0xA8;
inline constexpr uint16_t Tree = 0x0CCA;
inline constexpr uint16_t Wall = 0x0006;
inline constexpr uint16_t Torch = 0x0A12;
inline constexpr uint16_t Floor = 0x0519;
inline constexpr uint16_t Planks = 0x0721;
// Stairs that climb north; the house designer offers them climbing each way.
inline constexpr uint16_t Stairs = 0x0749;
inline constexpr uint16_t StairsEast = 0x074A;
inline constexpr uint16_t StairsSouth = 0x074B;
inline constexpr uint16_t StairsWest = 0x074C;
inline constexpr uint16_t Door = 0x0675;
inline constexpr uint16_t Post = 0x0009;
inline constexpr uint16_t Roof = 0x05B3;
// A chair that faces east (direction 2).
inline constexpr uint16_t Chair = 0x0B4E;
// The marker the house designer lays on each cell of the floor being built.
inline constexpr uint16_t FloorMarker = 0x0496;
// What a designed house itself is drawn as, its first piece: nothing to see.
inline constexpr uint16_t HouseStandIn = 0x0001;
// Items the demo server hands out: a container and what it holds.
inline constexpr uint16_t Backpack = 0x0E75;
// The texture stretched grass is drawn with.
inline constexpr uint16_t GrassTexture = 1;
inline constexpr uint16_t DirtTexture = 2;
} // namespace DemoGraphics

// The tile data of the demo graphics: land flags and textures, static flags, heights and names.
void AddDemoTiles(TileDataWriter& tiles);
// The map and statics files of the demo world.
void WriteDemoFacet(const std::filesystem::path& folder);

} // namespace testkit
