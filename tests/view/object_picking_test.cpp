/*
 * Checks that the object found at a view point is the one the renderer drew there. The fixture
 * gives each picture its own colour, so a rendered pixel names its object, and
 * ExpectPicksMatchTheDrawing compares render and pick over the whole view. Other tests probe
 * single points, hidden objects, mobiles, the transparency circle and covered equipment. One
 * crowded scene is changed step by step to compare the usual picks with the plain walk over the
 * cells. View points are pixels from the view's top-left corner, so bounds are shifted by
 * ViewTopLeft before use.
 */
#include "settings/options.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_world_art.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/land_art_writer.h"
#include "testkit/rle_art_writer.h"
#include "tests/view/view_fixture.h"
#include "view/object_picking.h"
#include "view/transparency_circle.h"
#include "view/world_view_frame.h"
#include "world/dynamic_object.h"
#include "world/house_designer_requests.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <array>
#include <map>
#include <random>

namespace {

// Every picture has its own colour, so that the drawn pixel names the object drawn on top.
constexpr uint16_t WallGraphic = 0x300;
constexpr uint16_t TreeGraphic = 0x301;
constexpr uint16_t CoinGraphic = 0x302;
constexpr uint16_t CrateGraphic = 0x303;
constexpr uint16_t LandGraphic = 3;
constexpr uint16_t LandColour = 0x1003;

// The offset keeps picture colours apart from LandColour and from 0, the value of an undrawn
// pixel: the wall becomes 0x2300, the tree 0x2301.
uint16_t ColourOf(uint16_t graphic) {
    return static_cast<uint16_t>(0x2000 + graphic);
}

// A picture of the size with its own colour where the mask answers true, transparent elsewhere.
std::vector<uint8_t> Picture(uint16_t graphic, int32_t width, int32_t height,
                             const std::function<bool(int32_t, int32_t)>& opaque) {
    std::vector<uint16_t> pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            pixels.push_back(opaque(x, y) ? ColourOf(graphic) : uint16_t{0});
        }
    }
    return testkit::EncodeRleArt(width, height, pixels);
}

// The masks give three of the pictures different kinds of holes, so a pick that looked at bounding
// boxes alone would fail: bands of rows in the tree, a cut corner in the coin, every third column
// in the crate.
class Picking : public ViewFixtureOn<InstallFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter art;
        art.Add(0x4000 + WallGraphic, Picture(WallGraphic, 30, 70, [](int32_t, int32_t) { return true; }));
        // A tree of rings: every other band of rows is see-through.
        art.Add(0x4000 + TreeGraphic,
                Picture(TreeGraphic, 40, 60, [](int32_t, int32_t y) { return y / 4 % 2 == 0; }));
        art.Add(0x4000 + CoinGraphic,
                Picture(CoinGraphic, 6, 6, [](int32_t x, int32_t y) { return x + y < 6; }));
        art.Add(0x4000 + CrateGraphic,
                Picture(CrateGraphic, 20, 20, [](int32_t x, int32_t) { return x % 3 != 0; }));
        art.Add(LandGraphic, testkit::EncodeLandArt([](int, int) { return LandColour; }));
        testkit::WriteDemoAnimations(Install());
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        OpenTableAsWritten();
        MobTypes::Apply("400 HUMAN 0\n");
        // Stacks: the crate's graphic counts its amount.
        StaticTileData[CrateGraphic].flags = 0x800;
        // Map statics are drawn, and so picked, only while there is a player.
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    }

    static StaticObject* Place(uint16_t graphic, int32_t x, int32_t y, int32_t z = 0) {
        StaticObject* object = NewStaticObject(graphic);
        object->PlaceAt(x, y, z);
        return object;
    }

    static DynamicObject* PlaceItem(uint32_t serial, uint16_t graphic, int32_t x, int32_t y,
                                    uint16_t amount) {
        auto* item = new DynamicObject(serial, graphic, 0);
        item->amount = amount;
        item->PlaceAt(x, y, 0);
        return item;
    }

    // The colour the object draws with: its picture's, or the land's.
    static uint16_t DrawnColourOf(const WorldObject* object) {
        if (object == nullptr) {
            return 0;
        }
        if (object->IsLand()) {
            return LandColour;
        }
        // The cast is meant for statics and items, so scenes checked this way must not hold a
        // mobile in the view.
        return ColourOf(static_cast<const StaticObject*>(object)->graphic);
    }

    // Every view pixel: the picked object is the one whose colour the render left there.
    void ExpectPicksMatchTheDrawing(bool excludeLand) {
        const std::vector<uint16_t> pixels = FullRender();
        int32_t checked = 0;
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                const uint16_t drawn = pixels[static_cast<size_t>(y * Width + x)];
                // Land is drawn on its diamond's border rows too, which the pick leaves to the
                // neighbouring tile: only the pictures are compared pixel for pixel.
                if (drawn == LandColour) {
                    continue;
                }
                const WorldObject* picked = PickObjectAtViewPoint(x, y, excludeLand);
                if (drawn == 0 && picked != nullptr && picked->IsLand()) {
                    continue;
                }
                ASSERT_EQ(DrawnColourOf(picked), drawn) << "at " << x << "," << y;
                ++checked;
            }
        }
        // Guards against a loop that skipped nearly everything: more than a tenth of the view must
        // really have been compared.
        EXPECT_GT(checked, Width * Height / 10);
    }
};

TEST_F(Picking, TheObjectDrawnOnTopIsTheOnePicked) {
    // Overlapping pictures in cells front and back, see-through rows, a stack drawn twice.
    Place(WallGraphic, CentreX - 1, CentreY - 1);
    Place(TreeGraphic, CentreX, CentreY);
    Place(CoinGraphic, CentreX + 1, CentreY);
    Place(WallGraphic, CentreX + 1, CentreY - 1, 5);
    PlaceItem(0x40000001, CrateGraphic, CentreX, CentreY + 1, 5);
    ExpectPicksMatchTheDrawing(true);
}

TEST_F(Picking, ThePictureAndTheLandShareTheView) {
    for (int16_t dx = -3; dx <= 3; ++dx) {
        for (int16_t dy = -3; dy <= 3; ++dy) {
            PlaceLand(LandGraphic, static_cast<int16_t>(CentreX + dx), static_cast<int16_t>(CentreY + dy));
        }
    }
    Place(TreeGraphic, CentreX, CentreY);
    Place(CoinGraphic, CentreX + 1, CentreY);
    ExpectPicksMatchTheDrawing(false);
}

TEST_F(Picking, PointsAgainstTheRules) {
    struct Case {
        const char* name;
        int32_t x, y;
        bool excludeLand;
        WorldObject* expected;
    };
    const Point topLeft = ViewTopLeft();
    LandTile* ground = PlaceLand(LandGraphic, CentreX, CentreY);
    const Rect land = ground->bounds.Translated(-topLeft.x, -topLeft.y);
    // The tile's picture is a diamond in a 44 by 44 box. Its middle is at 22,22; the corner points
    // 2,2 and 42,42 are each 20 + 20 = 40 steps from it, far outside the diamond, while 2,21 lies
    // 20 + 1 = 21 away and just inside.
    const Case landCases[] = {
        {"diamond middle", land.left + 22, land.top + 22, false, ground},
        {"just inside the diamond's left tip", land.left + 2, land.top + 21, false, ground},
        {"the box's top-left corner", land.left + 2, land.top + 2, false, nullptr},
        {"the box's bottom-right corner", land.left + 42, land.top + 42, false, nullptr},
        {"bare ground with land excluded", land.left + 22, land.top + 22, true, nullptr},
    };
    for (const Case& c : landCases) {
        EXPECT_EQ(PickObjectAtViewPoint(c.x, c.y, c.excludeLand), c.expected) << c.name;
    }
    // The cut at -1 lies below the tile, so the point that found it before must now find nothing.
    // The cut is set back at once, so that it has no say in the picks below.
    TheWorldViewFrame().terrainCut = {true, -1};
    EXPECT_EQ(PickObjectAtViewPoint(land.left + 22, land.top + 22, false), nullptr) << "land above the cut";
    TheWorldViewFrame().terrainCut = {};
    ground->RemoveFromGrid();

    StaticObject* tree = Place(TreeGraphic, CentreX, CentreY);
    DynamicObject* crate = PlaceItem(0x40000002, CrateGraphic, CentreX + 1, CentreY - 1, 3);
    const Rect treeRect = tree->bounds.Translated(-topLeft.x, -topLeft.y);
    const Rect crateRect = crate->bounds.Translated(-topLeft.x, -topLeft.y);
    // The tree is 60 rows high in bands of four: two rows from the bottom is row 58, and 58 / 4 =
    // 14 is even, so opaque; six from the bottom is row 54, and 13 is odd. The crate's second copy
    // is drawn 5 right and 5 down, so its last column is 5 + 19 = 24, which the first copy does
    // not reach. Column 3 is a gap in the first copy and lies before the second begins.
    const Case pictureCases[] = {
        {"opaque row of the tree", treeRect.left + 10, treeRect.bottom - 2, true, tree},
        {"see-through row of the tree over nothing", treeRect.left + 10, treeRect.bottom - 6, true, nullptr},
        {"stack's first copy", crateRect.left + 1, crateRect.top + 1, true, crate},
        {"stack's second copy only", crateRect.left + 5 + 19, crateRect.top + 5 + 19, true, crate},
        {"stack's transparent column in both copies", crateRect.left + 3, crateRect.top + 1, true, nullptr},
    };
    for (const Case& c : pictureCases) {
        EXPECT_EQ(PickObjectAtViewPoint(c.x, c.y, c.excludeLand), c.expected) << c.name;
    }
}

TEST_F(Picking, HiddenObjectsAreNeverPicked) {
    // Static so that the lambda can read it without a capture.
    static StaticObject* tree = nullptr;
    tree = Place(TreeGraphic, CentreX, CentreY);
    Place(WallGraphic, CentreX - 1, CentreY - 1);
    Place(CoinGraphic, CentreX + 1, CentreY);
    TheObjectViewRequests().isHidden = [](const WorldObject* object) { return object == tree; };
    ExpectPicksMatchTheDrawing(true);
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            ASSERT_NE(PickObjectAtViewPoint(x, y, true), tree);
        }
    }
}

TEST_F(Picking, AMobileIsPickedOnItsOwnPixelsOverTheStaticBehindIt) {
    StaticObject* wall = Place(WallGraphic, CentreX - 1, CentreY - 1);
    auto* mobile = new Mobile(0x1234, testkit::DemoAnimations::MaleBody, 0);
    mobile->x = CentreX;
    mobile->y = CentreY;
    mobile->direction = 2;
    mobile->AddToGrid();
    // The two renders differ only in the mobile, so a pixel that changed is one that it or its
    // shadow touched. It goes back into the grid before the picks start.
    const std::vector<uint16_t> withMobile = FullRender();
    mobile->RemoveFromGrid();
    const std::vector<uint16_t> without = FullRender();
    mobile->AddToGrid();
    int32_t mobilePoints = 0;
    int32_t wallPoints = 0;
    for (int32_t y = 0; y < Height; ++y) {
        for (int32_t x = 0; x < Width; ++x) {
            const size_t at = static_cast<size_t>(y * Width + x);
            const WorldObject* picked = PickObjectAtViewPoint(x, y, true);
            if (picked == mobile) {
                ++mobilePoints;
                EXPECT_NE(withMobile[at], without[at]) << "the mobile shows at " << x << "," << y;
            } else if (picked == wall) {
                ++wallPoints;
                // The wall shows there, under the mobile's shadow or not.
                const uint16_t wall = ColourOf(WallGraphic);
                // Halving shifts all three 5-bit channels at once, and the mask drops the bit each
                // one pushes into its neighbour: the wall's 0x2300 becomes 0x1180 in shadow. The
                // shadow darkens the wall but must not be picked as the mobile.
                EXPECT_TRUE(withMobile[at] == wall || withMobile[at] == ((wall >> 1) & 0x3DEF))
                    << "at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(mobilePoints, 20);
    EXPECT_GT(wallPoints, 20);
}

TEST_F(Picking, WhatTheCircleFadesIsLookedThrough) {
    StaticTileData[WallGraphic].height = 20;
    StaticObject* wall = Place(WallGraphic, CentreX, CentreY);
    const Point topLeft = ViewTopLeft();
    // The circle is centred on the wall's middle and the same point is picked, so distance from
    // the centre plays no part and just the three settings of each case decide.
    const int32_t x = (wall->bounds.left + wall->bounds.right) / 2 - topLeft.x;
    const int32_t y = (wall->bounds.top + wall->bounds.bottom) / 2 - topLeft.y;
    TransparencyCircle::SetRadius(8);
    TransparencyCircle::SetCentre(x, y);
    struct Case {
        const char* name;
        bool circleOn;
        bool designer;
        int32_t height;
        bool picked;
    };
    for (const Case& c :
         std::vector<Case>{{"the circle is off", false, false, 20, true},
                           {"a tall wall in the circle", true, false, 20, false},
                           {"the house designer looks at what it builds", true, true, 20, true},
                           {"a low wall is not faded", true, false, 5, true}}) {
        SCOPED_TRACE(c.name);
        SetBoolOption(u"UseCircleTrans", c.circleOn);
        // The plus turns the lambda into a plain function pointer, which the conditional needs to
        // find a common type with nullptr.
        TheHouseDesignerRequests().isDesignerActive = c.designer ? +[] { return true; } : nullptr;
        // The wall is already placed, so the pick has to go by the height in the tile table at the
        // time it is asked.
        StaticTileData[WallGraphic].height = static_cast<uint8_t>(c.height);
        EXPECT_EQ(PickObjectAtViewPoint(x, y, true), c.picked ? wall : nullptr);
        EXPECT_EQ(PickObjectAtViewPoint(x, y, false) == wall, c.picked);
    }
}

TEST_F(Picking, EquipmentThatOtherLayersHideIsNeitherDrawnNorPicked) {
    constexpr uint16_t ShirtItem = 0x310;
    constexpr uint16_t CloakItem = 0x311;
    StaticTileData[ShirtItem].animationId = testkit::DemoAnimations::Shirt;
    auto* mobile = new Mobile(0x1234, testkit::DemoAnimations::MaleBody, 0);
    mobile->x = CentreX;
    mobile->y = CentreY;
    mobile->direction = 2;
    // Dresses the mobile outside the grid, puts it back and returns both the picks for every view
    // point and the whole render, so comparing two results covers picking and drawing at once. The
    // first call removes a mobile that was not in the grid yet.
    const auto dressAndLook = [mobile](DynamicObject* shirt, DynamicObject* cloak) {
        mobile->RemoveFromGrid();
        mobile->layers[13] = shirt;
        mobile->layers[22] = cloak;
        mobile->AddToGrid();
        std::vector<bool> picked;
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                picked.push_back(PickObjectAtViewPoint(x, y, true) == mobile);
            }
        }
        return std::make_pair(picked, FullRender());
    };
    auto* shirt = new DynamicObject(0x40000010, ShirtItem, 0);
    // The cloak has no picture of its own: all it does here is hide the shirt.
    auto* cloak = new DynamicObject(0x40000011, CloakItem, 0);
    const auto bare = dressAndLook(nullptr, nullptr);
    // Needed for the next line to prove anything: a shirt that never showed would look hidden with
    // or without the cloak.
    ASSERT_NE(dressAndLook(shirt, nullptr), bare) << "the shirt shows beyond the body";
    EXPECT_EQ(dressAndLook(shirt, cloak), bare);
    mobile->layers = {};
}

// The picks keep a filed copy of the visible objects between changes of the grid: over a crowded
// scene, and after each kind of change, they answer as the walk over every cell list does, at
// points inside the view and far around it.
TEST_F(Picking, TheKeptIndexAnswersAsTheWalkOverTheCellsDoes) {
    // A fixed seed gives the same scene and points on each run of one build, so a failure can be
    // repeated.
    std::mt19937 random(5);
    const auto within = [&random](int32_t from, int32_t to) {
        return std::uniform_int_distribution<int32_t>(from, to)(random);
    };
    const auto expectSameAnswers = [&](const char* after) {
        SCOPED_TRACE(after);
        int32_t objects = 0;
        int32_t land = 0;
        // Every third point leaves land out, 2000 of the 6000, while the land tile lookup is
        // compared at all of them. The range reaches 300 pixels beyond the view, and 400 above it,
        // since picks out there must agree too.
        for (int32_t p = 0; p < 6000; ++p) {
            const int32_t x = within(-300, Width + 300);
            const int32_t y = within(-400, Height + 300);
            const bool excludeLand = p % 3 == 0;
            const WorldObject* picked = PickObjectAtViewPoint(x, y, excludeLand);
            ASSERT_EQ(picked, PickObjectByCellWalk(x, y, excludeLand)) << "at " << x << "," << y;
            const WorldObject* tile = PickLandTileAt(x, y);
            ASSERT_EQ(tile, PickLandTileByCellWalk(x, y)) << "land at " << x << "," << y;
            objects += picked != nullptr && !picked->IsLand() ? 1 : 0;
            land += tile != nullptr ? 1 : 0;
        }
        EXPECT_GT(objects, 300);
        EXPECT_GT(land, 300);
    };
    // These are 25 by 25 tiles at uneven heights from -4 to 4, since the remainder keeps the sign
    // of the product: -144 % 5 is -4.
    for (int16_t dx = -12; dx <= 12; ++dx) {
        for (int16_t dy = -12; dy <= 12; ++dy) {
            PlaceLand(LandGraphic, static_cast<int16_t>(CentreX + dx), static_cast<int16_t>(CentreY + dy),
                      static_cast<int16_t>((dx * dy) % 5));
        }
    }
    constexpr std::array<uint16_t, 5> Graphics{WallGraphic, TreeGraphic, CoinGraphic, CrateGraphic,
                                               0x3FF /* no picture: its diamond */};
    std::vector<StaticObject*> statics;
    for (int32_t i = 0; i < 160; ++i) {
        statics.push_back(Place(Graphics[static_cast<size_t>(i) % Graphics.size()], CentreX + within(-10, 10),
                                CentreY + within(-10, 10), within(-5, 25)));
    }
    std::vector<DynamicObject*> items;
    for (uint32_t i = 0; i < 30; ++i) {
        items.push_back(PlaceItem(0x40000100 + i, i % 2 == 0 ? CrateGraphic : CoinGraphic,
                                  CentreX + within(-8, 8), CentreY + within(-8, 8),
                                  static_cast<uint16_t>(within(1, 4))));
    }
    auto* mobile = new Mobile(0x1234, testkit::DemoAnimations::MaleBody, 0);
    mobile->x = CentreX;
    mobile->y = CentreY + 1;
    mobile->direction = 2;
    mobile->AddToGrid();
    expectSameAnswers("the scene is placed");

    // Of the 160 statics, numbers 0, 4, 8 and so on leave and 1, 5, 9 and so on move, forty each;
    // the others stay, so the kept copy must drop, refile and keep entries in the same step.
    for (size_t i = 0; i < statics.size(); i += 4) {
        statics[i]->RemoveFromGrid();
    }
    for (size_t i = 1; i < statics.size(); i += 4) {
        statics[i]->PlaceAt(CentreX + within(-10, 10), CentreY + within(-10, 10), within(-5, 25));
    }
    // The deleted item stays in the vector as a dead pointer, so nothing below may touch items[0].
    delete items[0];
    items[1]->PlaceAt(CentreX - 2, CentreY - 3, 10);
    mobile->x = CentreX + 2;
    mobile->direction = 4;
    mobile->AddToGrid();
    for (int32_t i = 0; i < 20; ++i) {
        Place(Graphics[static_cast<size_t>(i) % Graphics.size()], CentreX + within(-10, 10),
              CentreY + within(-10, 10), within(0, 30));
    }
    expectSameAnswers("objects left, moved, were deleted and came");

    PurgeGridCell(CentreX, CentreY);
    PurgeGridCell(CentreX + 1, CentreY - 1);
    expectSameAnswers("two cells were purged");

    // The order is terrain centre, grid, view: the grid follows the new centre, and the picks are
    // asked for once the view is there as well.
    TerrainCentre() = {CentreX + 3, CentreY - 2, 0};
    FollowPlayerWithGrid();
    CentreViewOn(CentreX + 3, CentreY - 2);
    expectSameAnswers("the grid followed the player");
}

TEST_F(Picking, TheNearestLandTileAndTheTopOfACell) {
    LandTile* middle = PlaceLand(LandGraphic, CentreX, CentreY);
    LandTile* right = PlaceLand(LandGraphic, CentreX + 1, CentreY);
    const Point topLeft = ViewTopLeft();
    const Rect m = middle->bounds.Translated(-topLeft.x, -topLeft.y);
    const Rect r = right->bounds.Translated(-topLeft.x, -topLeft.y);
    EXPECT_EQ(PickLandTileAt(m.left + 22, m.top + 22), middle);
    EXPECT_EQ(PickLandTileAt(r.left + 22, r.top + 22), right);
    // This lookup goes by the tile's box and not its diamond: the same point 2,2 gives nothing in
    // PickObjectAtViewPoint, yet finds the tile here. Outside the boxes it gives null.
    EXPECT_EQ(PickLandTileAt(m.left + 2, m.top + 2), middle) << "a corner of the box still counts";
    EXPECT_EQ(PickLandTileAt(m.left - 30, m.top - 30), nullptr);

    EXPECT_EQ(GetTopObjectInCell(CentreX + 5, CentreY + 5), nullptr);
    StaticObject* floor = Place(CrateGraphic, CentreX, CentreY, 0);
    EXPECT_EQ(GetTopObjectInCell(CentreX, CentreY), floor);
    // The flag on the wall makes it a roof, the one on the coin a surface. With the floor at 0,
    // the roof at 20 and the coin at 30, the highest object is not the answer: the roof is.
    StaticTileData[WallGraphic].flags = 0x10000000;
    StaticTileData[CoinGraphic].flags = 0x200;
    StaticObject* roof = Place(WallGraphic, CentreX, CentreY, 20);
    roof->MarkMultiComponent();
    Place(CoinGraphic, CentreX, CentreY, 30);
    EXPECT_EQ(GetTopObjectInCell(CentreX, CentreY), roof) << "a roof under a surface is the top";
}

} // namespace
