/*
 * Each entry of two painter tables becomes a benchmark while the program's static objects are
 * initialised, before main runs. The full-screen entries call a span routine directly for every
 * row, and the sprite entries go through Painter::DrawRle. Both hand a drawing function and a
 * pixel count to one shared timing loop, which owns the screen and the copy buffers and takes
 * three clock readings per pass. Only the painting part is given to the library as the iteration
 * time; the memcpy part feeds the comparison counters.
 */
#include "gfx/painter.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"
#include "testkit/rle_art_writer.h"

#include "bench/memcpy_ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

// Every painter over a whole 800 x 600 screen, and run-length sprites tiled over it, each timed
// side by side with memcpy of the same rows in the same iteration. Counters: megapixels per second
// of the painter and of memcpy, and their ratio (1.0 = as fast as copying memory).
namespace {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int SpriteSize = 44;

using Clock = std::chrono::steady_clock;

std::vector<uint16_t> MakeSourceRow() {
    std::vector<uint16_t> row(ScreenWidth);
    for (int x = 0; x < ScreenWidth; ++x) {
        // A mix of colours, greys and transparent pixels, as art has.
        const auto shade = static_cast<uint16_t>(x & 31);
        // Multiplying a five-bit shade by 0x421 repeats it in all three colour fields: x = 9 gives
        // 0x2529, a grey. A multiple of 3 that is also a multiple of 32, such as 96, has shade 0
        // and so comes out as zero too.
        row[static_cast<size_t>(x)] = (x % 7 == 0)   ? 0
                                      : (x % 3 == 0) ? static_cast<uint16_t>(shade * 0x421)
                                                     : static_cast<uint16_t>(x * 37 & 0x7FFF);
    }
    return row;
}

// A diamond, the shape of a land tile, so rows hold runs with transparent ends.
RleImage MakeSprite() {
    std::vector<uint16_t> pixels(SpriteSize * SpriteSize, 0);
    for (int y = 0; y < SpriteSize; ++y) {
        // The half width grows from 1 in row 0 to 22 in row 21, stays 22 in row 22 and shrinks
        // back to 1 in row 43. Row 0 therefore fills x = 21 and 22, and the two middle rows fill
        // all 44 pixels.
        const int half = y < SpriteSize / 2 ? y + 1 : SpriteSize - y;
        for (int x = SpriteSize / 2 - half; x < SpriteSize / 2 + half; ++x) {
            // The lowest bit is forced on so that no pixel inside the diamond becomes zero, which
            // would count as transparent and break up the run.
            pixels[static_cast<size_t>(y * SpriteSize + x)] =
                static_cast<uint16_t>(((x * 91 + y * 13) & 0x7FFF) | 1);
        }
    }
    return *RleImage::FromRecord(testkit::EncodeRleArt(SpriteSize, SpriteSize, pixels));
}

// Seconds summed over all iterations, kept apart for the painter and for memcpy.
struct Timing {
    double painted = 0, copied = 0;
};

// Each pass draws through one painter over the screen, as a frame does.
template <typename Draw> void RunSideBySide(benchmark::State& state, Draw&& draw, int64_t pixelsPerPass) {
    // The screen is filled once and not restored between passes, so a painter that reads its
    // target sees what the pass before left there.
    std::vector<uint16_t> screen(ScreenWidth * ScreenHeight, 0x1234);
    std::vector<uint16_t> copyTarget(ScreenWidth * ScreenHeight);
    const std::vector<uint16_t> copySource(ScreenWidth * ScreenHeight, 0x4321);
    // The view points into the screen vector, which must therefore not be resized while the
    // painter is in use.
    Painter painter({screen.data(), ScreenWidth, ScreenHeight, ScreenWidth});
    // Hue and shade table are chosen outside the timed part and stay the same for every pass.
    painter.SetHue(10);
    painter.SelectShadeTable(3);
    Timing total;
    for (auto _ : state) {
        const auto start = Clock::now();
        draw(painter);
        // This one reading ends the painting time and starts the copying time, so nothing else may
        // be put between the two parts.
        const auto painted = Clock::now();
        for (int y = 0; y < ScreenHeight; ++y) {
            std::memcpy(copyTarget.data() + y * ScreenWidth, copySource.data() + y * ScreenWidth,
                        ScreenWidth * sizeof(uint16_t));
        }
        // Forces the compiler to treat memory as used here, before the clock is read again.
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const double paintSeconds = std::chrono::duration<double>(painted - start).count();
        total.painted += paintSeconds;
        total.copied += std::chrono::duration<double>(copied - painted).count();
        // The benchmarks are registered with UseManualTime, so this value, without the copy, is
        // what the library takes as the iteration's length.
        state.SetIterationTime(paintSeconds);
    }
    benchmark::DoNotOptimize(screen.data());
    benchmark::DoNotOptimize(copyTarget.data());
    const double passes = static_cast<double>(state.iterations());
    // The two sides have their own pixel counts: memcpy always moves 480,000 pixels a pass, while
    // the painter is credited with the count its caller passed in.
    ReportBesideMemcpy(state, "MPix/s", static_cast<double>(pixelsPerPass) * passes, total.painted,
                       static_cast<double>(ScreenWidth * ScreenHeight) * passes, total.copied);
}

void BenchmarkPainter(benchmark::State& state, SpanRoutine routine) {
    const std::vector<uint16_t> source = MakeSourceRow();
    RunSideBySide(
        state,
        [&](Painter& painter) {
            for (int y = 0; y < ScreenHeight; ++y) {
                // Every screen row is painted from the same 800-pixel source row, so the source
                // stays small while the target moves through the whole screen.
                routine(painter.Span(), painter.Target().Row(y), source.data(), ScreenWidth);
            }
        },
        ScreenWidth * ScreenHeight);
}

void BenchmarkRleScreen(benchmark::State& state, SpanRoutine routine) {
    const RleImage sprite = MakeSprite();
    int64_t covered = 0;
    for (int y = 0; y < SpriteSize; ++y) {
        for (int x = 0; x < SpriteSize; ++x) {
            // Counts the sprite's non-zero pixels through the row lookup, so transparent corners
            // do not add to the painter's rate.
            covered += FindRleRowPixel(&sprite, x, y) != 0 ? 1 : 0;
        }
    }
    // Sprites are placed every SpriteSize pixels, the last ones clipped at the right and bottom edges.
    const int64_t across = (ScreenWidth + SpriteSize - 1) / SpriteSize;
    // Rounding up matches the number of steps in the drawing loops: 843 / 44 gives 19 across and
    // 643 / 44 gives 14 down, 266 sprites in all.
    const int64_t down = (ScreenHeight + SpriteSize - 1) / SpriteSize;
    RunSideBySide(
        state,
        [&](Painter& painter) {
            for (int y = 0; y < ScreenHeight; y += SpriteSize) {
                for (int x = 0; x < ScreenWidth; x += SpriteSize) {
                    painter.DrawRle(routine, &sprite, x, y);
                }
            }
        },
        covered * across * down);
}

struct NamedPainter {
    const char* name;
    SpanRoutine painter;
};

// The name becomes the middle part of the benchmark's name, as in SpanPainter/Copy/800x600, so it
// should stay unique within its table.
const NamedPainter Painters[] = {
    {"Copy", Blit_Copy},
    {"CopyKeyed", Blit_CopyKeyed},
    {"Stipple", Blit_Stipple},
    {"Hue", Blit_Hue},
    {"HueAll", Blit_HueAll},
    {"HueKeyed", Blit_HueKeyed},
    {"HueGrey", Blit_HueGrey},
    {"HueGreyKeyed", Blit_HueGreyKeyed},
    {"Translucent75", Blit_Translucent75},
    {"Translucent25", Blit_Translucent25},
    {"KeyedTranslucent75", Blit_KeyedTranslucent75},
    {"TranslucentAverage", Blit_TranslucentAverage},
    {"HueTranslucent75", Blit_HueTranslucent75},
    {"HueGreyTranslucent75", Blit_HueGreyTranslucent75},
    {"HueKeyedTranslucent75", Blit_HueKeyedTranslucent75},
    {"HueGreyKeyedTranslucent75", Blit_HueGreyKeyedTranslucent75},
    {"Blend", Blit_Blend},
    {"HueBlend", Blit_HueBlend},
    {"Darken", Blit_Darken},
};

const NamedPainter RlePainters[] = {
    {"CopyKeyed", Blit_CopyKeyed},
    {"Translucent75", Blit_Translucent75},
    {"HueAll", Blit_HueAll},
};

// The lambda is called at once, and its result exists only to give the initialiser something to
// run. The tables must stay above it, since objects in one source file are initialised in the
// order they are defined.
const bool Registered = [] {
    for (const NamedPainter& entry : Painters) {
        benchmark::RegisterBenchmark((std::string("SpanPainter/") + entry.name + "/800x600").c_str(),
                                     BenchmarkPainter, entry.painter)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    for (const NamedPainter& entry : RlePainters) {
        benchmark::RegisterBenchmark((std::string("RleImage/") + entry.name + "/800x600").c_str(),
                                     BenchmarkRleScreen, entry.painter)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
