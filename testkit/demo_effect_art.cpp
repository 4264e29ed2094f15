/*
 * Computes small effect pictures as pixel arrays and encodes them under fixed ids. Round blobs go
 * into the art index, bolts and flakes into the gump index. Blob and Bolt return their rows from
 * the top down with 0 for empty pixels, and the size they are given must equal the one passed to
 * the encoder.
 */
#include "testkit/demo_effect_art.h"

#include "testkit/gump_art_writer.h"
#include "testkit/rle_art_writer.h"

#include <cstdlib>
#include <vector>

namespace testkit {

namespace {

constexpr int32_t StaticArtBase = 0x4000;

// Five bits a channel, unmasked: a value above 31 would spill into the next channel.
constexpr uint16_t Rgb(int r, int g, int b) {
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// A round blob fading from a bright core to a coloured rim, 0 outside the circle.
std::vector<uint16_t> Blob(int size, uint16_t core, uint16_t rim) {
    std::vector<uint16_t> pixels(static_cast<size_t>(size * size), 0);
    const int centre = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = x - centre;
            const int dy = y - centre;
            const int distance = dx * dx + dy * dy;
            if (distance <= centre * centre) {
                // The core fills half the radius, compared as squares: for size 16 the radius is
                // 8, so squared distances below 16 are core and the rest up to 64 rim.
                pixels[static_cast<size_t>(y * size + x)] = distance * 4 < centre * centre ? core : rim;
            }
        }
    }
    return pixels;
}

// A jagged bolt down a narrow picture; each of the ten shapes bends at its own rows.
std::vector<uint16_t> Bolt(int width, int height, int seed) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width * height), 0);
    int x = width / 2;
    for (int y = 0; y < height; ++y) {
        if ((y + seed * 3) % 7 == 0) {
            // Shifts by -1, 0 or 1: with seed 0 and width 8, x starts at 4 and becomes 3, 3 and 4
            // at rows 0, 7 and 14.
            x += ((y / 7 + seed) % 3) - 1;
            // Keeps x within 0 to width - 1, so the index below stays in its row.
            x = std::abs(x) % width;
        }
        pixels[static_cast<size_t>(y * width + x)] = Rgb(31, 31, 24);
        // In the last column the second pixel would land in the next row, or past the array's end
        // in the bottom one.
        if (x + 1 < width) {
            pixels[static_cast<size_t>(y * width + x + 1)] = Rgb(20, 20, 31);
        }
    }
    return pixels;
}

} // namespace

void AddDemoEffectArt(IndexWriter& art) {
    art.Add(StaticArtBase + DemoEffectArt::Fireball,
            EncodeRleArt(16, 16, Blob(16, Rgb(31, 30, 12), Rgb(28, 10, 2))));
    art.Add(StaticArtBase + DemoEffectArt::Sparkle,
            EncodeRleArt(12, 12, Blob(12, Rgb(31, 31, 31), Rgb(12, 20, 31))));
    art.Add(StaticArtBase + DemoEffectArt::PlaceExplosion,
            EncodeRleArt(32, 32, Blob(32, Rgb(31, 28, 8), Rgb(26, 8, 0))));
    art.Add(StaticArtBase + DemoEffectArt::MobileExplosion,
            EncodeRleArt(24, 24, Blob(24, Rgb(31, 31, 16), Rgb(30, 14, 0))));
}

void AddDemoEffectGumpArt(IndexWriter& gumps) {
    for (int bolt = 0; bolt < 10; ++bolt) {
        AddGumpArt(gumps, 20000 + bolt, 8, 90, Bolt(8, 90, bolt));
    }
    const std::vector<uint16_t> flake{0, 0x7FFF, 0, 0x7FFF, 0x7FFF, 0x7FFF, 0, 0x7FFF, 0};
    AddGumpArt(gumps, 6000, 3, 3, flake);
    AddGumpArt(gumps, 6001, 3, 3, flake);
}

} // namespace testkit
