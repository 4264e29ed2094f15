#include "gfx/rle_drawing.h"
#include "gfx/rle_image.h"
#include "resources/data_file_table.h"
#include "resources/tile_data.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "testkit/temp_install.h"
#include "view/animation_frames.h"
#include "view/animation_records.h"
#include "view/art_lookup.h"
#include "view/land_rasteriser.h"
#include "view/land_tiles.h"
#include "view/rotated_sprites.h"
#include "world/land_tiles.h"

#include "bench/memcpy_ratio.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Whole 800 x 600 frames of the world view's pictures, drawn from the demo installation's art:
// flat land, stretched (hilly) land, a dense town's statics, 60 dressed and animating people, and
// rotated effect sprites. Each frame is timed beside memcpy of one 800 x 600 frame in the same
// iteration; ratio_to_memcpy is frames copied per frame drawn (so 1/ratio is the frame's cost in
// frame copies), frame_copies is that cost directly.
namespace {

using namespace testkit::DemoGraphics;
using namespace testkit::DemoAnimations;
using Clock = std::chrono::steady_clock;

constexpr int32_t ViewWidth = 800;
constexpr int32_t ViewHeight = 600;

// The demo installation's art files, mapped as the program maps them, for the life of the run.
class DemoArt {
  public:
    DemoArt() {
        // The stores the destructor empties are made first, so that they outlive this object at exit.
        ForgetArtLookups();
        ForgetAnimationRecords();
        CloseAllDataFiles();
        WriteDemoDataFiles(install_.PathText());
        for (const int32_t file : {3, 4, 5, 6, 9, 10}) {
            testkit::OpenDataFile(file, install_.File(testkit::DataFileName(file)));
        }
        LandTileData[GrassLand].textureId = GrassTexture;
    }
    ~DemoArt() {
        ForgetArtLookups();
        ForgetAnimationRecords();
        CloseAllDataFiles();
    }

  private:
    testkit::TempInstall install_;
};

DemoArt& Art() {
    static DemoArt art;
    return art;
}

// The cells whose diamonds touch the view with ViewTopLeft at (0, 0), as (x, y) map positions around
// the origin: column key x - y, row key x + y.
template <typename Each> void ForEachVisibleCell(Each each) {
    for (int32_t row = -2; row < ViewHeight / 22 + 3; ++row) {
        for (int32_t column = -1; column < ViewWidth / 44 + 2; ++column) {
            for (int32_t half = 0; half < 2; ++half) {
                const int32_t k1 = 2 * column + half;
                const int32_t k2 = row * 2 + half;
                if (((k1 + k2) & 1) != 0) {
                    continue;
                }
                each((k1 + k2) / 2, (k2 - k1) / 2, k1, k2);
            }
        }
    }
}

void RunFrames(benchmark::State& state, const std::function<void(Painter& painter, int frame)>& drawFrame) {
    Art();
    std::vector<uint16_t> view(ViewWidth * ViewHeight, 0);
    std::vector<uint16_t> copyTarget(ViewWidth * ViewHeight);
    const std::vector<uint16_t> copySource(ViewWidth * ViewHeight, 0x4321);
    Painter painter({view.data(), ViewWidth, ViewHeight, ViewWidth});
    double drawn = 0;
    double copied = 0;
    int frame = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        drawFrame(painter, frame++);
        const auto middle = Clock::now();
        std::memcpy(copyTarget.data(), copySource.data(), copyTarget.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        drawn += seconds;
        copied += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(view.data());
    const double frames = static_cast<double>(state.iterations());
    ReportBesideMemcpy(state, "frames/s", frames, drawn, frames, copied);
    state.counters["frame_copies"] = drawn / copied;
}

const Rect WholeView{0, 0, ViewWidth, ViewHeight};

void FlatLand(benchmark::State& state) {
    RunFrames(state, [](Painter& painter, int) {
        ForEachVisibleCell([&painter](int32_t, int32_t, int32_t k1, int32_t k2) {
            DrawFlatLandTile(painter, GrassLand, 22 * k1 - 22, 22 * k2, WholeView);
        });
    });
}

// Rolling hills: every cell stretched over corners a few units apart, lit once when set up.
void Hills(benchmark::State& state) {
    std::vector<std::unique_ptr<StretchedLandTile>> tiles;
    const auto height = [](int32_t x, int32_t y) {
        return static_cast<int32_t>(std::lround(4 * std::sin(x * 0.4) + 4 * std::cos(y * 0.3)));
    };
    ForEachVisibleCell([&](int32_t x, int32_t y, int32_t, int32_t) {
        auto tile = std::make_unique<StretchedLandTile>();
        tile->graphic = GrassLand;
        tile->x = static_cast<int16_t>(x);
        tile->y = static_cast<int16_t>(y);
        tile->cornerHeights = {height(x, y), height(x + 1, y), height(x + 1, y + 1), height(x, y + 1)};
        ComputeStretchedLandShading(*tile);
        ComputeStretchedLandTileBounds(*tile);
        tiles.push_back(std::move(tile));
    });
    RunFrames(state, [&](Painter& painter, int) {
        for (const auto& tile : tiles) {
            DrawStretchedLandTile(painter, *tile, WholeView);
        }
    });
}

// A dense town without its grid: land under every cell and about two statics a cell (floors,
// walls, roofs and trees), drawn back to front.
void TownStatics(benchmark::State& state) {
    const uint16_t statics[] = {Floor, Wall, Roof, Tree, Planks, Chair};
    RunFrames(state, [&](Painter& painter, int) {
        ForEachVisibleCell([&](int32_t x, int32_t y, int32_t k1, int32_t k2) {
            DrawFlatLandTile(painter, GrassLand, 22 * k1 - 22, 22 * k2, WholeView);
            for (int32_t i = 0; i < 2; ++i) {
                const uint16_t graphic = statics[static_cast<size_t>(((x * 3 + y * 5 + i) % 6 + 6) % 6)];
                const RleImage* picture = GetArtOrDefault(0x4000 + graphic);
                painter.DrawRle(Blit_CopyKeyed, picture, 22 * k1 - picture->Width() / 2,
                                22 * k2 + 44 - picture->Height() - 20 * i);
            }
        });
    });
}

// 60 people, each a body and three clothes, walking a step of ten frames, with their shadows.
void AnimatingPeople(benchmark::State& state) {
    RunFrames(state, [](Painter& painter, int frame) {
        for (int32_t person = 0; person < 60; ++person) {
            const int32_t direction = person % 5;
            const int32_t x = 40 + (person % 10) * 76;
            const int32_t y = 90 + (person / 10) * 96;
            bool first = true;
            for (const int32_t body : {MaleBody, Shirt, Trousers, Boots}) {
                const AnimationRecord* record = GetAnimationRecord(35000 + 175 * (body - 400) + direction);
                const AnimationFrame* picture = record->Frame(frame % 10);
                if (first) {
                    DrawAnimationShadow(painter, person % 2 == 0, x, y, WholeView, picture->runs);
                    first = false;
                }
                DrawAnimationFrame(painter, person % 2 == 0, body == Shirt ? 0x8003u : 0u, x, y, WholeView,
                                   record->Palette(), picture->runs);
            }
        }
    });
}

// 20 trees turned by a different angle each frame, blended, as moving effects are drawn.
void RotatedSprites(benchmark::State& state) {
    RunFrames(state, [](Painter& painter, int frame) {
        const RleImage* picture = GetArtOrDefault(0x4000 + Tree);
        painter.SelectShadeTable(3);
        for (int32_t i = 0; i < 20; ++i) {
            Rect box{0, 0, picture->Width(), picture->Height()};
            const int32_t angle = (frame * 7 + i * 13) & 255;
            RotatedRectBounds(angle, box);
            DrawRotatedBlended(painter, picture, box, 40 + (i % 5) * 150, 60 + (i / 5) * 140, angle,
                               WholeView);
        }
    });
}

const bool Registered = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> scenes[] = {
        {"WorldArt/FlatLand/800x600", FlatLand},
        {"WorldArt/Hills/800x600", Hills},
        {"WorldArt/TownStatics/800x600", TownStatics},
        {"WorldArt/AnimatingPeople60/800x600", AnimatingPeople},
        {"WorldArt/RotatedSprites20/800x600", RotatedSprites},
    };
    for (const auto& [name, scene] : scenes) {
        benchmark::RegisterBenchmark(name, scene)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
