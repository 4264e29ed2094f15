/*
 * Checks where the designer lets a chosen piece go, by asking HouseDesigner::CanPlaceAt about
 * world cells. A large table pairs a tool, a graphic, a cell, a player height and some prepared
 * state with the expected answer, and each row starts from a world set up anew by the fixture. Two
 * shorter tests cover a missing player or house, and the same rule reached through a hook. The
 * answer depends on the designer state and on the player's height, so both are set before the
 * question is asked.
 */
#include "core/call_hook.h"
#include "tests/house/house_tools_fixture.h"
#include "world/house_designer_requests.h"

#include <functional>

namespace {

using namespace housetest;

class HousePlacement : public HouseToolsFixture {};

// Levels above the base: the player's height for each.
constexpr int32_t Level0 = 0;
// The height need not equal the level's floor: a piece placed from height 10 lands 7 above the
// base.
constexpr int32_t Level1 = 10;
// Level 2's floor lies 27 above the base, again 3 below this height.
constexpr int32_t Level2 = 30;
constexpr int32_t Level3 = 50;

TEST_F(HousePlacement, EachToolHasItsOwnRulesOfWhereAPieceMayGo) {
    // The 8 x 8 house allows 302 pieces and 15 doors.
    struct Case {
        const char* name;
        // In the rows, 0 places floors and doors, 2 walls, 3 stair blocks and 4 front steps. Tools
        // 1, 5 and 6 place nothing, so they are refused even on an open cell with a wall chosen.
        int32_t tool;
        // With tool 3 this is a multi id instead of a piece graphic, and -1 stands for no chosen
        // block.
        int32_t graphic;
        // A world cell, not an offset from the house: MinX is 997 and MaxX is 1004.
        int32_t x;
        int32_t y;
        int32_t rise;
        // Extra state for the row. It is left null where the plain house is enough.
        std::function<void()> before;
        bool allowed;
    };
    // Puts the count exactly at the limit, so one more piece would be number 303.
    const auto full = [] { TheHouseDesignerState().componentCount = 302; };
    // The count is written after the piece is added, so it is 302 whatever adding the piece did to
    // it. The rows can then tell a replacement, which needs no room, from an addition.
    const auto pieceThere = [](uint16_t graphic) {
        return [graphic] {
            Add(graphic, 0, 0, 0);
            TheHouseDesignerState().componentCount = 302;
        };
    };
    // A count of 100 keeps the piece limit out of play, leaving the doors to decide.
    const auto doors = [](int32_t count) {
        return [count] {
            TheHouseDesignerState().componentCount = 100;
            TheHouseDesignerState().doorCount = count;
        };
    };
    // Rows mostly come in pairs on both sides of a boundary. The stair block has a second piece
    // one row north and 5 higher, so at MinY + 1 it reaches the north row and is refused, while
    // MinY + 2 passes. It also passes at 300 pieces and fails at 301. A wall 35 above the base
    // blocks it from level 1, but one at 47 does not.
    const std::vector<Case> cases{
        {"a wall inside", 2, WallPiece, HouseX, HouseY, Level0, nullptr, true},
        {"a wall on the west column", 2, WallPiece, MinX, HouseY, Level0, nullptr, false},
        {"a west-border wall on the west column", 2, WestWall, MinX, HouseY, Level0, nullptr, true},
        {"a west-border wall in the corner", 2, WestWall, MinX, MinY, Level0, nullptr, false},
        {"a corner piece in the corner", 2, CornerWall, MinX, MinY, Level0, nullptr, true},
        {"a wall on the north row", 2, WallPiece, HouseX, MinY, Level0, nullptr, false},
        {"a north-border wall on the north row", 2, NorthWall, HouseX, MinY, Level0, nullptr, true},
        {"the east column", 0, FloorPiece, MaxX, HouseY, Level0, nullptr, true},
        {"west of the foundation", 0, FloorPiece, MinX - 1, HouseY, Level0, nullptr, false},
        {"east of the foundation", 0, FloorPiece, MaxX + 1, HouseY, Level0, nullptr, false},
        {"the front steps' row", 0, FloorPiece, HouseX, MaxY, Level0, nullptr, false},
        {"a new piece at the limit", 0, FloorPiece, HouseX, HouseY, Level0, full, false},
        {"a floor over a floor at the limit", 0, OtherFloor, HouseX, HouseY, Level0, pieceThere(FloorPiece),
         true},
        {"a wall over a wall at the limit", 2, OtherWall, HouseX, HouseY, Level0, pieceThere(WallPiece),
         true},
        {"a floor over a wall at the limit", 0, FloorPiece, HouseX, HouseY, Level0, pieceThere(WallPiece),
         false},
        {"a door needs room only among the doors", 0, DoorPiece, HouseX, HouseY, Level0,
         pieceThere(WallPiece), true},
        {"a door with 14 doors", 0, DoorPiece, HouseX, HouseY, Level0, doors(14), true},
        {"a door with 15 doors", 0, DoorPiece, HouseX, HouseY, Level0, doors(15), false},
        {"a wall with 15 doors", 2, WallPiece, HouseX, HouseY, Level0, doors(15), true},
        {"on a stair piece", 0, FloorPiece, HouseX, HouseY, Level0, [] { Add(StairNorth, 0, 0, 0); }, false},
        {"beside a stair piece", 0, FloorPiece, HouseX + 1, HouseY, Level0, [] { Add(StairNorth, 0, 0, 0); },
         true},
        {"a stair piece on another level", 0, FloorPiece, HouseX, HouseY, Level1,
         [] { Add(StairNorth, 0, 0, 0); }, true},
        {"a front step on the west column", 4, StairNorth, MinX, MaxY, Level0, nullptr, false},
        {"a front step next to it", 4, StairNorth, MinX + 1, MaxY, Level0, nullptr, true},
        {"a front step at the east end", 4, StairNorth, MaxX, MaxY, Level0, nullptr, true},
        {"a front step from level 1", 4, StairNorth, HouseX, MaxY, Level1, nullptr, true},
        {"a front step from level 2", 4, StairNorth, HouseX, MaxY, Level2, nullptr, false},
        {"a front step off the row", 4, StairNorth, HouseX, MaxY - 1, Level0, nullptr, false},
        {"a front step at the limit", 4, StairNorth, HouseX, MaxY, Level0, full, false},
        {"a stair block inside", 3, StairBlockMulti, HouseX, HouseY, Level1, nullptr, true},
        {"a stair block touching the north row", 3, StairBlockMulti, HouseX, MinY + 1, Level1, nullptr,
         false},
        {"a stair block one row further", 3, StairBlockMulti, HouseX, MinY + 2, Level1, nullptr, true},
        {"a stair block on the west column", 3, StairBlockMulti, MinX, HouseY, Level1, nullptr, false},
        {"a stair block on the east column", 3, StairBlockMulti, MaxX, HouseY, Level1, nullptr, true},
        {"a stair block reaching the front steps", 3, StairBlockMulti, HouseX, MaxY, Level1, nullptr, false},
        {"a stair block before the front steps", 3, StairBlockMulti, HouseX, MaxY - 1, Level1, nullptr, true},
        {"a stair block from the top level", 3, StairBlockMulti, HouseX, HouseY, Level3, nullptr, false},
        {"a stair block with one piece of room", 3, StairBlockMulti, HouseX, HouseY, Level1,
         [] { TheHouseDesignerState().componentCount = 300; }, true},
        {"a stair block without room", 3, StairBlockMulti, HouseX, HouseY, Level1,
         [] { TheHouseDesignerState().componentCount = 301; }, false},
        {"a stair block over a wall above", 3, StairBlockMulti, HouseX, HouseY, Level1,
         [] { Add(WallPiece, 0, -1, 35); }, false},
        {"a stair block under a wall out of reach", 3, StairBlockMulti, HouseX, HouseY, Level1,
         [] { Add(WallPiece, 0, -1, 47); }, true},
        {"a stair block over a floor", 3, StairBlockMulti, HouseX, HouseY, Level1,
         [] { Add(FloorPiece, 0, 0, 7); }, true},
        {"without a chosen block", 3, -1, HouseX, HouseY, Level1, nullptr, false},
        {"the eraser", 1, WallPiece, HouseX, HouseY, Level0, nullptr, false},
        {"the pick tool", 5, WallPiece, HouseX, HouseY, Level0, nullptr, false},
        {"the open window", 6, WallPiece, HouseX, HouseY, Level0, nullptr, false},
    };
    for (const Case& c : cases) {
        // Drops the pieces, counts and house of the row before, which would otherwise change this
        // row's answer.
        Restart();
        Designing(c.rise);
        Choose(c.tool, c.graphic);
        // Runs after Designing and Choose, so that nothing done there can overwrite the counts it
        // sets. An empty function tests as false and is skipped.
        if (c.before) {
            c.before();
        }
        // The row's name is printed on failure, since all rows share this one line.
        EXPECT_EQ(HouseDesigner::CanPlaceAt(c.x, c.y), c.allowed) << c.name;
    }
}

TEST_F(HousePlacement, WithoutThePlayerOrTheHouseNothingMayBePlaced) {
    Designing();
    Choose(2, WallPiece);
    // Proves that the cell is allowed at first, so the refusals below come from what is taken
    // away.
    ASSERT_TRUE(HouseDesigner::CanPlaceAt(HouseX, HouseY));
    // Without a player there is no height to read: the offset falls back to 0, and the front step
    // tool, which depends on the level, refuses too.
    TheWorldModel().player.reset();
    EXPECT_FALSE(HouseDesigner::CanPlaceAt(HouseX, HouseY));
    EXPECT_EQ(HouseDesigner::GetViewHeightOffset(), 0);
    HouseDesigner::SetTool(4);
    EXPECT_FALSE(HouseDesigner::CanPlaceAt(HouseX, MaxY)) << "no level to stand on";

    // Creates the player again, so that the last check fails for want of the house alone.
    PlacePlayer(HouseX, HouseY, HouseZ);
    Choose(2, WallPiece);
    TheHouseDesignerState().houseSerial = 0;
    // The cached bounds are emptied along with the serial, so the old house's cells cannot answer
    // for it.
    TheHouseDesignerState().boundsCache = {};
    EXPECT_FALSE(HouseDesigner::CanPlaceAt(HouseX, HouseY));
}

// Both cells are on the front steps' row. From level 1 a step may go at HouseX but not on the west
// column, the same answers as in the table.
TEST_F(HousePlacement, ThePlacementPreviewAsksTheToolsRule) {
    Designing(Level1);
    Choose(4, StairNorth);
    EXPECT_TRUE(CallHook(&HouseDesignerRequests::canPlaceAt, HouseX, MaxY)) << "through the world's hook";
    EXPECT_FALSE(CallHook(&HouseDesignerRequests::canPlaceAt, MinX, MaxY));
}

} // namespace
