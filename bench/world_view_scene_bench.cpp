#include "display/screen_buffer.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "view/lighting.h"
#include "view/object_picking.h"
#include "view/transparency_circle.h"
#include "view/view_hooks_install.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/mobile.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include "bench/world_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Whole scenes of the world view at 800 x 600, built from the test kit's writers: each frame's time
// is reported as a number of plain 800 x 600 frame copies (memcpy) timed in the same run.
namespace {

using namespace worldscene;
using testkit::DemoGraphics::GrassLand;
using testkit::DemoGraphics::Wall;

// Each benchmark empties the world it built: left full, it would be torn down at exit after the view
// state that its objects tell when they leave.
void EndScene(const benchmark::State&) {
    PurgeWholeGrid();
    ResetWorldModel();
    ClearWorldGrid();
}

void StartScene() {
    PurgeWholeGrid();
    ResetWorldModel();
    ClearWorldGrid();
    InstallViewHooks();
    LoadTileData();
    SetGarmentTileData();
    MobTypes::Load();
    WorldViewFrameState& frame = TheWorldViewFrame();
    frame.Reset();
    frame.viewWidth = ViewWidth;
    frame.viewHeight = ViewHeight;
    ScreenBufferState& buffer = ScreenBuffer();
    buffer.width = ViewWidth;
    buffer.height = ViewHeight;
    buffer.pixels.assign(static_cast<size_t>(ViewWidth) * ViewHeight, 0);
    CentreOnTown();
    // Map statics show only while there is a player.
    TheWorldModel().player = std::make_unique<PlayerMobile>(0x7FFF0001, 400, 0);
    PlayerMobile* player = ThePlayer();
    player->x = CentreX;
    player->y = CentreY;
    player->AddToGrid();
}

// Dressed people, half of them mounted, around the player.
void BuildDenseTown() {
    StartScene();
    PlaceDenseTown(true);
}

void BuildHills() {
    StartScene();
    for (int16_t dy = -32; dy < 32; ++dy) {
        for (int16_t dx = -32; dx < 32; ++dx) {
            const auto height = [](int32_t x, int32_t y) { return ((x * 7 + y * 3) % 11) * 2; };
            const std::array<int32_t, 4> corners{height(dx, dy), height(dx + 1, dy), height(dx + 1, dy + 1),
                                                 height(dx, dy + 1)};
            NewStretchedLandTile(GrassLand,
                                 {static_cast<int16_t>(CentreX + dx), static_cast<int16_t>(CentreY + dy), 0},
                                 corners)
                ->AddToGrid();
        }
    }
}

void RedrawWhole(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        TheWorldViewFrame().FullRedrawPending = false;
        RequestWorldViewFullRedraw();
        RenderWorldView();
        benchmark::ClobberMemory();
        const double taken = Seconds(start, Clock::now());
        seconds += taken;
        state.SetIterationTime(taken);
    }
    ReportFrames(state, seconds, state.iterations());
}

void BM_FullRedrawDenseTown(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    RedrawWhole(state);
    StartScene();
}

void BM_FullRedrawHills(benchmark::State& state) {
    SceneFiles files;
    BuildHills();
    RedrawWhole(state);
    StartScene();
}

// The player's 20 steps south-east, each scrolled in the walk's pixel steps of 5 and 6.
void BM_WalkingScrollDenseTown(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    TheWorldViewFrame().FullRedrawPending = false;
    RequestWorldViewFullRedraw();
    RenderWorldView();
    constexpr std::array<int32_t, 4> Steps{5, 6, 5, 6};
    double seconds = 0;
    int64_t frames = 0;
    int32_t direction = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int32_t step = 0; step < 20; ++step) {
            for (const int32_t pixels : Steps) {
                WalkQueue& walk = TheWorldModel().walk;
                walk.anchorY += direction * pixels * 2;
                ScrollWorldView(0, -direction * pixels * 2);
                RenderWorldView();
                ++frames;
            }
        }
        direction = -direction;
        benchmark::ClobberMemory();
        const double taken = Seconds(start, Clock::now());
        seconds += taken;
        state.SetIterationTime(taken);
    }
    ReportFrames(state, seconds, frames);
    StartScene();
}

// 60 mobiles whose frames change every frame: many small rectangles over the dense town.
void BM_AnimatingMobiles(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    std::vector<Mobile*> walkers;
    for (uint32_t i = 0; i < 60; ++i) {
        walkers.push_back(PlaceMobile(0x2000 + i, CentreX - 10 + static_cast<int32_t>(i % 10) * 2,
                                      CentreY - 10 + static_cast<int32_t>(i / 10) * 3, false, false));
    }
    TheWorldViewFrame().FullRedrawPending = false;
    RequestWorldViewFullRedraw();
    RenderWorldView();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (Mobile* walker : walkers) {
            ++walker->idleCounter;
            InvalidateWorldViewObject(walker);
        }
        RenderWorldView();
        benchmark::ClobberMemory();
        const double taken = Seconds(start, Clock::now());
        seconds += taken;
        state.SetIterationTime(taken);
    }
    ReportFrames(state, seconds, state.iterations());
    StartScene();
}

// Night over the dense town: the light level of a dark evening and lights placed across the view.
void LightTheTown(int32_t count, const std::vector<uint16_t>& graphics) {
    TheLightLevels() = {24, 0};
    for (const uint16_t graphic : graphics) {
        StaticTileData[graphic].flags |= TileFlags::LightSource;
        StaticTileData[graphic].lightId = static_cast<uint16_t>(1 + graphic % 3);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t dx = (i * 7) % 19 - 9;
        const int32_t dy = (i * 11) % 17 - 8;
        NewStaticObject(graphics[static_cast<size_t>(i) % graphics.size()])
            ->PlaceAt(CentreX + dx, CentreY + dy, 0);
    }
}

void BM_DenseTownWith20Lights(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    LightTheTown(20, {testkit::DemoGraphics::Torch});
    SetBoolOption(u"ColoredLighting", false);
    RedrawWhole(state);
    TheLightLevels() = {};
    StartScene();
}

// A hundred lights of every colour, through the coloured pass on dark nights.
void BM_DenseTownWith100ColouredLights(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    LightTheTown(100, {testkit::DemoGraphics::Torch, 0x0E31, 0x1ECD, 0x0E5C, 0x0DE1, 0x0FB1, 0x1647, 0x0E2D,
                       0x1FD4, 0x3914});
    SetBoolOption(u"ColoredLighting", true);
    SetBoolOption(u"DarkNights", true);
    RedrawWhole(state);
    SetBoolOption(u"ColoredLighting", false);
    SetBoolOption(u"DarkNights", false);
    TheLightLevels() = {};
    StartScene();
}

// The see-through circle (a radius that divides) around the player among walls on every cell.
void BM_SeeThroughCircleNearWalls(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    for (int32_t dy = -8; dy <= 8; ++dy) {
        for (int32_t dx = -8; dx <= 8; ++dx) {
            NewStaticObject(Wall)->PlaceAt(CentreX + dx, CentreY + dy, 0);
        }
    }
    SetBoolOption(u"UseCircleTrans", true);
    TransparencyCircle::SetRadius(60);
    TransparencyCircle::SetCentre(ViewWidth / 2, ViewHeight / 2 - 5);
    RedrawWhole(state);
    SetBoolOption(u"UseCircleTrans", false);
    TransparencyCircle::SetRadius(64);
    StartScene();
}

// The pick under the pointer at 1000 random points of the dense town: each round of 1000 points is
// reported against a frame copy, and as points a second (the goal is 300,000).
void BM_PickingDenseTown(benchmark::State& state) {
    SceneFiles files;
    BuildDenseTown();
    constexpr int32_t Points = 1000;
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> column(0, ViewWidth - 1);
    std::uniform_int_distribution<int32_t> row(0, ViewHeight - 1);
    std::vector<std::pair<int32_t, int32_t>> points;
    for (int32_t i = 0; i < Points; ++i) {
        points.emplace_back(column(random), row(random));
    }
    double seconds = 0;
    int64_t found = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& [x, y] : points) {
            found += PickObjectAtViewPoint(x, y, false) != nullptr ? 1 : 0;
        }
        benchmark::ClobberMemory();
        const double taken = Seconds(start, Clock::now());
        seconds += taken;
        state.SetIterationTime(taken);
    }
    ReportFrames(state, seconds, state.iterations());
    state.counters["points_per_second"] =
        static_cast<double>(Points) * static_cast<double>(state.iterations()) / seconds;
    state.counters["goal_ratio"] = state.counters["points_per_second"] / 300000.0;
    benchmark::DoNotOptimize(found);
    StartScene();
}

} // namespace

BENCHMARK(BM_FullRedrawDenseTown)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawHills)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkingScrollDenseTown)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatingMobiles)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseTownWith20Lights)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseTownWith100ColouredLights)
    ->Teardown(EndScene)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeeThroughCircleNearWalls)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickingDenseTown)->Teardown(EndScene)->UseManualTime()->Unit(benchmark::kMillisecond);
