/*
 * Builds and tears down the world that scene benchmarks draw, and turns their total time into
 * per-frame counters. A SceneFiles object comes first and must outlive the scene, as it writes the
 * demo files, points the command line at them and opens them. The placing functions then fill the
 * global world model and grid, and CentreOnTown aims the view at the same centre cell they build
 * around. ReportFrames comes last, after the timed loop.
 */
#include "bench/world_scene.h"

#include "display/display_geometry.h"
#include "platform/files.h"
#include "platform/instance_marker.h"
#include "platform/settings_store.h"
#include "resources/art_entries.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/resources_hooks_install.h"
#include "resources/tile_data.h"
#include "resources/verdata.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "view/animation_records.h"
#include "view/art_lookup.h"
#include "view/lighting.h"
#include "view/world_view_services.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <array>
#include <cstring>

namespace worldscene {

namespace {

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

} // namespace

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The pointers refer to the buffers of the strings in arguments_, so that vector must not grow or
// change after this loop.
InstallArguments::InstallArguments(const std::string& folder) : arguments_{"qx", "-r", folder} {
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    SetCommandLineArguments(static_cast<int>(pointers_.size()), pointers_.data());
}

InstallArguments::~InstallArguments() {
    // Runs before the members are destroyed, so the command line lets go of the strings while they
    // still exist.
    SetCommandLineArguments(0, nullptr);
}

namespace {

// Written before the command line names the folder, so the folder is ready when it is read.
std::string PreparedDemoFolder(const testkit::TempInstall& folder) {
    platform::SetMarkerFolderForTest(folder.PathText());
    platform::SetPrivateCacheFolderForTest(folder.PathText());
    platform::InstallSettingsStore((folder.Path() / "settings").string());
    WriteDemoDataFiles(folder.PathText());
    return folder.PathText();
}

} // namespace

// folder_ is declared before arguments_, so it already exists when PreparedDemoFolder writes into
// it, and it is destroyed after the command line has been cleared. The three Forget calls drop
// lookups left by an earlier scene, whose files are gone.
SceneFiles::SceneFiles() : arguments_(PreparedDemoFolder(folder_)) {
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

SceneFiles::~SceneFiles() {
    // Lights and lookups are dropped before the data files they came from are shut down, and all
    // of it happens while the folder still exists.
    ReleaseLightData();
    ForgetArtEntries();
    ForgetArtLookups();
    ForgetAnimationRecords();
    CDHDCache::Shutdown();
    DataFile::Shutdown();
}

void SetGarmentTileData() {
    for (int32_t i = 0; i < Garments; ++i) {
        // Garment i uses tile 0x0300 + i here and in PlaceMobile, so the two must keep the same
        // numbering.
        StaticTileData[static_cast<size_t>(FirstGarment + i)].animationId =
            static_cast<uint16_t>(GarmentAnimations[static_cast<size_t>(i)]);
    }
}

Mobile* PlaceMobile(uint32_t serial, int32_t x, int32_t y, bool dressed, bool mounted) {
    auto* mobile = new Mobile(serial, 400, 0);
    mobile->x = static_cast<int16_t>(x);
    mobile->y = static_cast<int16_t>(y);
    mobile->direction = static_cast<uint8_t>(serial & 7);
    if (dressed) {
        for (int32_t i = 0; i < Garments; ++i) {
            // Each mobile has a block of 64 serials for what it wears: garments take offsets 0 to
            // 2, the mount 40. Mobile 0x1000 gets 0x40000 to 0x40002 and 0x40028, and the next
            // block starts at 0x40040. A mobile serial of 0x04000000 or more would wrap around.
            mobile->layers[static_cast<size_t>(3 + i)] = new DynamicObject(
                serial * 64 + static_cast<uint32_t>(i), static_cast<uint16_t>(FirstGarment + i), 0);
        }
    }
    if (mounted) {
        mobile->layers[Layer::Mount] =
            new DynamicObject(serial * 64 + 40, testkit::DemoAnimations::MountItem, 0);
    }
    mobile->AddToGrid();
    return mobile;
}

void PlaceDenseTown(bool dressedPeople) {
    for (int32_t dy = -32; dy < 32; ++dy) {
        for (int32_t dx = -32; dx < 32; ++dx) {
            const auto x = static_cast<int16_t>(CentreX + dx);
            const auto y = static_cast<int16_t>(CentreY + dy);
            // Dirt where the low two bits of dx and dy agree, a quarter of the cells: 1 and 5 give
            // dirt, 1 and 2 give grass.
            NewLandTile(((dx ^ dy) & 3) == 0 ? DirtLand : GrassLand, {x, y, 0})->AddToGrid();
        }
    }
    for (int32_t dy = -32; dy < 32; ++dy) {
        for (int32_t dx = -32; dx < 32; ++dx) {
            // The mask keeps kind in 0 to 3 for negative offsets too: dx = -1, dy = 0 gives -3 & 3
            // = 1, a floor with a wall. Kind 0 is a tree on a floor, 2 a floor under a roof, 3 two
            // floors.
            const int32_t kind = (dx * 3 + dy * 5) & 3;
            const uint16_t first = kind == 0 ? Tree : Floor;
            const uint16_t second = kind == 1 ? Wall : kind == 2 ? Roof : Floor;
            NewStaticObject(first)->PlaceAt(CentreX + dx, CentreY + dy, 0);
            NewStaticObject(second)->PlaceAt(CentreX + dx, CentreY + dy, second == Roof ? 20 : 1);
        }
    }
    for (uint32_t i = 0; i < 30; ++i) {
        // Six columns 2 cells apart and five rows 3 apart: i = 7 stands at (996, 997).
        PlaceMobile(0x1000 + i, CentreX - 6 + static_cast<int32_t>(i % 6) * 2,
                    CentreY - 6 + static_cast<int32_t>(i / 6) * 3, dressedPeople,
                    dressedPeople && (i & 1) != 0);
    }
}

void CentreOnTown() {
    TheDisplayGeometry().ScreenRingStart = 0;
    TerrainCentre() = {CentreX, CentreY, 0};
    FollowPlayerWithGrid();
    WalkQueue& walk = TheWorldModel().walk;
    // A cell's column is x - y shifted by the map width, its row x + y, both in steps of 22
    // pixels, so mapWidth must be set before this call. Half the view is taken off to put the cell
    // mid-screen: anchorY = 2000 * 22 + 22 - 300 = 43722.
    walk.anchorX = (CentreX - CentreY + TheWorldModel().terrain.mapWidth) * 22 - ViewWidth / 2;
    walk.anchorY = (CentreX + CentreY) * 22 + 22 - ViewHeight / 2;
}

double FrameCopySeconds() {
    std::vector<uint16_t> source(static_cast<size_t>(ViewWidth) * ViewHeight, 0x1234);
    std::vector<uint16_t> target(source.size());
    constexpr int Copies = 200;
    // Both buffers are already filled here, so first-touch memory costs stay out of the average.
    const auto start = Clock::now();
    for (int i = 0; i < Copies; ++i) {
        std::memcpy(target.data(), source.data(), source.size() * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
    return Seconds(start, Clock::now()) / Copies;
}

void ReportFrames(benchmark::State& state, double sceneSeconds, int64_t frames) {
    // frames must not be zero. For example, 2 s over 500 frames is 4 ms a frame, and with a 50 us
    // copy that makes 80 frame copies.
    const double perFrame = sceneSeconds / static_cast<double>(frames);
    const double copy = FrameCopySeconds();
    state.counters["ms_per_frame"] = perFrame * 1e3;
    state.counters["memcpy_us_per_frame"] = copy * 1e6;
    state.counters["frame_copies"] = perFrame / copy;
}

} // namespace worldscene
