#pragma once

#include <cstdint>
#include <map>
#include <string_view>

// What one tile may lean on and join with; every flag is 0 or 1.
struct SupportRecord {
    uint8_t column3 = 0;
    uint8_t standable = 0;
    uint8_t north1 = 0;
    uint8_t north2 = 0;
    uint8_t west1 = 0;
    uint8_t west2 = 0;
    uint8_t south1 = 0;
    uint8_t south2 = 0;
    uint8_t east1 = 0;
    uint8_t east2 = 0;
    uint8_t westBorder = 0;
    uint8_t northBorder = 0;
    uint8_t cornerPiece = 0;
    uint8_t holdsFloorAbove = 0;
};

// The support rules of the design pieces, read from "suppinfo.txt" at start-up and again whenever
// a design check begins. A tile without a record has every flag clear.
class SupportTable {
  public:
    // Empties the table and reads the file; a missing file leaves the table empty.
    static void Load();
    // Empties the table and reads the file's text: two header lines, then lines of a name, the
    // tile id and fourteen flags; a line with fewer fields is skipped, a repeated tile id ignored.
    static void LoadText(std::string_view text);
    static void Clear();
    static size_t Size();
    // The record of a tile, or null for graphic 0 and tiles without one.
    static const SupportRecord* Find(int32_t graphic);

    // Whether piece a joins piece b lying one cell away in direction (dx, dy).
    static bool Connects(int32_t a, int32_t b, int32_t dx, int32_t dy);
    // A floor tile, flat or a walkable surface, by its tile data.
    static bool IsFloorLike(int32_t graphic);
    static bool IsWestBorderPiece(int32_t graphic);
    static bool IsNorthBorderPiece(int32_t graphic);
    static bool IsCornerPiece(int32_t graphic);

  private:
    static std::map<int32_t, SupportRecord>& Records();
};
