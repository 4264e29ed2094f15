#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class HouseDesign;

// The smallest and largest offsets over the components of a multi; all 0 for a multi without any.
struct MultiBounds {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
};
MultiBounds GetMultiBounds(int32_t multiId);

// The z of a house plane by its index: 1 to 4 are the four floors, 5 to 8 the same floors again.
int32_t HousePlaneZ(int32_t planeIndex);

// The 4-byte header of a house plane: mode and index in the first byte, then two 12-bit lengths
// whose low bytes come first and whose high nibbles share the last byte.
struct HousePlaneHeader {
    int32_t mode = 0;
    int32_t index = 0;
    size_t uncompressedLength = 0;
    size_t compressedLength = 0;
};
HousePlaneHeader ReadHousePlaneHeader(const uint8_t* bytes);

// The decoders of the component data of a house design. Each appends components to the design,
// reading only inside the data it is given; components beyond the design's array are not stored.
// Count is the number of components the packet announced.
void ReadHouseComponentsPlain(HouseDesign& design, std::span<const uint8_t> data, uint32_t count);
// False when the zlib data is not a sound stream of at most the announced size.
bool ReadHouseComponentsZipped(HouseDesign& design, std::span<const uint8_t> data, uint32_t count);
// False when a plane's data does not fit or is not a sound stream of its announced size.
bool ReadHousePlanes(HouseDesign& design, std::span<const uint8_t> data, const MultiBounds& bounds);
// Records of 5 bytes (mode 0) or 4 bytes with the plane's z (mode 1), until the plane ends.
void ReadHousePlaneRecords(HouseDesign& design, std::span<const uint8_t> plane, int32_t mode,
                           int32_t planeIndex);
// A grid of graphics over the multi's bounds, column by column.
void ReadHousePlaneGrid(HouseDesign& design, std::span<const uint8_t> plane, int32_t planeIndex,
                        const MultiBounds& bounds);
