/*
 * Walks the diamond row by row, centring each row in the square. Row 0 asks for x 21 and 22, rows
 * 21 and 22 for 0 to 43.
 */
#include "testkit/land_art_writer.h"

#include "testkit/byte_appends.h"

namespace testkit {

std::vector<uint8_t> EncodeLandArt(const std::function<uint16_t(int x, int y)>& colourAt) {
    std::vector<uint8_t> record;
    for (int row = 0; row < 44; ++row) {
        const int count = row < 22 ? 2 * (row + 1) : 88 - 2 * row;
        const int left = 22 - count / 2;
        for (int i = 0; i < count; ++i) {
            AppendU16(record, colourAt(left + i, row));
        }
    }
    return record;
}

} // namespace testkit
