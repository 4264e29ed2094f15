#include "display/screen_buffer.h"
#include "resources/anim_data.h"
#include "resources/mob_types.h"
#include "resources/tile_data.h"
#include "settings/option_values.h"
#include "testkit/demo_effect_art.h"
#include "testkit/display_geometry_setup.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/gump_updates.h"
#include "view/game_screen_services.h"
#include "view/graphical_effects.h"
#include "view/server_effects.h"
#include "view/view_hooks_install.h"
#include "view/weather.h"
#include "view/world_view_frame.h"
#include "view/world_view_services.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include "bench/world_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

// The dense town of the scene benchmarks with effects over it: 20 turning, blended missiles in
// flight, 10 animated effects in place and 70 rain drops, each frame stepped, redrawn and composed
// as the game tick does it, and reported as a number of plain 800 x 600 frame copies.
namespace {

using namespace worldscene;
using testkit::DemoEffectArt::Fireball;
using testkit::DemoEffectArt::Sparkle;

constexpr int32_t Missiles = 20;
constexpr int32_t FixedEffects = 10;
// An additive blend.
constexpr uint32_t BlendedMode = 3;

// Each benchmark empties the world it built: left full, it would be torn down at exit after the view
// state that its objects tell when they leave.
void EndScene(const benchmark::State&) {
    PurgeWholeGrid();
    ResetWorldModel();
    ClearWorldGrid();
}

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
    testkit::SetDisplayGeometry({ViewWidth, ViewHeight});
    InitGumps();
    CreateScreenBuffer();
    TheOptionValues().useToolTips = false;
    CentreOnTown();
}

EffectParams MissileFrom(int32_t index) {
    EffectParams params;
    params.art = Fireball;
    const auto offset = static_cast<int16_t>(index % 10 - 5);
    params.sourcePlace = {static_cast<int16_t>(CentreX - 8 + offset), static_cast<int16_t>(CentreY - 8), 0};
    params.targetPlace = {static_cast<int16_t>(CentreX + 8), static_cast<int16_t>(CentreY + 8 + offset), 10};
    params.speed = static_cast<uint8_t>(index % 4);
    params.renderMode = BlendedMode;
    return params;
}

EffectParams FixedAnimated(int32_t index) {
    EffectParams params;
    params.art = Sparkle;
    params.sourcePlace = {static_cast<int16_t>(CentreX - 5 + index),
                          static_cast<int16_t>(CentreY + 5 - index), 0};
    params.speed = 8;
    params.renderMode = BlendedMode;
    return params;
}

// Keeps every effect of the scene alive: a missile that arrived starts again at its source.
void TopUp(std::vector<Weak<Gump>>& effects, EffectParams (*make)(int32_t), uint8_t kind) {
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

void BM_EffectsAndWeatherOverDenseTown(benchmark::State& state) {
    SceneFiles files;
    StartScene();
    PlaceDenseTown(false);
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
    ReportFrames(state, seconds, state.iterations());
    state.counters["effects"] = CountEffects();
    state.counters["weather_sprites"] = TheWeather().spriteCount;
    entry = {};
    StartScene();
    TheOptionValues().useToolTips = true;
}

} // namespace

BENCHMARK(BM_EffectsAndWeatherOverDenseTown)
    ->Teardown(EndScene)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
