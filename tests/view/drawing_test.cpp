/*
 * Checks how statics and mobiles reach the screen: which painter and hue are chosen, how pictures
 * are clipped, stacked and faded, and which animation record a body shows. The fixture writes tiny
 * art with known pixels, so tests can predict a view pixel exactly, converting world bounds to
 * view positions by subtracting ViewTopLeft. Other tests compare a partial redraw with FullRender,
 * which serves as the reference. Tile data, options and the screen buffer are shared state that
 * tests change directly.
 */
#include "display/display_geometry.h"
#include "gfx/rle_image.h"
#include "settings/options.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_world_art.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/land_art_writer.h"
#include "testkit/rle_art_writer.h"
#include "tests/view/view_fixture.h"
#include "view/animation_frames.h"
#include "view/mobile_animation.h"
#include "view/mobile_looks.h"
#include "view/static_drawing.h"
#include "view/transparency_circle.h"
#include "world/container.h"
#include "world/death_records.h"

#include <memory>
#include <random>

namespace {

// The first two graphics get the same picture in SetUp and differ only in the stack flag; the
// third gets none, so that the fallback can be tested.
constexpr uint16_t PictureGraphic = 0x200;
constexpr uint16_t StackGraphic = 0x201;
constexpr uint16_t MissingGraphic = 0x202;
constexpr int32_t PictureWidth = 6;
constexpr int32_t PictureHeight = 4;

// Numbered pixels, some transparent, so that every pixel of the picture is told apart.
std::vector<uint16_t> PicturePixels() {
    std::vector<uint16_t> pixels;
    for (int32_t i = 0; i < PictureWidth * PictureHeight; ++i) {
        // Pixels 4, 9, 14 and 19 are 0, which means transparent. The others run from 0x100 to
        // 0x117, so a shifted row or column shows up as a wrong value.
        pixels.push_back(i % 5 == 4 ? uint16_t{0} : static_cast<uint16_t>(0x100 + i));
    }
    return pixels;
}

class Drawing : public ViewFixtureOn<InstallFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::IndexWriter art;
        // Statics are stored at 0x4000 plus their graphic, while land below uses its own number
        // directly.
        art.Add(0x4000 + PictureGraphic, testkit::EncodeRleArt(PictureWidth, PictureHeight, PicturePixels()));
        art.Add(0x4000 + StackGraphic, testkit::EncodeRleArt(PictureWidth, PictureHeight, PicturePixels()));
        // Land 0 (what a static without a picture shows) and the town's land 3 to 6, each a colour of
        // its own.
        for (const uint16_t land : {0, 3, 4, 5, 6}) {
            art.Add(land, testkit::EncodeLandArt(
                              [land](int, int) { return static_cast<uint16_t>(0x1000 + land); }));
        }
        testkit::WriteDemoAnimations(Install());
        // All the art is collected before the index and data are written, and both must be on disk
        // before the table is opened.
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        OpenTableAsWritten();
        // With this flag an amount above one makes the object a stack, which the stack test
        // depends on.
        StaticTileData[StackGraphic].flags = 0x800;
        // Map statics are drawn only while there is a player.
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    }

    static StaticObject* Place(uint16_t graphic, int32_t x, int32_t y, int32_t z) {
        StaticObject* object = NewStaticObject(graphic);
        // Placing gives the object its bounds in world pixels, which the tests read to find the
        // picture in the view.
        object->PlaceAt(x, y, z);
        return object;
    }

    // The picture's pixel at view pixel (x, y) when its top-left lies at (left, top); 0 outside.
    static uint16_t PicturePixelAt(int32_t x, int32_t y, int32_t left, int32_t top) {
        if (x < left || y < top || x >= left + PictureWidth || y >= top + PictureHeight) {
            return 0;
        }
        // Rows follow one another, so with the picture at (0, 0) the pixel (5, 3) is entry 3 * 6 +
        // 5 = 23, value 0x117.
        return PicturePixels()[static_cast<size_t>((y - top) * PictureWidth + x - left)];
    }
};

TEST_F(Drawing, TheModeBitsChooseThePainterAndTheHue) {
    struct Case {
        const char* name;
        uint32_t flags;
        uint16_t hue;
        bool grey, highlighted, outOfRange, blood;
        bool drawn;
        SpanRoutine painter;
        int32_t hueIndex;
    };
    // The hue index is the hue less one, after its flag bits are dropped: 0x83E9 becomes 0x3E9 and
    // then 0x3E8. Grey and out of range both give 994, and grey also overrides translucency. Blood
    // is darkened only when it has no hue of its own. A partial hue matters only when there is a
    // hue, and flag 0x10000 or a hue above 60000 stops drawing altogether.
    const std::vector<Case> cases{
        {"plain", 0, 0, false, false, false, false, true, Blit_Copy, 0},
        {"hued", 0, 5, false, false, false, false, true, Blit_HueAll, 4},
        {"highlighted", 0, 0, false, true, false, false, true, Blit_HueAll, 53},
        {"translucent", 0x8, 0, false, false, false, false, true, Blit_Translucent75, 0},
        {"hued translucent", 0x8, 5, false, false, false, false, true, Blit_HueTranslucent75, 4},
        {"foliage translucent", 0x20008, 0, false, false, false, false, true, Blit_Translucent25, 0},
        {"partial hue", 0x40000, 5, false, false, false, false, true, Blit_HueGrey, 4},
        {"partial hue translucent", 0x40008, 5, false, false, false, false, true, Blit_HueGreyTranslucent75,
         4},
        {"partial hue unhued", 0x40000, 0, false, false, false, false, true, Blit_Copy, 0},
        {"ghost ignores translucency", 0x8, 0, true, false, false, false, true, Blit_HueAll, 994},
        {"out of range", 0, 0, false, false, true, false, true, Blit_HueAll, 994},
        {"censored blood", 0, 0, false, false, false, true, true, Blit_Darken, 0},
        {"hued blood stays hued", 0, 7, false, false, false, true, true, Blit_HueAll, 6},
        {"flag bits kept by the hue", 0, 0x83E9, false, false, false, false, true, Blit_HueAll, 0x3E8},
        {"never drawn", 0x10000, 0, false, false, false, false, false, nullptr, 0},
        {"hue above 60000", 0, 60001, false, false, false, false, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        const StaticDrawChoice choice =
            ChooseStaticDrawing(c.flags, c.hue, c.grey, c.highlighted, c.outOfRange, c.blood);
        EXPECT_EQ(choice.drawn, c.drawn) << c.name;
        if (c.drawn) {
            EXPECT_EQ(StaticPainterForMode(choice.mode), c.painter) << c.name;
            // Bit 2 of the mode says that the painter uses a hue. Without it the hue index has no
            // effect, so it is not compared.
            const bool hues = (choice.mode & 2) != 0;
            if (hues) {
                EXPECT_EQ(choice.hueIndex, c.hueIndex) << c.name;
            }
        }
    }
}

TEST_F(Drawing, AStaticIsClippedAtEveryEdgeOfTheRectangle) {
    StaticObject* object = Place(PictureGraphic, CentreX, CentreY, 0);
    const Point topLeft = ViewTopLeft();
    const int32_t left = object->bounds.left - topLeft.x;
    const int32_t top = object->bounds.top - topLeft.y;
    ASSERT_EQ(object->bounds.Width(), PictureWidth);
    ASSERT_EQ(object->bounds.Height(), PictureHeight);
    // A step in x or y moves a static 22 pixels down; at height 0 its bottom edge lies 43 pixels
    // below that product.
    EXPECT_EQ(object->bounds.bottom, (CentreX + CentreY) * 22 + 43);
    RenderWorldView();
    // In turn these cut off the left columns, the right columns, the top row, the bottom rows and
    // finally all four sides at once.
    const std::vector<Rect> clips{{left + 2, top - 3, left + 10, top + 10},
                                  {left - 3, top - 3, left + 3, top + 10},
                                  {left - 3, top + 1, left + 10, top + 10},
                                  {left - 3, top - 3, left + 10, top + 2},
                                  {left + 1, top + 1, left + 4, top + 3}};
    for (const Rect& clip : clips) {
        // The filler occurs neither in the picture nor in an empty view. It must survive outside
        // the clip, while inside it transparent pixels and empty ground must turn to 0, which
        // shows that the redraw clears the rectangle before drawing.
        std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x1234});
        RedrawViewRect(clip);
        // The scan starts 4 pixels outside the picture, while the clips reach 3 beyond it on the
        // left and top, so pixels on both sides of those edges are tested.
        for (int32_t y = top - 4; y < top + PictureHeight + 4; ++y) {
            for (int32_t x = left - 4; x < left + PictureWidth + 4; ++x) {
                const uint16_t expected =
                    clip.Contains(x, y) ? PicturePixelAt(x, y, left, top) : uint16_t{0x1234};
                ASSERT_EQ(ViewPixel(x, y), expected) << x - left << "," << y - top;
            }
        }
    }
}

TEST_F(Drawing, WithTheCircleOnATallStaticFadesToWhatLiesBehindIt) {
    StaticTileData[PictureGraphic].height = 20;
    StaticObject* object = Place(PictureGraphic, CentreX, CentreY, 0);
    const Point topLeft = ViewTopLeft();
    const int32_t left = object->bounds.left - topLeft.x;
    const int32_t top = object->bounds.top - topLeft.y;
    // With radius 2 around picture pixel (2, 1), the centre is fully see-through, (3, 1) at
    // distance 1 is blended, and (4, 1) at distance 2 is already the plain picture.
    TransparencyCircle::SetRadius(2);
    TransparencyCircle::SetCentre(left + 2, top + 1);
    SetBoolOption(u"UseCircleTrans", true);
    FullRender();
    // The option and radius are shared, so both are put back at once. The second render then has
    // to show the picture whole again.
    SetBoolOption(u"UseCircleTrans", false);
    TransparencyCircle::SetRadius(64);
    // Nothing lies behind the picture: its middle shows that, its rim the picture itself.
    EXPECT_EQ(ViewPixel(left + 2, top + 1), 0);
    EXPECT_EQ(ViewPixel(left + 4, top + 1), PicturePixelAt(4, 1, 0, 0));
    EXPECT_EQ(ViewPixel(left + 3, top + 1), TransparencyCircle::Blend(PicturePixelAt(3, 1, 0, 0), 0, 1));
    EXPECT_EQ(ViewPixel(left + 5, top + 3), PicturePixelAt(5, 3, 0, 0));
    FullRender();
    EXPECT_EQ(ViewPixel(left + 2, top + 1), PicturePixelAt(2, 1, 0, 0));
}

TEST_F(Drawing, AStackIsFivePixelsLargerAndDrawnTwice) {
    StaticObject* stack = Place(StackGraphic, CentreX, CentreY, 0);
    stack->amount = 3;
    // The object was placed as a single item; adding it to the grid again refreshes its bounds for
    // the new amount.
    stack->AddToGrid();
    ASSERT_TRUE(stack->IsStack());
    EXPECT_EQ(stack->bounds.Width(), PictureWidth + 5);
    EXPECT_EQ(stack->bounds.Height(), PictureHeight + 5);
    const std::vector<uint16_t> pixels = FullRender();
    const Point topLeft = ViewTopLeft();
    const int32_t left = stack->bounds.left - topLeft.x;
    const int32_t top = stack->bounds.top - topLeft.y;
    EXPECT_EQ(ViewPixel(left, top), PicturePixelAt(0, 0, 0, 0));
    // The second copy lies 5 pixels right and down, so its last pixel is at (10, 8). The first
    // copy is only 6 by 4, so this pixel can come from nowhere else.
    EXPECT_EQ(ViewPixel(left + 5 + 5, top + 5 + 3), PicturePixelAt(5, 3, 0, 0)) << "the second copy";
}

TEST_F(Drawing, AStaticWithoutPictureShowsALandDiamond) {
    StaticObject* missing = Place(MissingGraphic, CentreX, CentreY, 0);
    EXPECT_EQ(missing->bounds.Width(), 44);
    EXPECT_EQ(missing->bounds.Height(), 44);
    FullRender();
    const Point topLeft = ViewTopLeft();
    // Land 0 stands in for the missing picture. Its diamond fills the middle of the 44 by 44
    // square but not the corners, so one pixel of each is tested.
    EXPECT_NE(ViewPixel(missing->bounds.left - topLeft.x + 22, missing->bounds.top - topLeft.y + 21), 0);
    EXPECT_EQ(ViewPixel(missing->bounds.left - topLeft.x + 1, missing->bounds.top - topLeft.y + 1), 0)
        << "outside the diamond";
}

// A town of land, statics and walkers, redrawn step by step after scrolls and changes, shows what
// a redraw from scratch shows.
TEST_F(Drawing, AnIncrementalRedrawEqualsAFullOne) {
    MobTypes::Apply("400 HUMAN 0\n9 MONSTER 0\n");
    for (int32_t dy = -8; dy <= 8; ++dy) {
        for (int32_t dx = -8; dx <= 8; ++dx) {
            // The mask keeps the number within 3 to 6, the lands that have art, for negative sums
            // too: -1 & 3 is 3, giving land 6.
            PlaceLand(static_cast<uint16_t>(3 + ((dx + dy) & 3)), static_cast<int16_t>(CentreX + dx),
                      static_cast<int16_t>(CentreY + dy), 0);
            // This holds exactly where dx + dy is a multiple of 4, as with dx 1 and dy 3, where 7
            // + 9 = 16. Odd columns are raised by 5, so that statics of different heights overlap.
            if ((dx * 7 + dy * 3) % 4 == 0) {
                Place(PictureGraphic, CentreX + dx, CentreY + dy, (dx & 1) * 5);
            }
        }
    }
    auto* walker = new Mobile(0x300, 400, 0);
    walker->x = CentreX + 1;
    walker->y = CentreY;
    walker->AddToGrid();
    auto* creature = new Mobile(0x301, testkit::DemoAnimations::MonsterBody, 0);
    creature->x = CentreX - 2;
    creature->y = CentreY + 1;
    creature->AddToGrid();
    FullRender();

    // A fixed seed repeats the same scrolls on each run with a given library. Another library's
    // distribution may turn the numbers into other steps, so the test must not depend on
    // particular ones.
    std::mt19937 random(11);
    std::uniform_int_distribution<int32_t> step(-7, 7);
    for (int32_t round = 0; round < 12; ++round) {
        const int32_t dx = step(random);
        const int32_t dy = step(random);
        WalkQueue& walk = TheWorldModel().walk;
        // The anchor moves the view over the world and the scroll shifts the existing picture by
        // the opposite amount. If the two differed, the kept pixels would no longer match the
        // newly drawn edges.
        walk.anchorX += dx;
        walk.anchorY += dy;
        ScrollWorldView(-dx, -dy);
        // The walker moves in rounds 1, 4, 7 and 10, and a rectangle is invalidated in rounds 2, 6
        // and 10, so round 10 combines both with a scroll.
        if (round % 3 == 1) {
            walker->x = static_cast<int16_t>(walker->x + 1);
            walker->AddToGrid();
        }
        if (round % 4 == 2) {
            InvalidateViewRect({10, 10, 40, 30});
        }
        RenderWorldView();
        // The copy is taken before FullRender replaces the view. Each round then starts from a
        // full picture, so an error shows in the round that caused it.
        const std::vector<uint16_t> incremental = ViewPixels();
        const std::vector<uint16_t> full = FullRender();
        const auto differs = std::mismatch(incremental.begin(), incremental.end(), full.begin());
        ASSERT_EQ(differs.first, incremental.end())
            << "round " << round << " first at " << (differs.first - incremental.begin()) % Width << ","
            << (differs.first - incremental.begin()) / Width;
    }
}

TEST_F(Drawing, ARectangleSplitAcrossTheWrapDrawsAsTheWholeOne) {
    for (int32_t dy = -4; dy <= 4; ++dy) {
        for (int32_t dx = -4; dx <= 4; ++dx) {
            PlaceLand(3, static_cast<int16_t>(CentreX + dx), static_cast<int16_t>(CentreY + dy), 0);
            Place(PictureGraphic, CentreX + dx, CentreY + dy, 0);
        }
    }
    const std::vector<uint16_t> whole = FullRender();
    // The screen buffer is a ring, and these starts put its seam inside the first row, in the
    // middle of a later row, and at the very last pixel.
    for (const int32_t start : {37, Width * 20 + 50, Width * Height - 1}) {
        // Clearing the buffer ensures that the match comes from the new drawing and not from
        // pixels of the first render.
        std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0});
        TheDisplayGeometry().ScreenRingStart = start;
        InvalidateViewRect({0, 0, Width, Height});
        // A rectangle covering the whole view has to cross the seam, so it must be stored as
        // several pieces.
        EXPECT_GT(TheWorldViewFrame().DirtyRectList.size(), 1u);
        RenderWorldView();
        EXPECT_EQ(ViewPixels(), whole) << "ring start " << start;
    }
}

TEST_F(Drawing, MobileAnimationsResolveByTypeStateAndEquipment) {
    MobTypes::Apply("400 HUMAN 0\n");
    // Both weapons are worn in the same layer below, so the animation id, not the layer, decides
    // between the two-handed and one-handed stance.
    StaticTileData[0x1000].animationId = 621;
    StaticTileData[0x1001].animationId = 600;
    auto* mobile = new Mobile(0x400, 400, 0);
    mobile->direction = 3;
    struct Case {
        const char* name;
        bool war, moving, running, mounted;
        uint16_t weapon;
        int32_t frameCounter;
        int32_t action, frame;
    };
    // Moving actions wrap the frame counter at the action's length, so 13 gives frame 4 of 9 and 7
    // gives frame 3 of 4. Standing shows frame 0 whatever the counter says.
    const std::vector<Case> cases{
        {"standing in peace", false, false, false, false, 0, 7, 4, 0},
        {"walking in war", true, true, false, false, 0, 13, 15, 13 % 9},
        {"two-handed in war", true, false, false, false, 0x1000, 0, 8, 0},
        {"one-handed in war", true, false, false, false, 0x1001, 0, 7, 0},
        {"walking armed", false, true, false, false, 0x1001, 3, 1, 3},
        {"running armed", false, true, true, false, 0x1001, 3, 3, 3},
        {"mounted standing", false, false, false, true, 0, 5, 25, 0},
        {"mounted walking", false, true, false, true, 0, 6, 23, 6 % 4},
        {"mounted running", false, true, true, true, 0, 7, 24, 7 % 4},
    };
    auto* weapon = new DynamicObject(0x401, 0x1000, 0);
    auto* mount = new DynamicObject(0x402, 0x3EA2, 0);
    for (const Case& c : cases) {
        mobile->warMode = c.war;
        // A step count other than 0 is what makes the mobile count as moving.
        mobile->stepCount = c.moving ? 1 : 0;
        weapon->graphic = c.weapon;
        mobile->layers[Layer::TwoHanded] = c.weapon != 0 ? weapon : nullptr;
        mobile->layers[Layer::Mount] = c.mounted ? mount : nullptr;
        int32_t group = 0;
        int32_t record = 0;
        int32_t frame = 0;
        // With -1 as the fourth argument the action is chosen from the mobile's state and written
        // back to group. Direction 3 is stored direction 0, so the record is just the action times
        // five past 35000: action 15 gives 35075.
        ResolveMobileAnimation(400, 3, c.frameCounter, -1, group, 0, c.running, record, frame, mobile);
        EXPECT_EQ(group, c.action) << c.name;
        EXPECT_EQ(record, 35000 + c.action * 5) << c.name;
        EXPECT_EQ(frame, c.frame) << c.name;
    }
    // The last case leaves the mount in its layer. The layers are emptied so that the mobile holds
    // no pointer to the items released below.
    mobile->layers = {};
    int32_t group = 40;
    int32_t record = 0;
    int32_t frame = 0;
    // Here the action is passed in through group instead of being chosen.
    ResolveMobileAnimation(400, 3, 0, 3, group, 0, false, record, frame, mobile);
    EXPECT_EQ(record, 35000) << "an action above 34 shows action 0";
    EXPECT_EQ(frame, 0);
    ResolveMobileAnimation(0, 3, 0, -1, group, 0, false, record, frame, mobile);
    EXPECT_EQ(record, 0);
    weapon->Release();
    mount->Release();
    mobile->Release();
}

TEST_F(Drawing, ABodyBeforeItsLayoutsFirstRecordDrawsNothing) {
    // Declared as human, body 100 would start at 35000 + 175 * (100 - 400) = -17500, so no record
    // exists. The mobile must get empty bounds and draw nothing rather than read outside the
    // index.
    MobTypes::Apply("100 HUMAN 0\n");
    auto* stray = new Mobile(0x600, 100, 0);
    stray->x = CentreX;
    stray->y = CentreY;
    stray->AddToGrid();
    EXPECT_EQ(stray->bounds.Width(), 0);
    EXPECT_EQ(stray->bounds.Height(), 0);
    const std::vector<uint16_t> pixels = FullRender();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint16_t p) { return p == 0; }));
    stray->Release();
}

// While a mobile dies its worn items already lie in its corpse; it is still drawn wearing them, and
// the corpse waits for the death to end.
TEST_F(Drawing, ADyingMobileWearsWhatItsCorpseKeeps) {
    MobTypes::Apply("400 HUMAN 0\n");
    StaticTileData[0x1100].animationId = testkit::DemoAnimations::Shirt;
    const uint32_t dying = 0x700 | DyingSerialBit;
    auto* mobile = new Mobile(dying, 400, 0);
    mobile->x = CentreX;
    mobile->y = CentreY;
    mobile->direction = 3;
    mobile->AddToGrid();
    const std::vector<uint16_t> bare = FullRender();
    // Makes sure the bare body is visible; otherwise the comparison below could pass without it.
    ASSERT_GT(std::count_if(bare.begin(), bare.end(), [](uint16_t pixel) { return pixel != 0; }), 0);
    auto* corpse = new Corpse(0x701, Corpse::Graphic);
    corpse->amount = 400;
    auto* robe = new DynamicObject(0x702, 0x1100, 0);
    Container::InsertChild(robe, corpse, 0, 0, 0);
    corpse->layerItems[4] = robe->Serial();
    // The record joins the corpse to the dying mobile's serial, including its dying bit, and that
    // is how the mobile finds the robe. The corpse is given no place on the map here, so the
    // change in the picture comes from the mobile.
    AddDeathRecord(corpse->Serial(), dying, 3, 1);
    mobile->AddToGrid();
    EXPECT_NE(FullRender(), bare) << "the corpse's robe is part of the picture";
    EXPECT_TRUE(IsDeathRecordPending(corpse->Serial(), 0));
    mobile->Release();
    corpse->Release();
}

TEST_F(Drawing, DirectionsCorpsesNotorietyAndLayerOrder) {
    // Five stored directions serve all eight: 3 to 7 map to 0 to 4, and the rest reuse those
    // pictures mirrored, so 2 shows stored direction 1.
    EXPECT_EQ(StoredDirectionOf(0).direction, 3);
    EXPECT_TRUE(StoredDirectionOf(2).mirrored);
    EXPECT_FALSE(StoredDirectionOf(3).mirrored);
    EXPECT_EQ(StoredDirectionOf(7).direction, 4);
    MobTypes::Apply("400 HUMAN 0\n200 ANIMAL 0\n10 MONSTER 0\n150 SEA_MONSTER 0\n");
    struct CorpseCase {
        int32_t body, direction, record, frame;
    };
    // Bit 0x80 of the direction picks the other of two death actions, 22 instead of 21 for humans
    // and 12 instead of 8 for animals, and the low bits give the facing. Body 200 with 0x84 faces
    // 4, stored as 1: 22000 + 60 + 1 = 22061.
    for (const CorpseCase& c : std::vector<CorpseCase>{{400, 0x83, 35000 + 22 * 5 + 0, 5},
                                                       {400, 0x03, 35000 + 21 * 5 + 0, 5},
                                                       {200, 0x84, 22000 + 12 * 5 + 1, 5},
                                                       {200, 0x04, 22000 + 8 * 5 + 1, 5},
                                                       {10, 0x02, 110 * 10 + 2 * 5 + 1, 3},
                                                       {150, 0x05, 40 + 110 * 150 + 2, 5}}) {
        int32_t record = 0;
        int32_t frame = 0;
        ResolveCorpseAnimation(c.body, c.direction, record, frame);
        EXPECT_EQ(record, c.record) << c.body << " " << c.direction;
        EXPECT_EQ(frame, c.frame) << c.body;
    }
    auto* mobile = new Mobile(0x500, 400, 0);
    // The position in the list is the notoriety. Values 0, 8 and 9 have no colour and give 0, as
    // does a null mobile.
    const std::vector<int32_t> hues{0, 89, 63, 946, 946, 144, 34, 53, 0, 0};
    for (int32_t notoriety = 0; notoriety < static_cast<int32_t>(hues.size()); ++notoriety) {
        mobile->notoriety = notoriety;
        EXPECT_EQ(GetNotorietyHue(mobile), hues[static_cast<size_t>(notoriety)]) << notoriety;
    }
    EXPECT_EQ(GetNotorietyHue(nullptr), 0);
    mobile->Release();

    // Each layer from 1 to 25 appears exactly once, first drawn first, so later layers cover
    // earlier ones. Facing 3, layer 20 comes almost first and ends up behind the rest; in the
    // other directions it is among the last three.
    const std::array<uint8_t, 25> facing3{25, 20, 5,  4,  3,  24, 13, 8,  9, 14, 15, 19, 7,
                                          23, 17, 22, 12, 10, 11, 16, 18, 6, 1,  2,  21};
    EXPECT_EQ(EquipmentDrawOrder(3, false), facing3);
    for (const int32_t direction : {0, 6, 7}) {
        const auto& row = EquipmentDrawOrder(direction, false);
        EXPECT_EQ((std::array<uint8_t, 3>{row[22], row[23], row[24]}), (std::array<uint8_t, 3>{2, 21, 20}));
    }
    for (const int32_t direction : {1, 2, 4, 5}) {
        const auto& row = EquipmentDrawOrder(direction, false);
        EXPECT_EQ((std::array<uint8_t, 3>{row[22], row[23], row[24]}), (std::array<uint8_t, 3>{21, 20, 2}));
    }
    EXPECT_EQ(EquipmentDrawOrder(0, true)[1], 13);
    // Passing true moves layer 13 forward from place 6 to place 2. Layers 5, 4, 3 and 24 each slip
    // back by one, which puts 24 at place 6.
    EXPECT_EQ(EquipmentDrawOrder(3, true)[2], 13);
    EXPECT_EQ(EquipmentDrawOrder(3, true)[6], 24);
}

} // namespace
