#include "display/game_area.h"
#include "display/screen_buffer.h"
#include "display/screen_ring.h"
#include "platform/files.h"
#include "platform/instance_marker.h"
#include "platform/settings_store.h"
#include "resources/anim_data.h"
#include "resources/art_entries.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/mob_types.h"
#include "resources/resources_hooks_install.h"
#include "resources/tile_data.h"
#include "resources/verdata.h"
#include "settings/option_values.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_effect_art.h"
#include "testkit/demo_facet.h"
#include "testkit/temp_install.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_updates.h"
#include "view/animation_records.h"
#include "view/art_lookup.h"
#include "view/game_screen_services.h"
#include "view/graphical_effects.h"
#include "view/server_effects.h"
#include "view/view_hooks_install.h"
#include "view/weather.h"
#include "view/world_grid.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

// The dense town of the scene benchmarks with effects over it: 20 turning, blended missiles in
// flight, 10 animated effects in place and 70 rain drops, each frame stepped, redrawn and composed
// as the game tick does it, and reported as a number of plain 800 x 600 frame copies.
namespace {

using Clock = std::chrono::steady_clock;
using testkit::DemoEffectArt::Fireball;
using testkit::DemoEffectArt::Sparkle;
using testkit::DemoGraphics::DirtLand;
using testkit::DemoGraphics::Floor;
using testkit::DemoGraphics::GrassLand;
using testkit::DemoGraphics::Roof;
using testkit::DemoGraphics::Tree;
using testkit::DemoGraphics::Wall;

constexpr int32_t ViewWidth = 800;
constexpr int32_t ViewHeight = 600;
constexpr int16_t CentreX = 1000;
constexpr int16_t CentreY = 1000;
constexpr int32_t Missiles = 20;
constexpr int32_t FixedEffects = 10;
// An additive blend.
constexpr uint32_t BlendedMode = 3;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The demo installation's data files opened as the program opens them.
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
    }
    ~SceneFiles() {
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
    RemoveEveryEffect();
    ReleaseWeather();
    while (Gump* gump = GumpList().front) {
        gump->Close();
    }
    FlushClosedGumps();
    PurgeWholeGrid();
    ResetWorldModel();
    ClearWorldGrid();
    InstallViewHooks();
    LoadTileData();
    MobTypes::Load();
    AnimData::Load();
    WorldViewFrameState& frame = TheWorldViewFrame();
    frame.Reset();
    frame.viewWidth = ViewWidth;
    frame.viewHeight = ViewHeight;
    GameAreaSize = {ViewWidth, ViewHeight};
    InitGumps();
    CreateScreenBuffer();
    TheOptionValues().useToolTips = false;
    ScreenRingStart = 0;
    TerrainCentre() = {CentreX, CentreY, 0};
    FollowPlayerWithGrid();
    WalkQueue& walk = TheWorldModel().walk;
    walk.anchorX = (CentreX - CentreY + TheWorldModel().terrain.mapWidth) * 22 - ViewWidth / 2;
    walk.anchorY = (CentreX + CentreY) * 22 + 22 - ViewHeight / 2;
}

// Land, about two statics a cell and 30 people, as the other scene benchmarks build it.
void BuildDenseTown() {
    for (int16_t dy = -32; dy < 32; ++dy) {
        for (int16_t dx = -32; dx < 32; ++dx) {
            const int16_t x = static_cast<int16_t>(CentreX + dx);
            const int16_t y = static_cast<int16_t>(CentreY + dy);
            NewLandTile(((dx ^ dy) & 3) == 0 ? DirtLand : GrassLand, {x, y, 0})->AddToGrid();
            const int32_t kind = (dx * 3 + dy * 5) & 3;
            const uint16_t first = kind == 0 ? Tree : Floor;
            const uint16_t second = kind == 1 ? Wall : kind == 2 ? Roof : Floor;
            NewStaticObject(first)->PlaceAt(x, y, 0);
            NewStaticObject(second)->PlaceAt(x, y, second == Roof ? 20 : 1);
        }
    }
    for (uint32_t i = 0; i < 30; ++i) {
        auto* mobile = new Mobile(0x1000 + i, 400, 0);
        mobile->x = static_cast<int16_t>(CentreX - 6 + static_cast<int32_t>(i % 6) * 2);
        mobile->y = static_cast<int16_t>(CentreY - 6 + static_cast<int32_t>(i / 6) * 3);
        mobile->direction = static_cast<uint8_t>(i & 7);
        mobile->AddToGrid();
    }
}

EffectSpec MissileFrom(int32_t index) {
    EffectSpec spec;
    spec.art = Fireball;
    const auto offset = static_cast<int16_t>(index % 10 - 5);
    spec.sourcePlace = {static_cast<int16_t>(CentreX - 8 + offset), static_cast<int16_t>(CentreY - 8), 0};
    spec.targetPlace = {static_cast<int16_t>(CentreX + 8), static_cast<int16_t>(CentreY + 8 + offset), 10};
    spec.speed = static_cast<uint8_t>(index % 4);
    spec.renderMode = BlendedMode;
    return spec;
}

EffectSpec FixedAnimated(int32_t index) {
    EffectSpec spec;
    spec.art = Sparkle;
    spec.sourcePlace = {static_cast<int16_t>(CentreX - 5 + index), static_cast<int16_t>(CentreY + 5 - index),
                        0};
    spec.speed = 8;
    spec.renderMode = BlendedMode;
    return spec;
}

// Keeps every effect of the scene alive: a missile that arrived starts again at its source.
void TopUp(std::vector<Weak<Gump>>& effects, EffectSpec (*make)(int32_t), uint8_t kind) {
    for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i].Get() == nullptr || effects[i].Get()->IsClosed()) {
            EffectGump* effect = NewEffectOfKind(kind, make(static_cast<int32_t>(i)));
            if (effect != nullptr) {
                effect->Link(nullptr);
            }
            effects[i] = effect;
        }
    }
}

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

void BM_EffectsAndWeatherOverDenseTown(benchmark::State& state) {
    SceneFiles files;
    StartScene();
    BuildDenseTown();
    // The sparkle's frames alternate with the fireball's picture.
    AnimDataEntry& entry = AnimData::Entry(Sparkle);
    entry = {};
    entry.frameCount = 4;
    entry.frameOffsets[1] = static_cast<int8_t>(Fireball - Sparkle);
    entry.frameOffsets[3] = static_cast<int8_t>(Fireball - Sparkle);
    entry.interval = 1;
    entry.startDelay = 1;
    std::vector<Weak<Gump>> missiles(Missiles);
    std::vector<Weak<Gump>> fixed(FixedEffects);
    TopUp(missiles, MissileFrom, 0);
    TopUp(fixed, FixedAnimated, 2);
    InitWeather();
    HandleWeather(0, WeatherState::MaxSprites, 0);
    while (TheWeather().spriteCount < WeatherState::MaxSprites) {
        UpdateWeather();
    }
    TheWorldViewFrame().FullRedrawPending = false;
    RequestWorldViewFullRedraw();
    RenderWorldView();
    double seconds = 0;
    for (auto _ : state) {
        TopUp(missiles, MissileFrom, 0);
        TopUp(fixed, FixedAnimated, 2);
        const auto start = Clock::now();
        UpdateGumps();
        UpdateWeather();
        RenderWorldView();
        DrawGumps(0, 0, ViewWidth, ViewHeight, true);
        benchmark::ClobberMemory();
        const double taken = Seconds(start, Clock::now());
        seconds += taken;
        state.SetIterationTime(taken);
    }
    const double perFrame = seconds / static_cast<double>(state.iterations());
    const double copy = FrameCopySeconds();
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["memcpy_us_per_frame"] = copy * 1e6;
    state.counters["frame_copies"] = perFrame / copy;
    state.counters["effects"] = CountEffects();
    state.counters["weather_sprites"] = TheWeather().spriteCount;
    entry = {};
    StartScene();
    TheOptionValues().useToolTips = true;
}

} // namespace

BENCHMARK(BM_EffectsAndWeatherOverDenseTown)->UseManualTime()->Unit(benchmark::kMillisecond);
