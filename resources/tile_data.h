#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Tile flags as the program uses them.
namespace TileFlags {
inline constexpr uint32_t Wall = 0x10;
inline constexpr uint32_t Impassable = 0x40;
inline constexpr uint32_t Surface = 0x200;
inline constexpr uint32_t Bridge = 0x400;
inline constexpr uint32_t Stackable = 0x800;
inline constexpr uint32_t ArticleA = 0x4000;
inline constexpr uint32_t ArticleAn = 0x8000;
inline constexpr uint32_t Foliage = 0x20000;
inline constexpr uint32_t PartialHue = 0x40000;
inline constexpr uint32_t MapItem = 0x100000;
inline constexpr uint32_t Container = 0x200000;
inline constexpr uint32_t LightSource = 0x800000;
inline constexpr uint32_t Animated = 0x1000000;
inline constexpr uint32_t Roof = 0x10000000;
} // namespace TileFlags

inline constexpr int TileCount = 16384;
inline constexpr size_t TileNameLength = 20;

struct LandTileRecord {
    uint32_t flags;
    uint16_t textureId;
    // A fixed field: a name of 20 characters has no terminator.
    char name[TileNameLength];
};

struct StaticTileRecord {
    uint32_t flags;
    uint8_t weight;
    uint8_t layer;
    uint32_t value;
    uint16_t animationId;
    uint16_t hue;
    uint16_t lightId;
    uint8_t height;
    char name[TileNameLength];
};

inline constexpr size_t LandGroupBytes = 836;
inline constexpr size_t StaticGroupBytes = 1188;
inline constexpr size_t LandRecordBytes = 26;
inline constexpr size_t StaticRecordBytes = 37;
inline constexpr int TileGroupCount = 512;
inline constexpr size_t LandPartBytes = LandGroupBytes * TileGroupCount;
inline constexpr size_t TileDataFileBytes = LandPartBytes + StaticGroupBytes * TileGroupCount;

extern std::array<LandTileRecord, TileCount> LandTileData;
extern std::array<StaticTileRecord, TileCount> StaticTileData;

// Reads "tiledata.mul"; the tables stay as they are when it is missing.
void LoadTileData();
// Fills the tables from the file's bytes; what lies beyond them reads as zero. False when the
// bytes do not hold the whole table.
bool ApplyTileData(std::span<const uint8_t> bytes);

// What a group update changed that others must hear of.
struct TileGroupChanges {
    bool accepted = false;
    std::vector<int32_t> changedTiles; // land: texture changed; statics: flags or hue changed
    bool rebuildLists = false;         // a light or animated flag changed
};

// A group the server sent (file layout: header and 32 records, host order): land groups 0 to 511,
// static groups 512 to 1023. Memory and "tiledata.mul" are updated.
TileGroupChanges WriteLandTileGroup(int32_t group, std::span<const uint8_t> bytes);
TileGroupChanges WriteStaticTileGroup(int32_t group, std::span<const uint8_t> bytes);
