#include "net/account_session.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "resources/data_file.h"
#include "resources/data_file_paths.h"
#include "resources/hd_cache.h"
#include "resources/tile_data.h"
#include "testkit/data_file_set.h"
#include "testkit/facet_writer.h"
#include "testkit/temp_install.h"
#include "world/game_session.h"
#include "world/map_blocks.h"
#include "world/path_search.h"
#include "world/player_session.h"
#include "world/terrain_window.h"
#include "world/world_grid.h"
#include "world/world_model.h"
#include "world/world_startup.h"

#include "bench/memcpy_ratio.h"
#include "bench/world_scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

// The terrain window moving one cell at a time over rolling land with statics (map blocks read,
// land cells created and released, statics blocks read every eighth cell), timed side by side with
// a plain copy of the bytes of the same blocks; and a path search across the whole loaded window,
// round a wall in its middle, in cells expanded per second beside memcpy of the window's map cells.
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t Facet = 0;
constexpr int32_t West = 1000;
constexpr int32_t East = 1400;
constexpr int32_t CentreY = 1000;
constexpr int32_t SweepStart = 1100;
constexpr int32_t SweepLength = 200;
constexpr uint16_t Grass = 3;
constexpr uint16_t Tree = 0x0CCA;
constexpr uint16_t Wall = 0x0006;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// An installation whose first facet holds rolling grass with trees and short walls, opened as the
// program opens its data files, with the player in the world at the start of the sweep.
class RollingLand {
  public:
    RollingLand() : arguments_(install_.PathText()) {
        platform::SetMarkerFolderForTest(install_.PathText());
        platform::SetPrivateCacheFolderForTest(install_.PathText());
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        testkit::WriteRequiredDataFiles(install_.Path());
        WriteFacet();
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        LandTileData[Grass].textureId = 1;
        StaticTileData[Tree].flags = TileFlags::Impassable | TileFlags::Foliage;
        StaticTileData[Tree].height = 20;
        StaticTileData[Wall].flags = TileFlags::Impassable;
        StaticTileData[Wall].height = 20;
        ResetWorldModel();
        InitTerrainState();
        TheGameSession().Begin();
        SetPlayerPosition(SweepStart, CentreY, 0, 0);
    }
    ~RollingLand() {
        PurgeWholeGrid();
        ResetWorldModel();
        ClearWorldGrid();
        ResetSessionFacts();
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        LandTileData = {};
        StaticTileData = {};
    }
    RollingLand(const RollingLand&) = delete;
    RollingLand& operator=(const RollingLand&) = delete;

  private:
    void WriteFacet() const {
        testkit::FacetWriter facet(Facet);
        for (int32_t y = CentreY - 40; y <= CentreY + 40; ++y) {
            for (int32_t x = West; x <= East; ++x) {
                facet.SetLand(x, y, Grass,
                              static_cast<int8_t>(std::lround(6 * std::sin(x * 0.15) * std::cos(y * 0.2))));
            }
        }
        for (int32_t x = West; x <= East; x += 8) {
            for (int32_t y = CentreY - 40; y <= CentreY + 40; y += 8) {
                facet.AddStatic(x + 3, y + 2, Tree, 6);
                if ((x / 8 + y / 8) % 3 == 0) {
                    for (int32_t i = 0; i < 4; ++i) {
                        facet.AddStatic(x + 5, y + 3 + i, Wall, 0);
                    }
                }
            }
        }
        // A wall across the middle of the first window, open at both ends, that a path must go round.
        for (int32_t y = CentreY - 16; y <= CentreY + 16; ++y) {
            facet.AddStatic(SweepStart, y, Wall, 0);
        }
        facet.Write(install_.Path());
    }

    testkit::TempInstall install_;
    worldscene::InstallArguments arguments_;
};

// The bytes a move of the terrain centre reads: the map blocks under the column of land that comes
// into reach, and the statics blocks of the block column that comes into the statics window.
void AddBytesOfMove(int32_t centreX, int32_t step, std::vector<std::span<const uint8_t>>& spans,
                    int64_t& blocks) {
    const int32_t column = centreX + step * (LandRadius + 1);
    std::set<int32_t> mapBlocks;
    for (int32_t y = CentreY - LandRadius; y <= CentreY + LandRadius; ++y) {
        mapBlocks.insert(MapBlockNumber(column, y));
    }
    for (const int32_t block : mapBlocks) {
        spans.emplace_back(GetMapBlock(block), 196);
    }
    blocks += static_cast<int64_t>(mapBlocks.size());
    const int32_t oldCorner = (centreX - LandRadius) >> 3;
    const int32_t newCorner = (centreX + step - LandRadius) >> 3;
    if (oldCorner == newCorner) {
        return;
    }
    const int32_t blockColumn = step > 0 ? newCorner + StaticsWindowBlocks - 1 : newCorner;
    const int32_t cornerY = (CentreY - LandRadius) >> 3;
    for (int32_t row = cornerY; row < cornerY + StaticsWindowBlocks; ++row) {
        spans.push_back(GetStaticsBlock(blockColumn * (4096 / 8) + row));
        ++blocks;
    }
}

void BM_TerrainMovesOneCell(benchmark::State& state) {
    const RollingLand land;
    std::vector<std::span<const uint8_t>> spans;
    int64_t blocksPerSweep = 0;
    for (int32_t i = 0; i < SweepLength; ++i) {
        AddBytesOfMove(SweepStart + i, 1, spans, blocksPerSweep);
    }
    for (int32_t i = 0; i < SweepLength; ++i) {
        AddBytesOfMove(SweepStart + SweepLength - i, -1, spans, blocksPerSweep);
    }
    std::vector<uint8_t> copyTarget(256 * 1024);
    double moving = 0, copying = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int32_t i = 0; i < SweepLength; ++i) {
            ScrollTerrain(1, 0, 0);
        }
        for (int32_t i = 0; i < SweepLength; ++i) {
            ScrollTerrain(-1, 0, 0);
        }
        const auto moved = Clock::now();
        size_t at = 0;
        for (const std::span<const uint8_t> bytes : spans) {
            if (at + bytes.size() > copyTarget.size()) {
                at = 0;
            }
            std::memcpy(copyTarget.data() + at, bytes.data(), bytes.size());
            at += bytes.size();
        }
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        moving += Seconds(start, moved);
        copying += Seconds(moved, copied);
        state.SetIterationTime(Seconds(start, moved));
    }
    const double sweeps = static_cast<double>(state.iterations());
    const double blocks = static_cast<double>(blocksPerSweep) * sweeps;
    state.counters["moves/s"] = 2 * SweepLength * sweeps / moving;
    ReportBesideMemcpy(state, "Mblocks/s", blocks, moving, blocks, copying);
}
BENCHMARK(BM_TerrainMovesOneCell)->UseManualTime();

void BM_PathAcrossTheLoadedWindow(benchmark::State& state) {
    const RollingLand land;
    const TerrainPosition centre = TerrainCentre();
    const int32_t fromX = centre.x - LandRadius;
    const int32_t fromY = centre.y;
    const int32_t toX = centre.x + LandRadius;
    const int32_t toY = centre.y;
    const int32_t fromZ = FindLandObjectAt(fromX, fromY)->GetSurfaceZ();
    const int32_t toZ = FindLandObjectAt(toX, toY)->GetSurfaceZ();
    std::vector<std::span<const uint8_t>> window;
    for (int32_t x = fromX; x <= toX + 7; x += 8) {
        for (int32_t y = centre.y - LandRadius; y <= centre.y + LandRadius + 7; y += 8) {
            window.emplace_back(GetMapBlock(MapBlockNumber(x, y)), 196);
        }
    }
    std::vector<uint8_t> copyTarget(window.size() * 196);
    double searching = 0, copying = 0;
    int64_t expansions = 0, copiedCells = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(FindPath(fromX, fromY, fromZ, toX, toY, toZ, MaxPathExpansions, 0));
        const auto searched = Clock::now();
        const int32_t expanded = PathExpansionCount();
        // As many cells of map bytes as the search expanded.
        for (int64_t cells = 0; cells < expanded; cells += 64) {
            const std::span<const uint8_t> block = window[static_cast<size_t>(cells / 64) % window.size()];
            std::memcpy(copyTarget.data() + (static_cast<size_t>(cells / 64) % window.size()) * 196,
                        block.data(), block.size());
            copiedCells += 64;
        }
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        expansions += expanded;
        searching += Seconds(start, searched);
        copying += Seconds(searched, copied);
        state.SetIterationTime(Seconds(start, searched));
    }
    FreePathLists();
    state.counters["expansions"] = static_cast<double>(expansions) / static_cast<double>(state.iterations());
    ReportBesideMemcpy(state, "Mcells/s", static_cast<double>(expansions), searching,
                       static_cast<double>(copiedCells), copying);
}
BENCHMARK(BM_PathAcrossTheLoadedWindow)->UseManualTime();

} // namespace
