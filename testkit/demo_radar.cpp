/*
 * Paints the two radar frames and writes the table of radar colours. RadarFrame serves both sizes,
 * because its diamond and borders are measured from the size it is given; the colour table is
 * filled in memory and then written in one go.
 */
#include "testkit/demo_radar.h"

#include "testkit/byte_appends.h"
#include "testkit/demo_art_paint.h"
#include "testkit/demo_facet.h"
#include "testkit/file_bytes.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace testkit {

namespace {

// The radar replaces only pixels of this colour (5-5-5) with the map.
constexpr uint16_t MaskColour = 0x0421;
constexpr int FrameWidth = 8;
// Statics and items take the entries after the 0x4000 land tiles.
constexpr uint32_t FirstStaticEntry = 0x4000;

Paint RadarFrame(int size) {
    return [size](int x, int y) {
        const int centre = size / 2;
        // Adding the distances from the centre along x and y draws a diamond. At size 200 the sum
        // must stay under 92, so the middle row is open from x 9 to x 191 and the hole stays clear
        // of the three-pixel border.
        if (std::abs(x - centre) + std::abs(y - centre) < centre - FrameWidth) {
            return MaskColour;
        }
        const int edge = EdgeDistance(x, y, size, size);
        if (edge == 0) {
            return Rgb(4, 3, 2);
        }
        if (edge < 3) {
            return Rgb(23, 19, 11);
        }
        return static_cast<uint16_t>((x + y) % 5 == 0 ? Rgb(11, 9, 7) : Rgb(9, 8, 6));
    };
}

} // namespace

void AddDemoRadarArt(IndexWriter& gumps) {
    AddPaintedArt(gumps, 5010, 200, 200, RadarFrame(200));
    AddPaintedArt(gumps, 5011, 400, 400, RadarFrame(400));
}

void WriteDemoRadarColours(const std::filesystem::path& folder) {
    // One 16-bit entry for every number from 0 to 0xFFFF, 131072 bytes in all; entries not set
    // below stay 0.
    std::array<uint16_t, 0x10000> colours{};
    colours[DemoGraphics::VoidLand] = Rgb(2, 2, 3);
    colours[DemoGraphics::GrassLand] = Rgb(6, 18, 5);
    colours[DemoGraphics::DirtLand] = Rgb(18, 13, 7);
    colours[DemoGraphics::WaterLand] = Rgb(4, 9, 24);
    const auto setStatic = [&colours](uint16_t graphic, uint16_t colour) {
        // The graphic must be below 0xC000, or the index passes the end of the table.
        colours[FirstStaticEntry + graphic] = colour;
    };
    setStatic(DemoGraphics::Tree, Rgb(2, 10, 2));
    setStatic(DemoGraphics::Wall, Rgb(20, 20, 20));
    setStatic(DemoGraphics::Floor, Rgb(16, 12, 8));
    setStatic(DemoGraphics::Planks, Rgb(21, 15, 8));
    setStatic(DemoGraphics::Stairs, Rgb(16, 12, 8));
    setStatic(DemoGraphics::Door, Rgb(14, 9, 4));
    setStatic(DemoGraphics::Post, Rgb(14, 9, 4));
    setStatic(DemoGraphics::Roof, Rgb(24, 6, 4));
    setStatic(DemoGraphics::Torch, Rgb(31, 24, 6));
    std::vector<uint8_t> bytes;
    bytes.reserve(colours.size() * 2);
    for (const uint16_t colour : colours) {
        AppendU16(bytes, colour);
    }
    WriteBytes(folder / "radarcol.mul", bytes);
}

} // namespace testkit
