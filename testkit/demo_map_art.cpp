/*
 * Makes two kinds of demo map data: a run-length coded world picture written to a file, and the
 * course window's pieces added to an index writer. The picture is computed pixel by pixel from
 * three circles. The window pieces are functions from a pixel position to a colour, where 0 leaves
 * the pixel transparent.
 */
#include "testkit/demo_map_art.h"

#include "testkit/demo_art_paint.h"
#include "testkit/file_bytes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testkit {

namespace {

constexpr uint32_t PictureWidth = 160, PictureHeight = 128;

// Land where one of three round islands lies.
bool IsLand(int64_t x, int64_t y) {
    const auto inside = [&](int64_t cx, int64_t cy, int64_t radius) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
    return inside(45, 50, 30) || inside(110, 40, 22) || inside(100, 95, 26);
}

} // namespace

void WriteDemoWorldPicture(const std::filesystem::path& folder) {
    std::vector<uint8_t> bytes;
    for (const uint32_t size : {PictureWidth, PictureHeight}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(size >> shift));
        }
    }
    // Runs of at most 127 pixels, land with bit 7 set; a run goes on across the end of a row.
    bool land = IsLand(0, 0);
    int run = 0;
    const auto flush = [&] {
        if (run > 0) {
            // The low seven bits hold the length, hence the limit of 127. The first land pixel is
            // (110, 18), after 18 * 160 + 110 = 2990 pixels of water: 23 bytes of 7F, one of 45
            // (69 pixels), then 81 for a single land pixel.
            bytes.push_back(static_cast<uint8_t>((land ? 0x80 : 0) | run));
        }
        run = 0;
    };
    for (uint32_t y = 0; y < PictureHeight; ++y) {
        for (uint32_t x = 0; x < PictureWidth; ++x) {
            const bool here = IsLand(x, y);
            if (here != land || run == 127) {
                flush();
                land = here;
            }
            ++run;
        }
    }
    // The last run is still open when the loop ends.
    flush();
    WriteBytes(folder / "mzirazup.rle", bytes);
}

void AddDemoMapArt(IndexWriter& gumps) {
    const uint16_t dark = Rgb(4, 3, 2), wood = Rgb(14, 9, 5), paper = Rgb(27, 24, 17);
    const int sizes[3] = {24, 8, 30};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int width = column == 2 ? 20 : sizes[column], height = sizes[row];
            AddPaintedArt(gumps, 5170 + row * 3 + column, width, height, [=](int x, int y) {
                // Dark lines go on the outer sides alone, so neighbouring pieces join without a
                // seam.
                const bool edge = (column == 0 && x == 0) || (row == 0 && y == 0) ||
                                  (column == 2 && x == width - 1) || (row == 2 && y == height - 1);
                return edge ? dark : (row == 1 && column == 1 ? paper : wood);
            });
        }
    }
    AddPaintedArt(gumps, 5020, 9, 9, [=](int x, int y) {
        // Distance counted in steps along the axes gives a diamond: red up to 2, a dark rim at 3
        // and 4.
        const int distance = std::abs(x - 4) + std::abs(y - 4);
        return distance <= 4 ? (distance >= 3 ? dark : Rgb(28, 6, 4)) : uint16_t{0};
    });
    AddPaintedArt(gumps, 5021, 16, 16, [=](int x, int y) { return x + y >= 15 ? wood : uint16_t{0}; });
    for (int32_t art = 5016; art <= 5018; ++art) {
        AddPaintedArt(gumps, art, 30, 14, [=](int x, int y) {
            if (EdgeDistance(x, y, 30, 14) == 0) {
                return dark;
            }
            return art == 5017 ? Rgb(20, 16, 8) : Rgb(16, 12, 7);
        });
    }
}

} // namespace testkit
