/*
 * Draws a small world into map and statics files and fills in the tile records its graphics need.
 * Land, bridge and trees are decided by pure functions of a cell's coordinates, so heights and
 * graphics agree without shared state and come out the same on each run. Land is laid first, then
 * bridge and trees, then the buildings, then the light sources, and last the writer puts out the
 * files. The shape tables feed both the height and the placement rules, so an edit there shifts
 * both.
 */
#include "testkit/demo_facet.h"

#include "resources/tile_data.h"
#include "testkit/demo_lights.h"
#include "testkit/facet_writer.h"
#include "testkit/tiledata_writer.h"

#include <cmath>
#include <numbers>

namespace testkit {

namespace {

using namespace DemoGraphics;

constexpr uint32_t LandImpassable = 0x40;
constexpr uint32_t LandWet = 0x80;

struct Hill {
    int32_t x, y;
    double radius, height;
};
// Position, radius and height at the centre. Where hills overlap their heights add up, and the sum
// has to fit a signed byte.
constexpr Hill Hills[] = {{1048, 1052, 16, 15}, {1124, 1056, 22, 24}};

struct Pond {
    int32_t x, y, radius;
};
constexpr Pond ThePond{1060, 1088, 6};
constexpr int8_t PondZ = -5;

// A building: walls round [x0, x1] x [y0, y1] with a door gap, a floor inside at floorZ.
struct Building {
    // Both ends belong to the building: the walls stand on x0, x1, y0 and y1 themselves.
    int32_t x0, y0, x1, y1;
    // The door's column in the wall at y0; the row is implied.
    int32_t doorX;
    int8_t floorZ;
};
constexpr Building Buildings[] = {
    {1094, 1092, 1100, 1098, 1097, 0},
    {1070, 1092, 1076, 1097, 1073, 4},
    {1094, 1072, 1099, 1080, 1096, 0},
};

bool OnRoad(int32_t x, int32_t y) {
    return y == DemoFacet::StartY || y == DemoFacet::StartY + 1 || x == DemoFacet::StartX ||
           x == DemoFacet::StartX + 1;
}

bool InPond(int32_t x, int32_t y) {
    // Squared distances keep the test in whole numbers. The rim counts as pond: (1066, 1088) gives
    // 36 <= 36, while (1067, 1088) gives 49.
    const int32_t dx = x - ThePond.x;
    const int32_t dy = y - ThePond.y;
    return dx * dx + dy * dy <= ThePond.radius * ThePond.radius;
}

// Takes in a margin of one cell round the walls, so that the ground beside a building is level and
// no tree grows against it. The first building, with x from 1094 to 1100, thus claims 1093 to
// 1101.
bool InBuilding(int32_t x, int32_t y) {
    for (const Building& building : Buildings) {
        if (x >= building.x0 - 1 && x <= building.x1 + 1 && y >= building.y0 - 1 && y <= building.y1 + 1) {
            return true;
        }
    }
    return false;
}

// Smooth bumps, gentle enough to walk over everywhere.
int8_t HillHeight(int32_t x, int32_t y) {
    double height = 0;
    for (const Hill& hill : Hills) {
        const double distance = std::hypot(x - hill.x, y - hill.y);
        if (distance < hill.radius) {
            // A raised cosine: full height at the centre, nothing at the rim and level at both, so
            // no step shows at the edge. Half way out, 11 cells from the second hill's centre, it
            // gives 24 * (1 + 0) / 2 = 12.
            height += hill.height * (1 + std::cos(std::numbers::pi * distance / hill.radius)) / 2;
        }
    }
    return static_cast<int8_t>(std::lround(height));
}

// Water has no texture: its cells are drawn flat at the water's height, each reaching to the corners of
// its neighbours east, south and south-east. Those shore cells lie at that height too, so that the land
// around slopes down to meet the water instead of leaving gaps beside it.
bool OnShore(int32_t x, int32_t y) {
    // Looks west, north and north-west, the reverse of the directions in which a water cell
    // reaches. (1067, 1088) is shore because its western neighbour is water.
    return !InPond(x, y) && (InPond(x - 1, y) || InPond(x, y - 1) || InPond(x - 1, y - 1));
}

// The order of the tests matters: water and shore win over the road, so the land dips to -5
// beneath the bridge. Roads and building plots are flattened to 0 even where a hill would raise
// them.
int8_t LandZ(int32_t x, int32_t y) {
    if (InPond(x, y) || OnShore(x, y)) {
        return PondZ;
    }
    return OnRoad(x, y) || InBuilding(x, y) ? 0 : HillHeight(x, y);
}

void DrawLand(FacetWriter& facet) {
    for (int32_t y = DemoFacet::AreaY; y < DemoFacet::AreaY + DemoFacet::AreaSize; ++y) {
        for (int32_t x = DemoFacet::AreaX; x < DemoFacet::AreaX + DemoFacet::AreaSize; ++x) {
            // Water wins over dirt here as it does in LandZ; the crossing itself is laid by
            // DrawStatics.
            const uint16_t land = InPond(x, y) ? WaterLand : OnRoad(x, y) ? DirtLand : GrassLand;
            facet.SetLand(x, y, land, LandZ(x, y));
        }
    }
}

void DrawBuilding(FacetWriter& facet, const Building& building) {
    for (int32_t y = building.y0; y <= building.y1; ++y) {
        for (int32_t x = building.x0; x <= building.x1; ++x) {
            const bool border = x == building.x0 || x == building.x1 || y == building.y0 || y == building.y1;
            const bool door = y == building.y0 && x == building.doorX;
            // The door is a border cell too, so it has to be tested first; otherwise a wall would
            // close the gap.
            if (door) {
                facet.AddStatic(x, y, building.floorZ > 0 ? Stairs : Floor, 0);
            } else if (border) {
                facet.AddStatic(x, y, Wall, 0);
            } else {
                facet.AddStatic(x, y, Floor, building.floorZ);
            }
        }
    }
    facet.AddStatic(building.x0 + 1, building.y0 + 1, Torch, building.floorZ);
    facet.AddStatic(building.x0 + 2, building.y1 - 1, Chair, building.floorZ);
    // The roof spans the walls and the door cell as well, 20 above the floor: z 20 for a floor at
    // 0, z 24 for the one at 4.
    for (int32_t y = building.y0; y <= building.y1; ++y) {
        for (int32_t x = building.x0; x <= building.x1; ++x) {
            facet.AddStatic(x, y, Roof, static_cast<int8_t>(building.floorZ + 20));
        }
    }
}

void DrawStatics(FacetWriter& facet) {
    for (int32_t y = DemoFacet::AreaY; y < DemoFacet::AreaY + DemoFacet::AreaSize; ++y) {
        for (int32_t x = DemoFacet::AreaX; x < DemoFacet::AreaX + DemoFacet::AreaSize; ++x) {
            // The bridge reaches over the shores, which lie as low as the water, to the road's level.
            if ((InPond(x, y) || OnShore(x, y)) && OnRoad(x, y)) {
                facet.AddStatic(x, y, Planks, 0);
            } else if ((x * 7 + y * 13) % 97 == 0 && !OnRoad(x, y) && !InPond(x, y) && !InBuilding(x, y)) {
                // The remainder test scatters trees without a random source. In row 1024 it holds
                // at x = 1036: 7252 + 13312 = 20564 = 212 * 97.
                facet.AddStatic(x, y, Tree, LandZ(x, y));
            }
        }
    }
    for (const Building& building : Buildings) {
        DrawBuilding(facet, building);
    }
    AddDemoLightSources(facet);
}

} // namespace

void AddDemoTiles(TileDataWriter& tiles) {
    tiles.Land(VoidLand).flags = LandImpassable;
    TileDataWriter::SetName(tiles.Land(VoidLand).name, "void");
    tiles.Land(GrassLand).textureId = GrassTexture;
    tiles.Land(DirtLand).textureId = DirtTexture;
    TileDataWriter::SetName(tiles.Land(GrassLand).name, "grass");
    TileDataWriter::SetName(tiles.Land(DirtLand).name, "dirt");
    // Impassable keeps walkers off the pond, so that the planks, flagged Surface, are the way
    // across.
    tiles.Land(WaterLand).flags = LandImpassable | LandWet;
    TileDataWriter::SetName(tiles.Land(WaterLand).name, "water");

    StaticTileRecord& tree = tiles.Static(Tree);
    tree.flags = TileFlags::Impassable | TileFlags::Foliage | TileFlags::ArticleA;
    tree.height = 20;
    TileDataWriter::SetName(tree.name, "tree");
    StaticTileRecord& wall = tiles.Static(Wall);
    wall.flags = TileFlags::Impassable | TileFlags::Wall;
    wall.height = 20;
    TileDataWriter::SetName(wall.name, "stone wall");
    StaticTileRecord& torch = tiles.Static(Torch);
    torch.flags = TileFlags::LightSource | TileFlags::Animated | TileFlags::ArticleA;
    torch.lightId = 1;
    torch.layer = 1;
    torch.height = 5;
    TileDataWriter::SetName(torch.name, "torch");
    StaticTileRecord& floor = tiles.Static(Floor);
    floor.flags = TileFlags::Surface;
    TileDataWriter::SetName(floor.name, "cobblestones");
    StaticTileRecord& planks = tiles.Static(Planks);
    planks.flags = TileFlags::Surface;
    TileDataWriter::SetName(planks.name, "wooden planks");
    StaticTileRecord& roof = tiles.Static(Roof);
    roof.flags = TileFlags::Roof | TileFlags::Surface;
    roof.height = 2;
    TileDataWriter::SetName(roof.name, "roof");
    StaticTileRecord& chair = tiles.Static(Chair);
    chair.flags = TileFlags::ArticleA;
    chair.height = 5;
    TileDataWriter::SetName(chair.name, "chair");
    // Each climbing direction needs its own record, since the flags and height belong to the
    // graphic.
    for (const uint16_t climbing : {Stairs, StairsEast, StairsSouth, StairsWest}) {
        StaticTileRecord& stairs = tiles.Static(climbing);
        stairs.flags = TileFlags::Surface | TileFlags::Bridge;
        stairs.height = 5;
        TileDataWriter::SetName(stairs.name, "stairs");
    }
    StaticTileRecord& backpack = tiles.Static(Backpack);
    backpack.flags = TileFlags::Container | TileFlags::ArticleA;
    backpack.height = 4;
    TileDataWriter::SetName(backpack.name, "backpack");
    // The containers a vendor wears for its goods.
    StaticTileRecord& saleContainer = tiles.Static(11000);
    saleContainer.flags = TileFlags::Container;
    TileDataWriter::SetName(saleContainer.name, "sale container");
    StaticTileRecord& map = tiles.Static(0x14EB);
    map.flags = TileFlags::MapItem | TileFlags::ArticleA;
    TileDataWriter::SetName(map.name, "map");
    StaticTileRecord& board = tiles.Static(0x1E5E);
    board.flags = TileFlags::Container;
    TileDataWriter::SetName(board.name, "notice board");
}

void WriteDemoFacet(const std::filesystem::path& folder) {
    FacetWriter facet(DemoFacet::Facet);
    DrawLand(facet);
    DrawStatics(facet);
    facet.Write(folder);
}

} // namespace testkit
