/*
 * Checks whether a walker may step into a neighbouring cell and at what height he ends up. Cells
 * are built from land, slopes and statics, then CanStepTo is asked with the target cell, the
 * height of the feet and the direction. It moves nobody, so one setup can be probed repeatedly.
 * Further tests change what the walker is or does: a ghost, a rider on the sea, someone short of
 * stamina, a house designer.
 */
#include "tests/world/terrain_fixture.h"

#include "world/directions.h"
#include "world/dynamic_object.h"
#include "world/step_test.h"

namespace {

constexpr uint16_t Ceiling = 0x0100;
constexpr uint16_t GhostDoor = 1682;
constexpr uint16_t NoSurfaceLand = 2;

// One object of a cell: land (flat, or a slope over its corners) or a static.
struct Piece {
    enum Kind { Land, Slope, Static } kind;
    // Read for Land and Static; a Slope takes its height from the corners.
    int32_t z;
    uint16_t graphic;
    std::array<int32_t, 4> corners{};
};

// The default graphic 4 is the fixture's Plain land.
Piece Ground(int32_t z, uint16_t graphic = 4) {
    return {Piece::Land, z, graphic};
}
// Graphic comes first and height second, the reverse of Ground.
Piece Object(uint16_t graphic, int32_t z) {
    return {Piece::Static, z, graphic};
}
// Height 0 and graphic 3 are placeholders: Build passes on the corners alone, and PlaceSlope
// chooses the graphic and averages the height.
Piece Sloped(std::array<int32_t, 4> corners) {
    return {Piece::Slope, 0, 3, corners};
}

// The walker starts in the cell built from start with his feet at z, and steps in direction into
// the cell built from target. newZ counts only when the step is possible; refused rows carry 0
// there.
struct StepCase {
    const char* name;
    std::vector<Piece> start;
    std::vector<Piece> target;
    int32_t z;
    int32_t direction;
    bool possible;
    int32_t newZ;
};

class StepTest : public TerrainFixture, public ::testing::WithParamInterface<StepCase> {
  protected:
    void SetUp() override {
        // The base comes first: it sets up the world and describes the wall, floor and stair that
        // the table also uses.
        TerrainFixture::SetUp();
        Tile(Ceiling).flags = TileFlags::Impassable;
        Tile(Ceiling).height = 1;
        Tile(GhostDoor).flags = TileFlags::Impassable;
        Tile(GhostDoor).height = 20;
    }

    static void Build(int32_t x, int32_t y, const std::vector<Piece>& pieces) {
        for (const Piece& piece : pieces) {
            switch (piece.kind) {
            case Piece::Land:
                PlaceLand(x, y, piece.z, piece.graphic);
                break;
            case Piece::Slope:
                PlaceSlope(x, y, piece.corners);
                break;
            case Piece::Static:
                PlaceStatic(x, y, piece.z, piece.graphic);
                break;
            }
        }
    }
};

TEST_P(StepTest, TheStepTestFindsWhereTheWalkerStands) {
    const StepCase c = GetParam();
    constexpr int32_t X = 10;
    constexpr int32_t Y = 10;
    // The delta tables turn a direction into a neighbour: 2 leads from (10, 10) to (11, 10), and 4
    // to (10, 11).
    const int32_t toX = X + StepDeltaX[static_cast<size_t>(c.direction)];
    const int32_t toY = Y + StepDeltaY[static_cast<size_t>(c.direction)];
    Build(X, Y, c.start);
    Build(toX, toY, c.target);
    // No row expects -999, so a possible step that leaves newZ unwritten fails the comparison.
    int32_t newZ = -999;
    EXPECT_EQ(CanStepTo(toX, toY, c.z, c.direction, newZ), c.possible);
    if (c.possible) {
        EXPECT_EQ(newZ, c.newZ);
    }
}

// The rows come in pairs around each limit. From flat land a ledge of 2 is climbed and 3 is
// refused; an impassable ceiling at 15 blocks and at 16 leaves room. A stair of height 10 at the
// feet lifts the reach to 10 + 2 = 12, so a floor at 13 is too high, and with the feet at 5 the
// stair no longer helps. On a slope the edge faced counts: corners {0, 4, 4, 0} allow 4 + 2 = 6 in
// direction 2, but refuse 5 in direction 6, where the edge is 0.
INSTANTIATE_TEST_SUITE_P(
    Heights, StepTest,
    ::testing::Values(
        StepCase{"Level", {Ground(0)}, {Ground(0)}, 0, 2, true, 0},
        StepCase{"LedgeOfTwo", {Ground(0)}, {Ground(2)}, 0, 2, true, 2},
        StepCase{"LedgeOfThree", {Ground(0)}, {Ground(3)}, 0, 2, false, 0},
        StepCase{"DownTen", {Ground(0)}, {Ground(-10)}, 0, 4, true, -10},
        StepCase{"WallAhead", {Ground(0)}, {Ground(0), Object(0x0006, 0)}, 0, 2, false, 0},
        StepCase{"Headroom15", {Ground(0)}, {Ground(0), Object(Ceiling, 15)}, 0, 2, false, 0},
        StepCase{"Headroom16", {Ground(0)}, {Ground(0), Object(Ceiling, 16)}, 0, 2, true, 0},
        StepCase{"FloorOverLand", {Ground(0)}, {Ground(0), Object(0x0519, 2)}, 0, 0, true, 2},
        StepCase{"StayDownstairs", {Ground(0)}, {Ground(0), Object(0x0519, 20)}, 0, 2, true, 0},
        StepCase{"StayUpstairs",
                 {Ground(0), Object(0x0519, 18)},
                 {Ground(0), Object(0x0519, 20)},
                 18,
                 2,
                 true,
                 20},
        StepCase{"StairAtTheFeet",
                 {Ground(0), Object(0x0749, 0)},
                 {Ground(0), Object(0x0519, 12)},
                 0,
                 2,
                 true,
                 12},
        StepCase{
            "StairTooLow", {Ground(0), Object(0x0749, 0)}, {Ground(0), Object(0x0519, 13)}, 0, 2, false, 0},
        StepCase{"StairBelowTheFeet",
                 {Ground(0), Object(0x0749, 0)},
                 {Ground(0), Object(0x0519, 12)},
                 5,
                 2,
                 false,
                 0},
        StepCase{"Water", {Ground(0)}, {Ground(-5, 0xA8)}, 0, 2, false, 0},
        StepCase{"BridgeOverWater", {Ground(0)}, {Ground(-5, 0xA8), Object(0x0519, 0)}, 0, 2, true, 0},
        StepCase{"LandWithoutSurface", {Ground(0)}, {Ground(0, NoSurfaceLand)}, 0, 2, false, 0},
        StepCase{"UpTheSlopeEdge", {Sloped({0, 4, 4, 0})}, {Ground(6)}, 2, 2, true, 6},
        StepCase{"AboveTheSlopeEdge", {Sloped({0, 4, 4, 0})}, {Ground(7)}, 2, 2, false, 0},
        StepCase{"OffTheLowEdge", {Sloped({0, 4, 4, 0})}, {Ground(5)}, 2, 6, false, 0},
        StepCase{"DiagonalTakesTheCorner", {Sloped({0, 8, 4, 0})}, {Ground(10)}, 2, 1, true, 10}),
    [](const auto& info) { return std::string(info.param.name); });

using WalkModes = TerrainFixture;

TEST_F(WalkModes, AGhostPassesDoorsAndMovableItems) {
    // WalkModes is the plain fixture, so the door described in StepTest's SetUp has to be
    // described again here.
    Tile(GhostDoor).flags = TileFlags::Impassable;
    Tile(GhostDoor).height = 20;
    Tile(0x0500).flags = TileFlags::Impassable | 0x20000000u;
    Tile(0x0500).height = 20;
    PlayerMobile* player = MakePlayer(10, 10, 0, 2);
    PlaceFlatArea(10, 10, 13, 10);
    PlaceStatic(11, 10, 0, GhostDoor);
    PlaceStatic(12, 10, 0, 0x0500);
    DynamicObject* crate = NewDynamicObject(0x40000001, 0x0E3C, 0);
    Tile(0x0E3C).flags = TileFlags::Impassable;
    Tile(0x0E3C).height = 10;
    crate->statusFlags = ObjectStatus::Movable;
    crate->PlaceAt(13, 10, 0);
    int32_t z = 0;
    // The player stays at x = 10 for all three questions. Each cell holds another kind of
    // obstacle: the door, the flagged static and the movable crate. All must block the living
    // first, or passing them as a ghost would prove nothing.
    for (const int32_t x : {11, 12, 13}) {
        EXPECT_FALSE(CanStepTo(x, 10, 0, 2, z)) << x;
    }
    player->dead = true;
    for (const int32_t x : {11, 12, 13}) {
        EXPECT_TRUE(CanStepTo(x, 10, 0, 2, z)) << x;
    }
    // Life is restored before the body changes, so the body alone can explain the pass.
    player->dead = false;
    player->graphic = 987;
    EXPECT_TRUE(CanStepTo(11, 10, 0, 2, z)) << "body 987 walks like a ghost";
}

TEST_F(WalkModes, OnTheSeaMountOnlyWaterCarriesTheWalker) {
    PlayerMobile* player = MakePlayer(10, 10, -5, 2);
    PlaceLand(10, 10, -5, Water);
    PlaceLand(11, 10, -5, Water);
    PlaceLand(10, 11, 0, Plain);
    // The mount turns the usual rule round: water, which refuses a walker on foot in the table
    // above, now carries him, and plain land refuses him.
    DynamicObject* mount = NewDynamicObject(0x40000002, 0x3EB3, 0);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(mount, player, Layer::Mount));
    int32_t z = 0;
    EXPECT_TRUE(CanStepTo(11, 10, -5, 2, z));
    EXPECT_EQ(z, -5);
    EXPECT_FALSE(CanStepTo(10, 11, -5, 4, z)) << "dry land";
}

struct MobileCase {
    const char* name;
    int32_t facet;
    int32_t stamina;
    // Chooses body 402 for the other mobile instead of 400.
    bool otherIsGhost;
    bool blocked;
};

class OtherMobiles : public TerrainFixture, public ::testing::WithParamInterface<MobileCase> {};

TEST_P(OtherMobiles, AMobileBlocksOnlyAWalkerShortOfStaminaOnTheFirstFacet) {
    const MobileCase c = GetParam();
    SetFacet(c.facet);
    PlayerMobile* player = MakePlayer(10, 10, 0, 2);
    player->stamina = c.stamina;
    // Stamina is judged against this maximum: 5 of 10 is short, 10 of 10 is full.
    player->maxStamina = 10;
    PlaceFlatArea(10, 10, 11, 10);
    auto* other = new Mobile(0x200, c.otherIsGhost ? 402 : 400, 0);
    other->PlaceAt(11, 10, 0);
    int32_t z = 0;
    EXPECT_EQ(CanStepTo(11, 10, 0, 2, z), !c.blocked);
    int32_t backZ = 0;
    // The target is the player's own cell, entered from (11, 10) in direction 6. A tired walker
    // would be refused here if he counted himself among the mobiles in the way.
    EXPECT_TRUE(CanStepTo(10, 10, 0, 6, backZ)) << "the walker never blocks itself";
}

// Tired is the one blocked row; each other row changes a single condition of it: full stamina, a
// ghost body, or facet 2.
INSTANTIATE_TEST_SUITE_P(Table, OtherMobiles,
                         ::testing::Values(MobileCase{"Tired", 0, 5, false, true},
                                           MobileCase{"Rested", 0, 10, false, false},
                                           MobileCase{"Ghost", 0, 5, true, false},
                                           MobileCase{"OtherFacet", 2, 5, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkModes, WhileDesigningAHouseEveryStepKeepsItsHeight) {
    TheHouseDesignerRequests().isDesignerActive = [] { return true; };
    int32_t z = 0;
    // The test places no land at (50, 50), and z starts at 0, so the 7 read back must have been
    // written from the height passed in.
    EXPECT_TRUE(CanStepTo(50, 50, 7, 3, z)) << "even into a cell without land";
    EXPECT_EQ(z, 7);
}

} // namespace
