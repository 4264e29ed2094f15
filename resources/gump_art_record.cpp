/*
 * Finds interface-art records and decodes their rows. FindGumpArtRecord gets the bytes and the
 * packed size from the data-file layer, and FromBytes accepts them only if the row table fits.
 * ExpandRow and PixelAt then share WalkRow, which checks each run before passing it on. A record
 * only points at the bytes and does not own them, so they have to outlive it.
 */
#include "resources/gump_art_record.h"

#include "resources/gump_art.h"
#include "resources/indexed_records.h"
#include "core/little_endian.h"

namespace {

// Calls onRun(column, length, colour) for each run of the row until width pixels are covered;
// false when the row's runs cannot be read whole inside the record or overrun the width.
template <typename OnRun> bool WalkRow(const GumpArtRecord& record, int32_t row, OnRun&& onRun) {
    const size_t size = record.bytes.size();
    // The read is unchecked: it relies on FromBytes having made sure of 4 bytes per row, and on
    // row lying in 0 to height - 1.
    const int64_t offsetWords = ReadI32Le(record.bytes.data() + 4 * static_cast<size_t>(row));
    if (offsetWords < 0) {
        return false;
    }
    // Offsets count 4-byte units from the record's start, so 100 means byte 400. In 64 bits the
    // product cannot wrap past the size test below.
    auto position = static_cast<uint64_t>(offsetWords) * 4;
    int32_t column = 0;
    while (column < record.width) {
        if (position + 4 > size) {
            return false;
        }
        const uint8_t* run = record.bytes.data() + position;
        const uint16_t colour = ReadU16Le(run);
        const int32_t length = ReadU16Le(run + 2);
        // Keeps writers inside the row: with width 10 and column 8, a run of 3 is refused. Runs
        // before it have already been passed on.
        if (length > record.width - column) {
            return false;
        }
        onRun(column, length, colour);
        // A run of length 0 covers nothing, but position still advances, so the loop ends at the
        // record's end at the latest.
        column += length;
        position += 4;
    }
    return true;
}

} // namespace

GumpArtRecord GumpArtRecord::FromBytes(std::span<const uint8_t> bytes, int32_t extra) {
    GumpArtRecord record;
    const auto width = static_cast<int32_t>((static_cast<uint32_t>(extra) >> 16) & 0xFFFF);
    const int32_t height = extra & 0xFFFF;
    if (width > MaxGumpArtWidth || bytes.size() / 4 < static_cast<size_t>(height)) {
        // Still the default record with size 0 x 0, which IsDrawable turns down.
        return record;
    }
    record.width = width;
    record.height = height;
    record.bytes = bytes;
    return record;
}

bool GumpArtRecord::ExpandRow(int32_t row, uint16_t* pixels) const {
    return WalkRow(*this, row, [pixels](int32_t column, int32_t length, uint16_t colour) {
        // Two pixels per word: the colour replicated into both halves.
        const uint32_t pair = static_cast<uint32_t>(colour) * 0x10001u;
        int32_t i = 0;
        for (; i + 1 < length; i += 2) {
            pixels[column + i] = static_cast<uint16_t>(pair);
            pixels[column + i + 1] = static_cast<uint16_t>(pair >> 16);
        }
        // The last pixel of an odd run: length 5 is two pairs and this one.
        if (i < length) {
            pixels[column + i] = colour;
        }
    });
}

uint16_t GumpArtRecord::PixelAt(int32_t x, int32_t y) const {
    if (!IsDrawable() || x < 0 || x >= width || y < 0 || y >= height) {
        return 0;
    }
    uint16_t found = 0;
    const bool whole = WalkRow(*this, y, [&found, x](int32_t column, int32_t length, uint16_t colour) {
        if (x >= column && x < column + length) {
            found = colour;
        }
    });
    // The row is walked to its end even after the pixel is found, so a row that ExpandRow would
    // refuse gives 0 here too.
    return whole ? found : 0;
}

GumpArtRecord FindGumpArtRecord(int32_t id) {
    int32_t length = 0;
    int32_t extra = 0;
    const uint8_t* bytes = GetIndexedRecord(GumpArtIndexFile, GumpArtDataFile, id, &length, &extra);
    if (bytes == nullptr || length <= 0) {
        return {};
    }
    return GumpArtRecord::FromBytes({bytes, static_cast<size_t>(length)}, extra);
}
