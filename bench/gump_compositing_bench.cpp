/*
 * Draws a stack of linked windows through the gump list and copies as many pixels with memcpy in
 * the same pass. Geometry, buffer and windows are set up once before the loop, and both times are
 * summed for ReportBesideMemcpy. Afterwards the windows are closed and the global ring start and
 * tool-tip option are put back, so that later benchmarks in the process do not inherit them.
 */
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "settings/option_values.h"
#include "shell/main_window.h"
#include "testkit/display_geometry_setup.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_updates.h"

#include "bench/memcpy_ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

// Twenty overlapping 300 x 200 windows composed over an 800 x 600 frame whose ring start is in the
// middle of the buffer (save under, draw, restore), timed side by side with memcpy of the same
// number of window pixels in the same iteration. Counters: megapixels per second of each and their
// ratio (1.0 = as fast as copying memory).
namespace {

constexpr int32_t FrameWidth = 800;
constexpr int32_t FrameHeight = 600;
constexpr int32_t WindowWidth = 300;
constexpr int32_t WindowHeight = 200;
constexpr int WindowCount = 20;

using Clock = std::chrono::steady_clock;

class BenchWindow : public Gump {
  public:
    BenchWindow(int32_t x, int32_t y, uint16_t colour) : Gump(x, y, nullptr, 1, WindowWidth, WindowHeight) {
        Image16* picture = CreateLayerPicture(0);
        for (int32_t row = 0; row < picture->height; ++row) {
            for (int32_t column = 0; column < picture->width; ++column) {
                // A frame-like picture: a transparent notch in every row, as window art has.
                const bool transparent = column % 50 == 0;
                // Pixel value 0 marks transparency, on 6 of the 300 columns. The opaque values run
                // from 0x1000 to 5611 at most, so none of them becomes 0 by accident.
                picture->pixels[static_cast<size_t>(row) * picture->width + column] =
                    transparent ? 0 : static_cast<uint16_t>(colour + column);
            }
        }
    }
};

void BM_ComposeTwentyWindows(benchmark::State& state) {
    testkit::SetDisplayGeometry({FrameWidth, FrameHeight});
    InitGumps();
    CreateScreenBuffer();
    TheOptionValues().useToolTips = false;
    // Row 237, column 123 of the buffer, index 189723 of 480000: the frame wraps inside a row as
    // well as at the end of the buffer.
    TheDisplayGeometry().ScreenRingStart = FrameWidth * 237 + 123;
    // Each window lies 27 pixels right of and 19 below the one before, so neighbours overlap
    // widely. The remainders keep them wholly on the frame: the last would start at x = 513 and
    // wraps to 13.
    for (int i = 0; i < WindowCount; ++i) {
        (new BenchWindow((i * 27) % (FrameWidth - WindowWidth), (i * 19) % (FrameHeight - WindowHeight),
                         static_cast<uint16_t>(0x1000 + i * 64)))
            ->Link(nullptr);
    }
    const int64_t windowPixels = int64_t{WindowCount} * WindowWidth * WindowHeight;
    const std::vector<uint16_t> copySource(static_cast<size_t>(windowPixels), 0x4321);
    std::vector<uint16_t> copyTarget(static_cast<size_t>(windowPixels));
    double composedSeconds = 0, copiedSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        DrawGumps(0, 0, FrameWidth, FrameHeight, true);
        const auto composed = Clock::now();
        for (int i = 0; i < WindowCount; ++i) {
            // Each window copies its own stretch of 60,000 pixels, so a pass walks through all
            // 1,200,000 instead of repeating one block.
            const size_t offset = static_cast<size_t>(i) * WindowWidth * WindowHeight;
            std::memcpy(copyTarget.data() + offset, copySource.data() + offset,
                        static_cast<size_t>(WindowWidth) * WindowHeight * sizeof(uint16_t));
        }
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const double composeTime = std::chrono::duration<double>(composed - start).count();
        composedSeconds += composeTime;
        copiedSeconds += std::chrono::duration<double>(copied - composed).count();
        // Only the drawing counts as the benchmark's time; the copy appears in the counters alone.
        state.SetIterationTime(composeTime);
    }
    benchmark::DoNotOptimize(ScreenBuffer().pixels.data());
    benchmark::DoNotOptimize(copyTarget.data());
    const double passes = static_cast<double>(state.iterations());
    const double pixels = static_cast<double>(windowPixels) * passes;
    ReportBesideMemcpy(state, "MPix/s", pixels, composedSeconds, pixels, copiedSeconds);

    // Close must take the front window off the list for this loop to end; the flush afterwards
    // deals with the closed ones.
    while (Gump* gump = GumpList().front) {
        gump->Close();
    }
    FlushClosedGumps();
    TheDisplayGeometry().ScreenRingStart = 0;
    TheOptionValues().useToolTips = true;
}

} // namespace

BENCHMARK(BM_ComposeTwentyWindows)->UseManualTime()->Unit(benchmark::kMicrosecond);
