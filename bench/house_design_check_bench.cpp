/*
 * Builds one complete house in a temporary install and times the design validator on it, first
 * called directly and then through the designer's add and remove calls. The fixture writes its own
 * data files, loads them, creates the house in the world model and points the designer state at
 * it; the benchmarks then reach the house by its serial. Nearly all of this is process-wide state,
 * so two fixtures must not be alive at once, and the destructor clears it for the next run.
 */
#include "bench/world_scene.h"
#include "core/stub_trace.h"
#include "house/design_validator.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/support_table.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/headless/headless_display.h"
#include "platform/instance_marker.h"
#include "resources/data_file.h"
#include "resources/hd_cache.h"
#include "resources/tile_data.h"
#include "testkit/data_file_set.h"
#include "testkit/multi_writer.h"
#include "testkit/support_file_writer.h"
#include "testkit/temp_install.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/terrain_services.h"
#include "world/world_grid.h"
#include "world/world_model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

// The design check runs after every piece the player places or erases, so a full design must be
// checked well within a frame. Timed beside a plain copy of the same component list in the same
// run: analyze_ms and copy_ms per design, and their ratio.
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t HouseSerial = 0x40000300u;
constexpr int32_t HouseX = 1000;
constexpr int32_t HouseY = 1000;
constexpr int32_t HouseZ = 0;
// Cells along each side; piece offsets run from 0 to 17.
constexpr int32_t Side = 18;
constexpr int32_t Floors = 4;
constexpr int32_t MultiId = 1;

// Build, the support file lines and the tile heights share these ids, so a new wall graphic needs
// an entry in all three places.
constexpr uint16_t FloorTile = 0x0200;
constexpr uint16_t Wall = 0x0100;
constexpr uint16_t WestWall = 0x0101;
constexpr uint16_t NorthWall = 0x0102;
constexpr uint16_t CornerWall = 0x0103;
constexpr uint16_t RoofTile = 0x0300;
constexpr uint16_t Post = 0x0104;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Sets the listed columns to 1 and leaves the others value-initialised; the post's {1, 4, 8} marks
// just those three.
testkit::SupportFileLine Line(const char* name, int32_t tile, std::initializer_list<size_t> set) {
    testkit::SupportFileLine line{name, tile, {}};
    for (const size_t column : set) {
        line.columns[column] = 1;
    }
    return line;
}

// An 18 x 18 house of four floors: walls round every floor and across it every sixth cell, floor
// tiles over every cell inside the borders, and a roof over the top floor.
class FullDesign {
  public:
    // The files must be on disk before DataFile::Init, and the house must be in the world before
    // Build adds pieces to it.
    FullDesign() : arguments_(install_.PathText()) {
        platform::SetMarkerFolderForTest(install_.PathText());
        platform::SetPrivateCacheFolderForTest(install_.PathText());
        platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
        testkit::WriteRequiredDataFiles(install_.Path());
        testkit::MultiWriter multis;
        // The two pieces span x 0 to 17 but y only 0 to 16, one row short of Side.
        multis.Add(MultiId, {{0x0001, 0, 0, 0, 0}, {Wall, Side - 1, Side - 2, 0, 1}});
        multis.Write(install_.Path());
        // Columns: 1 standable, 2 north 1, 4 east 1, 6 south 1, 8 west 1, 10 holds the floor above,
        // 11 west border, 12 north border, 13 corner.
        testkit::WriteSupportFile(
            install_.Path() / "suppinfo.txt",
            {Line("wall", Wall, {1, 2, 4, 6, 8, 10}), Line("westwall", WestWall, {1, 10, 11}),
             Line("northwall", NorthWall, {1, 10, 12}), Line("corner", CornerWall, {1, 10, 11, 12, 13}),
             Line("post", Post, {1, 4, 8})});
        DataFile::Init();
        CDHDCache::Reset();
        CDHDCache::Init();
        // A height of 20 equals the step between floors, so a wall standing at z 7 ends at 27,
        // where the next floor's pieces lie.
        for (const uint16_t tall : {Wall, WestWall, NorthWall, CornerWall, Post}) {
            StaticTileData[tall].height = 20;
        }
        StaticTileData[RoofTile].height = 3;
        StaticTileData[RoofTile].flags = TileFlags::Roof;
        ResetWorldModel();
        TerrainCentre() = {HouseX, HouseY, 0};
        ObjectDescription description;
        description.serial = HouseSerial;
        // The graphic carries the multi's id above 0x4000, here 0x4001, and must match the id
        // written to the multi file.
        description.graphic = 0x4000 + MultiId;
        description.x = HouseX;
        description.y = HouseY;
        description.z = HouseZ;
        UpdateWorldObject(description);
        house_ = FindObjectBySerial(HouseSerial);
        Build();
        ResetHouseDesignerState();
        HouseDesignerState& state = TheHouseDesignerState();
        state.houseSerial = HouseSerial;
        state.tool = HouseDesigner::NeutralTool;
        // The foundation has the row for the front steps south of the multi's pieces.
        state.validator = std::make_unique<HouseDesignValidator>(
            HouseX, HouseY, HouseZ, HouseX, HouseX + Side - 1, HouseY, HouseY + Side - 1, Floors);
    }
    // The members go after this body, so the temporary folder outlasts the shutdown of the data
    // files.
    ~FullDesign() {
        ResetHouseDesignerState();
        PurgeWholeGrid();
        ResetWorldModel();
        ClearWorldGrid();
        SupportTable::Clear();
        CDHDCache::Shutdown();
        DataFile::Shutdown();
        StaticTileData = {};
        StubCalls().clear();
    }
    // A copy would tear down the same global state a second time.
    FullDesign(const FullDesign&) = delete;
    FullDesign& operator=(const FullDesign&) = delete;

    // The designer state owns the validator, so the reference is valid only while this fixture
    // lives.
    HouseDesignValidator& Validator() { return *TheHouseDesignerState().validator; }
    const MultiComponentList& Components() const { return *house_->multiComponents; }

  private:
    // Takes cell offsets from the house's own position, not world coordinates; floors 0 to 3 give
    // z 7, 27, 47 and 67.
    void Add(int32_t x, int32_t y, int32_t floor, uint16_t graphic) {
        house_->AddMultiComponent(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                  static_cast<int16_t>(7 + 20 * floor), graphic, false, 1, 0);
    }
    // Each floor gets 289 floor tiles, 35 west, north and corner walls and 59 plain walls, 383 in
    // all; four floors and 289 roof tiles make 1821 calls to Add.
    void Build() {
        for (int32_t floor = 0; floor < Floors; ++floor) {
            for (int32_t x = 0; x < Side; ++x) {
                for (int32_t y = 0; y < Side; ++y) {
                    if (x > 0 && y > 0) {
                        Add(x, y, floor, FloorTile);
                    }
                    if (x == 0 && y == 0) {
                        Add(x, y, floor, CornerWall);
                    } else if (x == 0) {
                        Add(x, y, floor, WestWall);
                    } else if (y == 0) {
                        Add(x, y, floor, NorthWall);
                    } else if (x == Side - 1 || y == Side - 1 || (x % 6 == 0 && y % 5 != 2)) {
                        // Inner walls stand at x 6 and 12 with gaps at y 2, 7 and 12; y 17 also
                        // leaves remainder 2, but the border test fills it.
                        Add(x, y, floor, Wall);
                    }
                    if (floor == Floors - 1 && x > 0 && y > 0) {
                        // The roof shares z 67 with the top floor's tiles and walls.
                        Add(x, y, floor, RoofTile);
                    }
                }
            }
        }
    }

    // Declared before arguments_, which is built from its path.
    testkit::TempInstall install_;
    worldscene::InstallArguments arguments_;
    // Borrowed from the world model; the fixture never deletes it.
    DynamicObject* house_ = nullptr;
};

void BM_AnalyzeFullDesignBesideListCopy(benchmark::State& state) {
    // Built outside the loop, so the setup is not timed.
    FullDesign design;
    HouseDesignValidator& validator = design.Validator();
    std::vector<HouseDesignComponent> copy;
    // Room for every node up front keeps reallocation out of the copy time; clear() keeps the
    // capacity.
    copy.reserve(design.Components().Nodes().size());
    double analysing = 0;
    double copying = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        validator.Analyze(HouseSerial);
        const auto analysed = Clock::now();
        copy.clear();
        for (const MultiComponentList::Node& node : design.Components().Nodes()) {
            // Nodes without a piece are skipped, so the components counter can be lower than the
            // node count.
            if (const StaticObject* piece = node.component.Get()) {
                copy.push_back({piece->graphic, piece->hue, node.x, node.y, node.z});
            }
        }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        analysing += Seconds(start, analysed);
        copying += Seconds(analysed, copied);
    }
    // Reads the verdict of the last Analyze, since timings of a rejected design would not stand
    // for a full legal one.
    if (!validator.IsLegal()) {
        state.SkipWithError("the benchmark's design is not legal");
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["components"] = static_cast<double>(copy.size());
    // Seconds summed over the run become milliseconds per pass: 0.5 s over 1000 iterations gives
    // 0.5.
    state.counters["analyze_ms"] = analysing * 1e3 / iterations;
    state.counters["copy_ms"] = copying * 1e3 / iterations;
    state.counters["analyze_over_copy"] = analysing / copying;
}

// Placing one piece goes through the designer's bookkeeping (the house's components, the cached
// design, the counters) and checks the whole design again; removing it does the same.
void BM_PlaceOnePieceInFullDesign(benchmark::State& state) {
    FullDesign design;
    // Cell (8, 8) holds no wall, and z 27 is the second floor's level, so the post stands on a
    // floor tile.
    const HouseDesignComponent piece{Post, 0, 8, 8, 27};
    double placing = 0;
    double removing = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        HouseDesigner::AddComponent(HouseSerial, piece);
        const auto placed = Clock::now();
        // Takes out the piece just added, so the design does not grow from one iteration to the
        // next.
        HouseDesigner::RemoveComponent(HouseSerial, piece);
        const auto removed = Clock::now();
        placing += Seconds(start, placed);
        removing += Seconds(placed, removed);
        // Neighbours not built yet record their calls; the record must not grow without end here.
        state.PauseTiming();
        // Both spans are already taken here; the pause keeps the clearing out of the library's own
        // time as well.
        StubCalls().clear();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["place_ms"] = placing * 1e3 / iterations;
    state.counters["remove_ms"] = removing * 1e3 / iterations;
}

} // namespace

// The unit applies to the library's own time, which covers check and copy together; the counters
// stay in milliseconds.
BENCHMARK(BM_AnalyzeFullDesignBesideListCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceOnePieceInFullDesign)->Unit(benchmark::kMicrosecond);
