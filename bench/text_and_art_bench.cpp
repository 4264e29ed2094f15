/*
 * Times three drawing paths: filling a screen with one encoded picture, measuring a line of text,
 * and drawing that line. The art case encodes a synthetic piece, reads it back as a record and
 * keeps its own clock, since painting and copying share an iteration and only painting may count
 * as its time. The text cases leave timing to the library and hold their fonts object for the
 * whole loop.
 */
#include "gfx/painter.h"
#include "resources/gump_art_record.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "testkit/gump_art_writer.h"

#include "bench/demo_fonts.h"
#include "bench/memcpy_ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

// Interface art tiled over an 800 x 600 screen, timed side by side with memcpy of the same pixels
// (ratio 1.0 = as fast as copying memory), and Unicode text measured and drawn from the demo fonts,
// in glyphs per second.
namespace {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;
constexpr int PieceSize = 100;

using Clock = std::chrono::steady_clock;

// A window-background-like piece: long runs with a few transparent stretches.
std::vector<uint8_t> MakePiece() {
    std::vector<uint16_t> pixels(PieceSize * PieceSize);
    for (int y = 0; y < PieceSize; ++y) {
        for (int x = 0; x < PieceSize; ++x) {
            // Zero pixels lie on diagonals 37 apart, so row 0 has them at x = 0, 37 and 74. The
            // rest step through four shades in 8 x 8 blocks: x = 8, y = 0 gives 0x2108 + 1 *
            // 0x0421 = 0x2529.
            pixels[static_cast<size_t>(y * PieceSize + x)] =
                (x + y) % 37 == 0 ? 0 : static_cast<uint16_t>(0x2108 + ((x / 8 + y / 8) % 4) * 0x0421);
        }
    }
    return testkit::EncodeGumpArt(PieceSize, PieceSize, pixels);
}

void BM_GumpArtScreen(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MakePiece();
    const GumpArtRecord piece = GumpArtRecord::FromBytes(bytes, testkit::GumpArtExtra(PieceSize, PieceSize));
    std::vector<uint16_t> screen(ScreenWidth * ScreenHeight, 0);
    Painter painter({screen.data(), ScreenWidth, ScreenHeight, ScreenWidth});
    std::vector<uint16_t> copyTarget(ScreenWidth * ScreenHeight);
    const std::vector<uint16_t> copySource(ScreenWidth * ScreenHeight, 0x4321);
    double painted = 0, copied = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // 100 divides both 800 and 600, so 8 x 6 = 48 pieces cover each pixel once. The equal
        // pixel counts reported for painting and copying rest on this.
        for (int y = 0; y < ScreenHeight; y += PieceSize) {
            for (int x = 0; x < ScreenWidth; x += PieceSize) {
                DrawGumpArtRecord(painter, Blit_CopyKeyed, piece, x, y);
            }
        }
        const auto middle = Clock::now();
        std::memcpy(copyTarget.data(), copySource.data(), copyTarget.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        painted += std::chrono::duration<double>(middle - start).count();
        copied += std::chrono::duration<double>(end - middle).count();
        // Only the painting is reported as the iteration's time; the copy goes into its own total
        // for the ratio. This needs UseManualTime at registration.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    benchmark::DoNotOptimize(screen.data());
    const double passes = static_cast<double>(state.iterations());
    const double pixels = static_cast<double>(ScreenWidth) * ScreenHeight * passes;
    ReportBesideMemcpy(state, "MPix/s", pixels, painted, pixels, copied);
}
BENCHMARK(BM_GumpArtScreen)->UseManualTime();

const std::u16string SampleLine =
    u"The quick brown fox jumps over the lazy dog. \u00C9t\u00E9 \u00E0 Z\u00FCrich!";

void BM_UnicodeMeasure(benchmark::State& state) {
    const DemoFonts fonts;
    int64_t glyphs = 0;
    for (auto _ : state) {
        int32_t width = 0, height = 0;
        MeasureUnicodeTextWrapped(SampleLine.c_str(), 120, &width, &height, nullptr);
        benchmark::DoNotOptimize(width);
        // Counts UTF-16 units, spaces included: 58 a pass. That equals the character count only
        // while the sample stays free of surrogate pairs.
        glyphs += static_cast<int64_t>(SampleLine.size());
    }
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnicodeMeasure);

void BM_UnicodeDraw(benchmark::State& state) {
    const DemoFonts fonts;
    std::vector<uint16_t> screen(ScreenWidth * 40, 0);
    Painter painter({screen.data(), ScreenWidth, 40, ScreenWidth});
    int64_t glyphs = 0;
    for (auto _ : state) {
        // The strip isn't cleared between passes, so each one writes the same text over itself.
        DrawUnicodeText(painter, SampleLine.c_str(), 4, 4, 0x7FFF);
        benchmark::DoNotOptimize(screen.data());
        glyphs += static_cast<int64_t>(SampleLine.size());
    }
    state.counters["glyphs/s"] = benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnicodeDraw);

} // namespace
