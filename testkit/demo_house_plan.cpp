#include "testkit/demo_house_plan.h"

#include "testkit/demo_facet.h"
#include "testkit/house_rule_writer.h"
#include "testkit/support_file_writer.h"

#include <array>

namespace testkit {

namespace {

constexpr int8_t West = -3, East = 4, North = -3, South = 4;
// A stair block climbs one floor (20) in four steps, one a cell.
constexpr int8_t StairSteps = 4, StairRise = 5;

// The support file's columns: kept, standable, north 1 and 2, east 1 and 2, south 1 and 2, west 1
// and 2, holds the floor above, west border, north border, corner.
constexpr std::array<int32_t, 14> StandingPiece{0, 1};
// The demo has one wall and one post for every edge of the house, so they may stand anywhere.
constexpr std::array<int32_t, 14> EdgeWall{0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1};
constexpr std::array<int32_t, 14> EdgePost{0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1};

} // namespace

void WriteDemoHouseRules(const std::filesystem::path& folder) {
    using namespace DemoGraphics;
    // Category, id, tooltip, eight pieces, six alternates, feature bits. The categories page shows a
    // category by its fifth piece, so each list's piece stands there.
    WriteHouseRuleFile(folder / "walls.txt",
                       {{0, 0, 1061016, Post, 0, 0, 0, Wall, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Id, sixteen pieces, feature bits.
    WriteHouseRuleFile(folder / "floors.txt",
                       {{0, Floor, Planks, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Id, eight pieces, feature bits.
    WriteHouseRuleFile(folder / "doors.txt", {{0, Door, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Category, id, tooltip, eight pieces, feature bits. Like the walls, each list's one category
    // names itself, which is what puts it on its categories page.
    WriteHouseRuleFile(folder / "misc.txt", {{0, 0, 1061021, 0, 0, 0, 0, Torch, 0, 0, 0, 0}});
    // Category, id, tooltip, sixteen pieces, feature bits.
    WriteHouseRuleFile(folder / "roof.txt",
                       {{0, 0, 1063364, 0, 0, 0, 0, Roof, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Id, the block piece, the four ways up, four more single pieces, the four stair blocks, feature
    // bits.
    WriteHouseRuleFile(folder / "stairs.txt",
                       {{0, 0, Stairs, StairsEast, StairsSouth, StairsWest, 0, 0, 0, 0, DemoStairMulti,
                         DemoStairMulti + 1, DemoStairMulti + 2, DemoStairMulti + 3, 0}});
    WriteHouseRuleFile(folder / "teleprts.txt", {});
    // Floors and roofs are judged by their place; the standing pieces need a line each.
    WriteSupportFile(folder / "suppinfo.txt", {{"wall", Wall, EdgeWall},
                                               {"post", Post, EdgePost},
                                               {"door", Door, StandingPiece},
                                               {"torch", Torch, StandingPiece}});
}

std::vector<DemoHousePiece> DemoStairBlock(int32_t block) {
    using namespace DemoGraphics;
    struct Way {
        uint16_t graphic;
        int8_t dx, dy;
    };
    constexpr Way ways[DemoStairBlocks] = {
        {Stairs, 0, -1}, {StairsEast, 1, 0}, {StairsSouth, 0, 1}, {StairsWest, -1, 0}};
    if (block < 0 || block >= DemoStairBlocks) {
        return {};
    }
    const Way& way = ways[block];
    std::vector<DemoHousePiece> pieces;
    for (int8_t step = 0; step < StairSteps; ++step) {
        pieces.push_back({way.graphic, static_cast<int8_t>(way.dx * step), static_cast<int8_t>(way.dy * step),
                          static_cast<int8_t>(StairRise * step)});
    }
    return pieces;
}

std::vector<DemoHousePiece> DemoHouseFoundation() {
    std::vector<DemoHousePiece> pieces;
    for (int8_t y = North; y <= South; ++y) {
        for (int8_t x = West; x <= East; ++x) {
            pieces.push_back({DemoGraphics::Floor, x, y, 0});
        }
    }
    return pieces;
}

} // namespace testkit
