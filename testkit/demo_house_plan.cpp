#include "testkit/demo_house_plan.h"

#include "testkit/demo_facet.h"
#include "testkit/house_rule_writer.h"

namespace testkit {

namespace {

constexpr int8_t West = -3, East = 4, North = -3, South = 4;

} // namespace

void WriteDemoHouseRules(const std::filesystem::path& folder) {
    using namespace DemoGraphics;
    // Category, id, tooltip, eight pieces, six alternates, feature bits.
    WriteHouseRuleFile(folder / "walls.txt",
                       {{1, 0, 1061016, Wall, Post, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Id, sixteen pieces, feature bits.
    WriteHouseRuleFile(folder / "floors.txt",
                       {{0, Floor, Planks, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Id, eight pieces, feature bits.
    WriteHouseRuleFile(folder / "doors.txt", {{0, Door, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Category, id, tooltip, eight pieces, feature bits.
    WriteHouseRuleFile(folder / "misc.txt", {{1, 0, 0, Torch, 0, 0, 0, 0, 0, 0, 0, 0}});
    // Category, id, tooltip, sixteen pieces, feature bits.
    WriteHouseRuleFile(folder / "roof.txt",
                       {{1, 0, 0, Roof, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    WriteHouseRuleFile(folder / "stairs.txt", {});
    WriteHouseRuleFile(folder / "teleprts.txt", {});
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
