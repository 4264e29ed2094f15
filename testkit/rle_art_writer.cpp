/*
 * Builds art records in memory from rows of runs. EncodeRleArt turns a plain picture into those
 * rows and passes them to WriteRleArtRecord, which lays out the bytes. Calling the second one
 * directly gives full control over the runs.
 */
#include "testkit/rle_art_writer.h"

#include "core/little_endian.h"

namespace testkit {

namespace {

void AppendWord(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

std::vector<uint8_t> WriteRleArtRecord(uint16_t width, const std::vector<RleRowSpec>& rows) {
    const auto height = static_cast<uint16_t>(rows.size());
    std::vector<uint8_t> bytes(8 + 2 * static_cast<size_t>(height), 0);
    WriteU16Le(bytes.data() + 4, width);
    WriteU16Le(bytes.data() + 6, height);
    const size_t tableEnd = bytes.size();
    for (size_t row = 0; row < rows.size(); ++row) {
        // Offsets count 16-bit words from the end of the table. An empty row still takes its two
        // closing words, so after an empty row 0, row 1 gets offset 2.
        WriteU16Le(bytes.data() + RleRowOffsetPosition(static_cast<int>(row)),
                   static_cast<uint16_t>((bytes.size() - tableEnd) / 2));
        for (const RleRunSpec& run : rows[row]) {
            AppendWord(bytes, run.skip);
            AppendWord(bytes, static_cast<uint16_t>(run.pixels.size()));
            for (const uint16_t pixel : run.pixels) {
                AppendWord(bytes, pixel);
            }
        }
        AppendWord(bytes, 0);
        AppendWord(bytes, 0);
    }
    return bytes;
}

std::vector<uint8_t> EncodeRleArt(int width, int height, std::span<const uint16_t> pixels) {
    std::vector<RleRowSpec> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint16_t* line = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        int runEnd = 0;
        int x = 0;
        while (x < width) {
            if (line[x] == 0) {
                ++x;
                continue;
            }
            RleRunSpec run;
            run.skip = static_cast<uint16_t>(x - runEnd);
            while (x < width && line[x] != 0) {
                run.pixels.push_back(line[x++]);
            }
            runEnd = x;
            rows[static_cast<size_t>(y)].push_back(std::move(run));
        }
    }
    return WriteRleArtRecord(static_cast<uint16_t>(width), rows);
}

} // namespace testkit
