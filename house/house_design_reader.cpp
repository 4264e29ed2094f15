/*
 * Decodes the component data of a house design into a design object. Plain data is a run of
 * fixed-size records, zipped data is the same run behind a small header and a zlib stream, and
 * plane data is a series of separately compressed blocks holding records or a grid. Lengths found
 * in the data are compared with the bytes that remain before they are used. The zipped and plane
 * readers report failure to the caller, but components appended before the failure stay in the
 * design, so the caller has to discard it.
 */
#include "house/house_design_reader.h"

#include "house/house_design.h"
#include "platform/compression.h"
#include "world/multis.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr size_t PlainRecordBytes = 5;
constexpr size_t PlaneRecordBytes = 4;
constexpr size_t PlaneHeaderBytes = 4;
constexpr size_t GridCellBytes = 2;
constexpr size_t ZippedHeaderBytes = 4;

// The high byte comes first: 0x01 0x2C is 300.
uint16_t WireU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Offsets are stored in one signed byte, so 0xFE is -2. Without the cast, pieces west or north of
// the house's origin would land far to the other side.
int16_t SignedByte(uint8_t byte) {
    return static_cast<int8_t>(byte);
}

void AppendComponent(HouseDesign& design, uint16_t graphic, int32_t x, int32_t y, int32_t z) {
    design.Append({graphic, 0, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
}

// Whole 5-byte records only: the stated count and the bytes present both bound the reads.
void ReadPlainRecords(HouseDesign& design, std::span<const uint8_t> data, size_t count) {
    // With 10 announced and 23 bytes present, 4 records are read and the last 3 bytes are ignored.
    const size_t records = std::min(count, data.size() / PlainRecordBytes);
    for (size_t i = 0; i < records; ++i) {
        const uint8_t* record = data.data() + i * PlainRecordBytes;
        AppendComponent(design, WireU16(record), SignedByte(record[2]), SignedByte(record[3]),
                        SignedByte(record[4]));
    }
}

} // namespace

HousePlaneHeader ReadHousePlaneHeader(const uint8_t* bytes) {
    HousePlaneHeader header;
    header.mode = bytes[0] >> 4;
    header.index = bytes[0] & 0x0F;
    // The high nibble of the last byte belongs to this length and the low nibble to the next. The
    // bytes 0x21 0x2C 0x50 0x10 give mode 2, index 1, 300 bytes unpacked and 80 packed.
    header.uncompressedLength = static_cast<size_t>(bytes[1]) | static_cast<size_t>(bytes[3] >> 4) << 8;
    header.compressedLength = static_cast<size_t>(bytes[2]) | static_cast<size_t>(bytes[3] & 0x0F) << 8;
    return header;
}

MultiBounds GetMultiBounds(int32_t multiId) {
    MultiBounds bounds;
    bool first = true;
    for (const MultiComponentRecord& record : LoadMultiComponents(multiId)) {
        // The first record sets all four limits. Starting from the zeros instead would stretch the
        // bounds to the origin for a multi that lies wholly to one side of it.
        if (first) {
            bounds = {record.x, record.y, record.x, record.y};
            first = false;
            continue;
        }
        bounds.minX = std::min<int32_t>(bounds.minX, record.x);
        bounds.minY = std::min<int32_t>(bounds.minY, record.y);
        bounds.maxX = std::max<int32_t>(bounds.maxX, record.x);
        bounds.maxY = std::max<int32_t>(bounds.maxY, record.y);
    }
    return bounds;
}

int32_t HousePlaneZ(int32_t planeIndex) {
    switch (planeIndex) {
    case 1:
    case 5:
        return 7;
    case 2:
    case 6:
        return 27;
    case 3:
    case 7:
        return 47;
    case 4:
    case 8:
        return 67;
    default:
        // Plane 0, and an index from 9 to 15 that the header's nibble can also hold, lies at z 0.
        return 0;
    }
}

void ReadHouseComponentsPlain(HouseDesign& design, std::span<const uint8_t> data, uint32_t count) {
    ReadPlainRecords(design, data, count);
}

bool ReadHouseComponentsZipped(HouseDesign& design, std::span<const uint8_t> data, uint32_t count) {
    if (data.size() < ZippedHeaderBytes) {
        return false;
    }
    const uint16_t uncompressedLength = WireU16(data.data());
    const uint16_t compressedLength = WireU16(data.data() + 2);
    // The subtraction cannot wrap, because the header's 4 bytes were found present above.
    if (compressedLength > data.size() - ZippedHeaderBytes) {
        return false;
    }
    // Never more than the announced size is set aside, whatever the stream would unpack to.
    const std::optional<std::vector<uint8_t>> records =
        platform::Uncompress(data.subspan(ZippedHeaderBytes, compressedLength), uncompressedLength);
    if (!records) {
        return false;
    }
    ReadPlainRecords(design, *records, count);
    return true;
}

bool ReadHousePlanes(HouseDesign& design, std::span<const uint8_t> data, const MultiBounds& bounds) {
    if (data.empty()) {
        return true;
    }
    const uint8_t planeCount = data[0];
    size_t at = 1;
    for (uint8_t plane = 0; plane < planeCount; ++plane) {
        // The position never passes the end: it starts at 1 in data that is not empty, and it
        // moves on only after the bytes ahead were found present. That keeps the unsigned
        // subtractions here and below from wrapping.
        if (data.size() - at < PlaneHeaderBytes) {
            return false;
        }
        const HousePlaneHeader header = ReadHousePlaneHeader(data.data() + at);
        at += PlaneHeaderBytes;
        if (header.compressedLength > data.size() - at) {
            return false;
        }
        const std::span<const uint8_t> stream = data.subspan(at, header.compressedLength);
        at += header.compressedLength;
        // A plane of unknown mode is skipped, not refused. The position has already moved past its
        // stream, so the next header is read from the right place.
        if (header.mode > 2) {
            continue;
        }
        const std::optional<std::vector<uint8_t>> bytes =
            platform::Uncompress(stream, header.uncompressedLength);
        if (!bytes) {
            return false;
        }
        if (header.mode == 2) {
            ReadHousePlaneGrid(design, *bytes, header.index, bounds);
        } else {
            ReadHousePlaneRecords(design, *bytes, header.mode, header.index);
        }
    }
    return true;
}

void ReadHousePlaneRecords(HouseDesign& design, std::span<const uint8_t> plane, int32_t mode,
                           int32_t planeIndex) {
    if (mode == 0) {
        // Mode 0 records carry their own z, so the plane's index is not used, and the count comes
        // from the plane's size.
        ReadPlainRecords(design, plane, plane.size() / PlainRecordBytes);
        return;
    }
    const int32_t z = HousePlaneZ(planeIndex);
    for (size_t at = 0; plane.size() - at >= PlaneRecordBytes; at += PlaneRecordBytes) {
        const uint8_t* record = plane.data() + at;
        AppendComponent(design, WireU16(record), SignedByte(record[2]), SignedByte(record[3]), z);
    }
}

// A cell's place gives its position. Planes 1 to 4 start one tile further in on both axes, and
// plane 0 has one more row at the end of its columns. With y bounds of -3 to 4, a column holds 9
// cells in plane 0, 7 in planes 1 to 4 and 8 in the others.
void ReadHousePlaneGrid(HouseDesign& design, std::span<const uint8_t> plane, int32_t planeIndex,
                        const MultiBounds& bounds) {
    const bool inner = planeIndex >= 1 && planeIndex <= 4;
    const int32_t startX = bounds.minX + (inner ? 1 : 0);
    const int32_t startY = bounds.minY + (inner ? 1 : 0);
    const int32_t endY = bounds.maxY + (planeIndex == 0 ? 1 : 0);
    const int32_t columnHeight = endY - startY + 1;
    // Inner planes of a multi one tile deep have no rows; leaving here also keeps the division
    // below from dividing by zero.
    if (columnHeight <= 0) {
        return;
    }
    const int32_t z = HousePlaneZ(planeIndex);
    const size_t cells = plane.size() / GridCellBytes;
    for (size_t cell = 0; cell < cells; ++cell) {
        const uint16_t graphic = WireU16(plane.data() + cell * GridCellBytes);
        // An empty cell adds no component but still takes up its place in the grid.
        if (graphic == 0) {
            continue;
        }
        // Cells run down a column first. With 7 rows, cell 10 is column 1, row 3, which for a
        // start of -2, -2 is the offset -1, 1.
        const auto column = static_cast<int32_t>(cell / static_cast<size_t>(columnHeight));
        const auto row = static_cast<int32_t>(cell % static_cast<size_t>(columnHeight));
        AppendComponent(design, graphic, startX + column, startY + row, z);
    }
}
