/*
 * Run-length encodes a picture row by row and adds it to an index with its size, which the record
 * itself does not hold.
 */
#include "testkit/gump_art_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

// Needs at least width * height pixels. Rows AAB and BBB give the runs (A,2), (B,1), (B,3): runs
// stop at the row's end. The row offsets are 2 and 4, as the table's two entries count too.
std::vector<uint8_t> EncodeGumpArt(int width, int height, std::span<const uint16_t> pixels) {
    std::vector<uint8_t> runs;
    std::vector<int32_t> rowOffsets;
    for (int y = 0; y < height; ++y) {
        rowOffsets.push_back(height + static_cast<int32_t>(runs.size() / 4));
        int x = 0;
        while (x < width) {
            const uint16_t colour = pixels[static_cast<size_t>(y * width + x)];
            int length = 1;
            // The length must fit 16 bits, so a longer stretch continues in a new run.
            while (x + length < width && length < 0xFFFF &&
                   pixels[static_cast<size_t>(y * width + x + length)] == colour) {
                ++length;
            }
            AppendU16(runs, colour);
            AppendU16(runs, static_cast<uint16_t>(length));
            x += length;
        }
    }
    std::vector<uint8_t> record;
    for (const int32_t offset : rowOffsets) {
        AppendI32(record, offset);
    }
    record.insert(record.end(), runs.begin(), runs.end());
    return record;
}

void AddGumpArt(IndexWriter& gumps, int32_t id, int width, int height, std::span<const uint16_t> pixels) {
    gumps.Add(id, EncodeGumpArt(width, height, pixels), GumpArtExtra(width, height));
}

} // namespace testkit
