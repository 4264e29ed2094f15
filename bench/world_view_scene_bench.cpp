#include "display/screen_buffer.h"
#include "display/screen_ring.h"
#include "platform/files.h"
#include "platform/instance_marker.h"
#include "platform/settings_store.h"
#include "resources/art_entries.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/mob_types.h"
#include "resources/resources_hooks_install.h"
#include "resources/tile_data.h"
#include "resources/verdata.h"
#include "settings/options.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "testkit/temp_install.h"
#include "view/animation_records.h"
#include "view/art_lookup.h"
#include "view/lighting.h"
#include "view/transparency_circle.h"
#include "view/object_picking.h"
#include "view/view_hooks_install.h"
#include "view/world_grid.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/player_mobile.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Whole scenes of the world view at 800 x 600, built from the test kit's writers: each frame's time
// is reported as a number of plain 800 x 600 frame copies (memcpy) timed in the same run.
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t ViewWidth = 800;
constexpr int32_t ViewHeight = 600;
constexpr int32_t CentreX = 1000;
constexpr int32_t CentreY = 1000;
using testkit::DemoGraphics::DirtLand;
using testkit::DemoGraphics::Floor;
using testkit::DemoGraphics::GrassLand;
using testkit::DemoGraphics::Roof;
using testkit::DemoGraphics::Tree;
using testkit::DemoGraphics::Wall;
constexpr uint16_t FirstGarment = 0x0300;
// The demo's boots, trousers and shirt, worn by the dressed people on layers 3, 4 and 5.
constexpr std::array<int32_t, 3> GarmentAnimations{
    testkit::DemoAnimations::Boots, testkit::DemoAnimations::Trousers, testkit::DemoAnimations::Shirt};
constexpr int32_t Garments = static_cast<int32_t>(GarmentAnimations.size());
constexpr uint16_t MountItem = testkit::DemoAnimations::MountItem;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The demo installation's data files (its land, textures, statics and bodies) in a folder of their
// own, opened as the program opens them.
class SceneFiles {
  public:
    SceneFiles() {
        platform::SetMarkerFolderForTest(folder_.PathText());
        platform::SetPrivateCacheFolderForTest(folder_.PathText());
        platform::InstallSettingsStore((folder_.Path() / "settings").string());
        WriteDemoDataFiles(folder_.PathText());
        arguments_ = {"qx", "-r", folder_.PathText()};
        for (std::string& argument : arguments_) {
            pointers_.push_back(argument.data());
        }
        SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
        SetUseVerData(true);
        InstallResourcesHooks();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        ForgetArtEntries();
        ForgetArtLookups();
        ForgetAnimationRecords();
        LoadLightData();
    }
    ~SceneFiles() {
        ReleaseLightData();
        ForgetArtEntries();
        ForgetArtLookups();
        ForgetAnimationRecords();
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        SetCommandLineArguments(0, nullptr);
    }

  private:
    testkit::TempInstall folder_;
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

void StartScene() {
    PurgeWholeGrid();
    ResetWorldModel();
    ClearWorldGrid();
    InstallViewHooks();
    LoadTileData();
    for (int32_t i = 0; i < Garments; ++i) {
        StaticTileData[static_cast<size_t>(FirstGarment + i)].animationId =
            static_cast<uint16_t>(GarmentAnimations[static_cast<size_t>(i)]);
    }
    MobTypes::Load();
    WorldViewFrameState& frame = TheWorldViewFrame();
    frame.Reset();
    frame.viewWidth = ViewWidth;
    frame.viewHeight = ViewHeight;
    ScreenBufferState& buffer = ScreenBuffer();
    buffer.width = ViewWidth;
    buffer.height = ViewHeight;
    buffer.pixels.assign(static_cast<size_t>(ViewWidth) * ViewHeight, 0);
    ScreenRingStart = 0;
    TerrainCentre() = {CentreX, CentreY, 0};
    FollowPlayerWithGrid();
    WalkQueue& walk = TheWorldModel().walk;
    walk.anchorX = (CentreX - CentreY + TheWorldModel().terrain.mapWidth) * 22 - ViewWidth / 2;
    walk.anchorY = (CentreX + CentreY) * 22 + 22 - ViewHeight / 2;
    // Map statics show only while there is a player.
    TheWorldModel().player = std::make_unique<PlayerMobile>(0x7FFF0001, 400, 0);
    PlayerMobile* player = ThePlayer();
    player->x = CentreX;
    player->y = CentreY;
    player->AddToGrid();
}

void PlaceFlatLand() {
    for (int16_t dy = -32; dy < 32; ++dy) {
        for (int16_t dx = -32; dx < 32; ++dx) {
            NewLandTile(((dx ^ dy) & 3) == 0 ? DirtLand : GrassLand,
                        {static_cast<int16_t>(CentreX + dx), static_cast<int16_t>(CentreY + dy), 0})
                ->AddToGrid();
        }
    }
}

Mobile* PlaceMobile(uint32_t serial, int32_t x, int32_t y, bool dressed, bool mounted) {
    auto* mobile = new Mobile(serial, 400, 0);
    mobile->x = static_cast<int16_t>(x);
    mobile->y = static_cast<int16_t>(y);
    mobile->direction = static_cast<uint8_t>(serial & 7);
    if (dressed) {
        for (int32_t i = 0; i < Garments; ++i) {
            mobile->layers[static_cast<size_t>(3 + i)] = new DynamicObject(
                serial * 64 + static_cast<uint32_t>(i), static_cast<uint16_t>(FirstGarment + i), 0);
        }
    }
    if (mounted) {
        mobile->layers[Layer::Mount] = new DynamicObject(serial * 64 + 40, MountItem, 0);
    }
    mobile->AddToGrid();
    return mobile;
}

// Every cell land, about two statics a cell (floors, walls, roofs above them, trees) and 30
// dressed people, half of them mounted.
void BuildDenseTown() {
    StartScene();
    PlaceFlatLand();
    for (int32_t dy = -32; dy < 32; ++dy) {
        for (int32_t dx = -32; dx < 32; ++dx) {
            const int32_t kind = (dx * 3 + dy * 5) & 3;
            const uint16_t first = kind == 0 ? Tree : Floor;
            const uint16_t second = kind == 1 ? Wall : kind == 2 ? Roof : Floor;
            NewStaticObject(first)->PlaceAt(CentreX + dx, CentreY + dy, 0);
            NewStaticObject(second)->PlaceAt(CentreX + dx, CentreY + dy, second == Roof ? 20 : 1);
        }
    }
    for (uint32_t i = 0; i < 30; ++i) {
        PlaceMobile(0x1000 + i, CentreX - 6 + static_cast<int32_t>(i % 6) * 2,
                    CentreY - 6 + static_cast<int32_t>(i / 6) * 3, true, (i & 1) != 0);
    }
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

// The time of one plain frame copy, measured beside the scene.
double FrameCopySeconds() {
    std::vector<uint16_t> source(static_cast<size_t>(ViewWidth) * ViewHeight, 0x1234);
    std::vector<uint16_t> target(source.size());
    constexpr int Copies = 200;
    const auto start = Clock::now();
    for (int i = 0; i < Copies; ++i) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    return Seconds(start, Clock::now()) / Copies;
}

void Report(benchmark::State& state, double sceneSeconds, int64_t frames) {
    const double perFrame = sceneSeconds / static_cast<double>(frames);
    const double copy = FrameCopySeconds();
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["memcpy_us_per_frame"] = copy * 1e6;
    state.counters["frame_copies"] = perFrame / copy;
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
    Report(state, seconds, state.iterations());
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
    Report(state, seconds, frames);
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
    Report(state, seconds, state.iterations());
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
// reported against a frame copy, and as points a second (the goal is 100,000).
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
    Report(state, seconds, state.iterations());
    state.counters["points_per_second"] =
        static_cast<double>(Points) * static_cast<double>(state.iterations()) / seconds;
    state.counters["goal_ratio"] = state.counters["points_per_second"] / 100000.0;
    benchmark::DoNotOptimize(found);
    StartScene();
}

} // namespace

BENCHMARK(BM_FullRedrawDenseTown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawHills)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkingScrollDenseTown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatingMobiles)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseTownWith20Lights)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseTownWith100ColouredLights)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeeThroughCircleNearWalls)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickingDenseTown)->UseManualTime()->Unit(benchmark::kMillisecond);
