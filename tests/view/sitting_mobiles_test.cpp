/*
 * Checks how a mobile on a chair is recognised, turned, drawn and hit by the pointer. The check
 * for sitting records the chair in a shared state, from which the facing is adjusted. Drawing
 * composes the standing figure with its clothes into an off-screen composite, and each view pixel
 * then picks its source through a remapping that lowers the body and bends the legs. The first
 * fixture tests these steps one by one with hand-made runs and palettes; the second writes
 * animation and art files and compares rendered views with the composite, the hit test and object
 * picking.
 */
#include "gfx/painter_hooks.h"
#include "testkit/animation_writer.h"
#include "testkit/data_file_set.h"
#include "testkit/index_writer.h"
#include "testkit/install_fixture.h"
#include "testkit/rle_art_writer.h"
#include "tests/view/view_fixture.h"
#include "view/animation_records.h"
#include "view/object_picking.h"
#include "view/sitting_mobiles.h"
#include "world/help_page_mark.h"

#include <algorithm>
#include <memory>
#include <tuple>

namespace {

constexpr uint16_t EastChair = 2894; // mask 2
constexpr uint16_t PoseChair = 3315; // mask 26: only with the extra pose
constexpr uint16_t TallChair = 4634; // mask 1, front half-width 3

class Sitting : public ViewFixture {
  protected:
    void SetUp() override {
        ViewFixture::SetUp();
        // Bodies 402 and 300 are listed as human too, so when a test sees them refused a seat, it
        // is the body number that decides and not the listed type.
        MobTypes::Apply("400 HUMAN 0\n402 HUMAN 0\n300 HUMAN 0\n");
    }
    // The index goes into the shared state because the direction adjustment takes only a facing
    // and reads the chair from there. An unknown graphic records -1.
    static void RecordChair(int32_t graphic) { TheSittingState().chair = FindChairEntry(graphic); }
    // Position, height and the detached mark are set before the mobile enters the grid. The serial
    // is derived from the body, so different bodies get different serials.
    static Mobile* PlaceMobile(uint16_t body, int32_t z) {
        auto* mobile = new Mobile(0x300 + body, body, 0);
        mobile->x = CentreX;
        mobile->y = CentreY;
        mobile->z = static_cast<int16_t>(z);
        mobile->detached = 0;
        mobile->AddToGrid();
        return mobile;
    }
    static void PlaceChair(uint16_t graphic, int32_t z) {
        NewStaticObject(graphic)->PlaceAt(CentreX, CentreY, z);
    }

    // Packs a run of palette indexes behind a 32-bit header: the length in the low 12 bits, then y
    // and x as signed 10-bit numbers relative to the reference point. For x = -2, y = -1 and three
    // indexes, the header is 0xFFBFF003, stored as 03 F0 BF FF. The length must stay below 4096,
    // or it would spill into y.
    static void AppendRun(std::vector<uint8_t>& runs, int32_t x, int32_t y, std::vector<uint8_t> indexes) {
        const uint32_t header = static_cast<uint32_t>(indexes.size()) |
                                (static_cast<uint32_t>(y) & 0x3FF) << 12 |
                                (static_cast<uint32_t>(x) & 0x3FF) << 22;
        for (int shift = 0; shift < 32; shift += 8) {
            runs.push_back(static_cast<uint8_t>(header >> shift));
        }
        runs.insert(runs.end(), indexes.begin(), indexes.end());
    }
};

TEST_F(Sitting, TheTableHoldsEveryChairOnce) {
    EXPECT_EQ(ChairTable().size(), 73u);
    // The lookup answers a position in the table, so 0 is a valid chair and -1 means none. A
    // caller has to test for -1 before the cast to an unsigned index.
    EXPECT_EQ(FindChairEntry(2862), 0);
    EXPECT_EQ(ChairTable()[static_cast<size_t>(FindChairEntry(2864))].sideOffset, -8);
    EXPECT_EQ(ChairTable()[static_cast<size_t>(FindChairEntry(2922))].mask, 5);
    EXPECT_EQ(ChairTable()[static_cast<size_t>(FindChairEntry(6009))].mask, 31);
    EXPECT_EQ(ChairTable()[static_cast<size_t>(FindChairEntry(TallChair))].frontHalfWidth, 3);
    EXPECT_EQ(FindChairEntry(2923), -1);
    EXPECT_EQ(FindChairEntry(0), -1);
}

TEST_F(Sitting, TheFacingTurnsToTheNearestAllowedDirection) {
    struct Case {
        int32_t chair;
        int32_t facing;
        int32_t sits;
    };
    // On chair 1113, facing 2 is equally far from 0 and 4 and goes to 4, while 7 turns one step
    // across the wrap to 0. Chair 2863 gives 2 for each facing tried.
    const Case cases[] = {
        {2863, 1, 2}, {2863, 2, 2}, {2863, 5, 2}, {2864, 1, 6}, {2864, 6, 6}, {2864, 3, 6},
        {1113, 2, 4}, {1113, 7, 0}, {1114, 0, 2}, {4604, 3, 4}, {4604, 1, 2}, {2865, 4, 0},
    };
    for (const Case& c : cases) {
        // The chair has to be recorded before the call, or the adjustment would use the one from
        // the previous case.
        RecordChair(c.chair);
        EXPECT_EQ(AdjustSittingDirection(c.facing), c.sits) << c.chair << " facing " << c.facing;
    }
}

TEST_F(Sitting, OnlyAStillHumanOnFootSitsOnAChairAtItsHeight) {
    struct Case {
        const char* who;
        uint16_t body;
        uint16_t chair;
        int32_t chairZ;
        bool mounted;
        bool walking;
        bool sits;
    };
    // Each refused case differs from the first one in a single respect, so a failure points to the
    // condition at fault. The mobile stands at height 0: a chair at 1 is still accepted, one at 2
    // is not.
    const Case cases[] = {
        {"a human", 400, EastChair, 0, false, false, true},
        {"a chair a unit higher", 400, EastChair, 1, false, false, true},
        {"a chair two units higher", 400, EastChair, 2, false, false, false},
        {"a rider", 400, EastChair, 0, true, false, false},
        {"a walker", 400, EastChair, 0, false, true, false},
        {"a ghost", 402, EastChair, 0, false, false, false},
        {"a small body", 300, EastChair, 0, false, false, false},
        {"a chair for the extra pose", 400, PoseChair, 0, false, false, false},
        {"no chair", 400, 0x0600, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Starts over for each case, so that a chair left in the cell by the previous case cannot
        // seat this mobile. The body types are applied again afterwards.
        Fresh(Width, Height);
        MobTypes::Apply("400 HUMAN 0\n402 HUMAN 0\n300 HUMAN 0\n");
        PlaceChair(c.chair, c.chairZ);
        Mobile* mobile = PlaceMobile(c.body, 0);
        if (c.mounted) {
            mobile->layers[Layer::Mount] = new DynamicObject(0x40000100, 0x3EA2, 0);
        }
        mobile->stepCount = c.walking ? 1 : 0;
        // Cleared first, so a chair found in the state afterwards was put there by this very call.
        TheSittingState().chair = -1;
        EXPECT_EQ(IsSittingOnChair(*mobile), c.sits);
        if (c.sits) {
            EXPECT_EQ(TheSittingState().chair, FindChairEntry(c.chair));
        }
        mobile->layers[Layer::Mount] = nullptr;
    }
}

TEST_F(Sitting, TheRemappingLowersTheFigureAndBendsTheLegs) {
    // The function answers which composite pixel a view pixel shows, so a figure that sits lower
    // reads from a higher row: row 60 reads 60 - 26 = 34.
    const auto index = [](int32_t row, int32_t column) { return row * CompositeWidth + column; };
    // Facing 0 or 6: 26 rows lower and 3 pixels to the side.
    EXPECT_EQ(SittingRemapIndex(0, 60, 20), index(34, 17));
    EXPECT_EQ(SittingRemapIndex(6, 60, 20), index(34, 23));
    // Row 10 would read from row -16, above the composite. The answer is then 0, which is also the
    // index of the top left pixel, so that corner has to be empty for nothing to show.
    EXPECT_EQ(SittingRemapIndex(0, 10, 20), 0);
    // Columns are clamped, not rejected: 1 - 3 becomes 0, and 62 + 3 becomes 63 below.
    EXPECT_EQ(SittingRemapIndex(0, 60, 1), index(34, 0));
    EXPECT_EQ(SittingRemapIndex(6, 60, 62), index(34, 63));
    // Facing 2 or 4: the body 12 rows lower, the legs 8 lower and 8 to the side, a bend between.
    EXPECT_EQ(SittingRemapIndex(2, 40, 30), index(28, 30));
    EXPECT_EQ(SittingRemapIndex(4, 40, 30), index(28, 30));
    // The legs move 8 columns to opposite sides for facings 2 and 4: 30 becomes 22 for one and 38
    // for the other.
    EXPECT_EQ(SittingRemapIndex(2, 100, 30), index(92, 22));
    EXPECT_EQ(SittingRemapIndex(4, 100, 30), index(92, 38));
    // Between body and legs the shift changes by degrees: row 60 reads 11 rows up and 2 columns
    // aside, row 67 reads 10 up and 5 aside.
    EXPECT_EQ(SittingRemapIndex(2, 60, 30), index(49, 28));
    EXPECT_EQ(SittingRemapIndex(4, 67, 30), index(57, 35));
    EXPECT_EQ(SittingRemapIndex(2, 5, 30), 0);
}

// The reference point lies at row 80, column 32, so a run at (-2, -1) starts at row 79, column 30.
// The other runs try the borders: one is cut at the right edge after columns 62 and 63, and the
// rest lie wholly outside to the left, above or below.
TEST_F(Sitting, TheStandingFrameIsComposedAroundItsReferencePoint) {
    std::array<uint16_t, 256> palette{};
    palette[1] = 0x7C00;
    palette[2] = 0x03E0;
    std::vector<uint8_t> runs;
    AppendRun(runs, -2, -1, {1, 2, 0});
    AppendRun(runs, 30, 5, {1, 1, 1, 1});
    AppendRun(runs, -40, 6, {2, 2});
    AppendRun(runs, 0, -81, {1});
    AppendRun(runs, 0, 48, {2});
    AppendRun(runs, 0, 40, {1});
    // The list of runs carries no count, so a closing word, low byte first like the headers, tells
    // the reader where to stop.
    for (int shift = 0; shift < 32; shift += 8) {
        runs.push_back(static_cast<uint8_t>(AnimationRunsEnd >> shift));
    }
    AnimationFrame frame;
    frame.runs = runs;
    std::vector<uint16_t> composite(CompositeWidth * CompositeHeight, 0);
    DrawFrameIntoComposite(composite, frame, palette, false, 0);
    const auto at = [&composite](int32_t row, int32_t column) {
        return composite[static_cast<size_t>(row * CompositeWidth + column)];
    };
    EXPECT_EQ(at(79, 30), 0x7C00);
    EXPECT_EQ(at(79, 31), 0x03E0);
    // Palette index 0 is transparent and leaves the composite as it was.
    EXPECT_EQ(at(79, 32), 0);
    EXPECT_EQ(at(85, 62), 0x7C00);
    EXPECT_EQ(at(85, 63), 0x7C00);
    // One pixel from the first run and two from the cut one. The runs at y 40 and 48, in rows 120
    // and 128, add nothing, so row 120 is already below the composite.
    EXPECT_EQ(std::count(composite.begin(), composite.end(), uint16_t{0x7C00}), 3);
    EXPECT_EQ(std::count(composite.begin(), composite.end(), uint16_t{0x03E0}), 1);
    // The mirrored drawing must start from an empty composite: row 79, column 31 still holds green
    // from the first drawing and is expected empty below.
    std::fill(composite.begin(), composite.end(), uint16_t{0});
    DrawFrameIntoComposite(composite, frame, palette, true, 0);
    // Mirroring sends offset x to column 31 - x, so -2 lands on 33 and -1 on 32. The run at 30 now
    // fills columns 1 and 0 and is cut at the left edge.
    EXPECT_EQ(at(79, 33), 0x7C00);
    EXPECT_EQ(at(79, 32), 0x03E0);
    EXPECT_EQ(at(79, 31), 0);
    EXPECT_EQ(at(85, 0), 0x7C00);
    EXPECT_EQ(at(85, 1), 0x7C00);
    EXPECT_EQ(at(86, 63), 0);
}

TEST_F(Sitting, TheHueWordColoursTheCompositeWithoutDarkening) {
    // Ramp entry e, shade k: e * 32 + k + 1.
    ThePainterHooks().hueRamp = [](int32_t entry) -> const uint16_t* {
        // The ramps are static because the hook hands out a pointer that is used after it returns.
        // The mask keeps the entry within the eight ramps built here.
        static const std::array<std::array<uint16_t, 32>, 8> ramps = [] {
            std::array<std::array<uint16_t, 32>, 8> built{};
            for (size_t e = 0; e < built.size(); ++e) {
                for (size_t k = 0; k < 32; ++k) {
                    built[e][k] = static_cast<uint16_t>(e * 32 + k + 1);
                }
            }
            return built;
        }();
        return ramps[static_cast<size_t>(entry) & 7].data();
    };
    std::array<uint16_t, 256> palette{};
    palette[1] = 0x7FFF;
    palette[2] = 0x7C00;
    std::vector<uint8_t> runs;
    AppendRun(runs, 0, -1, {1, 2});
    for (int shift = 0; shift < 32; shift += 8) {
        runs.push_back(static_cast<uint8_t>(AnimationRunsEnd >> shift));
    }
    AnimationFrame frame;
    frame.runs = runs;
    struct Case {
        const char* what;
        uint32_t hueWord;
        uint16_t grey;
        uint16_t red;
    };
    // A hue word counts from 1, so word 3 takes ramp entry 2. Both colours have 31 in red, which
    // selects shade 31: 2 * 32 + 31 + 1 = 96. With the top bit set, only colours with equal
    // channels are hued, so pure red stays. Word 0x4003 is 16387, above 3000, and falls back to
    // entry 0, giving 32.
    const Case cases[] = {
        {"no hue", 0, 0x7FFF, 0x7C00},
        {"every colour hued", 3, 2 * 32 + 32, 2 * 32 + 32},
        {"only greys hued", 0x8003, 2 * 32 + 32, 0x7C00},
        {"a word above 3000 takes the first hue and does not darken", 0x4003, 32, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint16_t> composite(CompositeWidth * CompositeHeight, 0);
        DrawFrameIntoComposite(composite, frame, palette, false, c.hueWord);
        // The run at (0, -1) starts one row above the reference point, with grey there and red in
        // the next column.
        const size_t at =
            static_cast<size_t>((CompositeReferenceY - 1) * CompositeWidth + CompositeReferenceX);
        EXPECT_EQ(composite[at], c.grey);
        EXPECT_EQ(composite[at + 1], c.red);
    }
}

TEST_F(Sitting, TheAnimationIndexIsTheStandingPoseOfTheBody) {
    // Each body from 400 up owns 175 entries, so 401 begins at 35175. Facings 0 and 6 share one
    // pose at offset 128, and 2 and 4 share another at offset 21. Body 100 has no such pose and
    // gives -1.
    EXPECT_EQ(SittingAnimIndex(400, 0), 35000 + 125 + 3);
    EXPECT_EQ(SittingAnimIndex(400, 6), 35000 + 125 + 3);
    EXPECT_EQ(SittingAnimIndex(400, 2), 35000 + 20 + 1);
    EXPECT_EQ(SittingAnimIndex(401, 4), 35175 + 20 + 1);
    EXPECT_EQ(SittingAnimIndex(100, 2), -1);
}

} // namespace

namespace {

// A body whose standing frame for facing 2 is a striped 8 x 60 figure.
class SittingDrawn : public ViewFixtureOn<InstallFixture> {
  protected:
    static constexpr uint16_t ChairColour = 0x0010;
    static constexpr int32_t ShirtAnimation = 401, RobeAnimation = 402;
    static constexpr uint16_t ShirtColour = 0x001F, RobeColour = 0x03FF;
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        std::array<uint16_t, 256> palette{};
        palette[1] = 0x7C00;
        palette[2] = 0x03E0;
        std::vector<uint8_t> figure(8 * 60);
        for (size_t i = 0; i < figure.size(); ++i) {
            // i / 8 is the row, so even rows are red and odd rows green. A shift by a single row
            // would therefore change the colour found.
            figure[i] = static_cast<uint8_t>(1 + (i / 8) % 2);
        }
        testkit::IndexWriter animations;
        // These are the two facings that the tests below end up drawing.
        for (const int32_t facing : {0, 2}) {
            animations.Add(
                SittingAnimIndex(400, facing),
                testkit::WriteAnimationRecord(palette, {testkit::EncodeAnimationFrame(8, 60, figure, 4, 0)}));
            // Worn things: a shirt over the whole figure and a robe of one pixel, each in its own colour.
            for (const auto& [animation, colour, width, height] :
                 {std::tuple{ShirtAnimation, ShirtColour, 8, 60},
                  std::tuple{RobeAnimation, RobeColour, 1, 1}}) {
                // Each garment has a palette of its own with one colour, so finding that colour in
                // the composite tells which garment was drawn.
                std::array<uint16_t, 256> worn{};
                worn[1] = colour;
                const std::vector<uint8_t> pixels(static_cast<size_t>(width * height), 1);
                animations.Add(SittingAnimIndex(animation, facing),
                               testkit::WriteAnimationRecord(
                                   worn, {testkit::EncodeAnimationFrame(width, height, pixels, 4, 0)}));
            }
        }
        animations.Write(Install() / "anim.idx", Install() / "anim.mul");
        // The tall chair: a plain 20 x 20 block.
        testkit::IndexWriter art;
        art.Add(0x4000 + TallChair,
                testkit::EncodeRleArt(20, 20, std::vector<uint16_t>(20 * 20, ChairColour)));
        art.Write(Install() / "artidx.mul", Install() / "art.mul");
        // The files have to be complete before they are opened.
        OpenTableAsWritten();
        MobTypes::Apply("400 HUMAN 0\n");
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    }

    // A view tall enough for the whole composite, and a body-400 mobile on a chair at its centre.
    static constexpr int32_t ViewWidth = 160;
    static constexpr int32_t ViewHeight = 200;
    // Starts over with the larger view, then restores the body types and the player before placing
    // a chair and a sitter in the same cell. The direction is the one the mobile faces before the
    // chair turns it.
    static Mobile* Seat(uint16_t chairGraphic, uint8_t direction) {
        Fresh(ViewWidth, ViewHeight);
        MobTypes::Apply("400 HUMAN 0\n");
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        NewStaticObject(chairGraphic)->PlaceAt(CentreX, CentreY, 0);
        auto* sitter = new Mobile(0x400, 400, 0);
        sitter->x = CentreX;
        sitter->y = CentreY;
        sitter->direction = direction;
        sitter->detached = 0;
        sitter->AddToGrid();
        return sitter;
    }
};

TEST_F(SittingDrawn, TheViewShowsTheCompositeThroughTheRemappingAndTheHitTestFindsIt) {
    Mobile* sitter = Seat(EastChair, 1);
    ASSERT_TRUE(IsSittingOnChair(*sitter));
    FullRender();
    const Point topLeft = ViewTopLeft();
    // Each view pixel under the composite shows the composite pixel the remapping picks, and the hit
    // test answers that pixel.
    int32_t shown = 0;
    for (int32_t y = 0; y < ViewHeight; ++y) {
        for (int32_t x = 0; x < ViewWidth; ++x) {
            // The hit test takes world coordinates, hence the added corner. It comes before the
            // state is read, as the placement and composite compared below must be those of this
            // sitter.
            const uint16_t hit = SittingHitTest(*sitter, x + topLeft.x, y + topLeft.y);
            const SittingState& state = TheSittingState();
            // The mobile faces 1, and this chair turns it to 2.
            EXPECT_EQ(state.direction, 2);
            const int32_t column = x - state.placementX;
            const int32_t row = y - state.placementY;
            uint16_t expected = 0;
            if (column >= 0 && column < CompositeWidth && row >= 0 && row < CompositeHeight) {
                // Outside the composite the expected value stays 0, so the hit test must answer
                // nothing there.
                expected = state.composite[static_cast<size_t>(SittingRemapIndex(2, row, column))];
            }
            ASSERT_EQ(hit, expected) << x << "," << y;
            // Where the figure is transparent, the chair or the background may show, so the view
            // is compared only on hits. The 60 rows of the figure shrink to 56 when bent, about 56
            // * 8 = 448 pixels.
            if (hit != 0) {
                ASSERT_EQ(ViewPixel(x, y), hit) << x << "," << y;
                ++shown;
            }
        }
    }
    // The body's upper 24 rows, the 16 rows of the bend and 16 rows of legs, each 8 pixels wide.
    EXPECT_GT(shown, 400);
    // The top of the figure lands 12 rows lower than it would stand.
    const SittingState& state = TheSittingState();
    // The 60-row figure ends just above row 80, so its top is row 20. Four columns left of the
    // reference is column 28, and the first row is red.
    EXPECT_EQ(state.composite[static_cast<size_t>((CompositeReferenceY - 60) * CompositeWidth + 28)], 0x7C00);
    EXPECT_EQ(ViewPixel(state.placementX + 28, state.placementY + CompositeReferenceY - 60 + 12), 0x7C00);
    // One row higher reads composite row 19, above the figure, and must be empty.
    EXPECT_EQ(SittingHitTest(*sitter, state.placementX + 28 + topLeft.x,
                             state.placementY + CompositeReferenceY - 60 + 11 + topLeft.y),
              0);
}

TEST_F(SittingDrawn, ASitterIsPickedOnThePixelsItShowsSitting) {
    Mobile* sitter = Seat(EastChair, 1);
    ASSERT_TRUE(IsSittingOnChair(*sitter));
    FullRender();
    const Point topLeft = ViewTopLeft();
    int32_t picked = 0;
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 160; ++x) {
            const bool shown = SittingHitTest(*sitter, x + topLeft.x, y + topLeft.y) != 0;
            // Picking takes view coordinates while the hit test takes world coordinates, so only
            // one of them gets the corner added. The comparison works both ways: the sitter is
            // found on its visible pixels and not on the bare ones around it.
            ASSERT_EQ(PickObjectAtViewPoint(x, y, true) == sitter, shown) << x << "," << y;
            picked += shown ? 1 : 0;
        }
    }
    EXPECT_GT(picked, 400);
}

TEST_F(SittingDrawn, FacingFrontTheChairsFrontIsDrawnAgainOverTheSitter) {
    Fresh(ViewWidth, ViewHeight);
    MobTypes::Apply("400 HUMAN 0\n");
    TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
    // The chair is kept at hand here, since its bounds are needed to find the redrawn part.
    StaticObject* chair = NewStaticObject(TallChair);
    chair->PlaceAt(CentreX, CentreY, 0);
    auto* sitter = new Mobile(0x400, 400, 0);
    sitter->x = CentreX;
    sitter->y = CentreY;
    sitter->direction = 0;
    sitter->detached = 0;
    sitter->AddToGrid();
    ASSERT_TRUE(IsSittingOnChair(*sitter));
    FullRender();
    const Point topLeft = ViewTopLeft();
    // The figure's columns run from 1 left of the sitter's reference to 6 right of it; the chair's
    // front is redrawn up to 3 pixels right of the chair's middle, here 1 left of the reference.
    const int32_t reference = (CentreX - CentreY + TheWorldModel().terrain.mapWidth) * 22 + 1 - topLeft.x;
    // Halfway down the 20-row chair, a row where the sitter and the chair overlap.
    const int32_t row = chair->bounds.top - topLeft.y + 10;
    const int32_t middle = chair->bounds.left + 10 - topLeft.x;
    ASSERT_EQ(middle, reference - 1);
    // Unturned, the figure spans 4 left to 3 right of the reference, and facing 0 moves it 3
    // right. Of these eight columns the first three must show the chair's front and the other five
    // the sitter, which is neither the chair's colour nor empty.
    for (int32_t x = reference - 1; x <= reference + 6; ++x) {
        if (x < middle + 3) {
            EXPECT_EQ(ViewPixel(x, row), ChairColour) << x - reference;
        } else {
            EXPECT_NE(ViewPixel(x, row), ChairColour) << x - reference;
            EXPECT_NE(ViewPixel(x, row), 0) << x - reference;
        }
    }
}

TEST_F(SittingDrawn, ClothesHiddenUnderARobeAreNotDrawnSitting) {
    constexpr uint16_t ShirtGraphic = 0x1517, RobeGraphic = 0x1F03;
    Mobile* sitter = Seat(EastChair, 1);
    StaticTileData[ShirtGraphic].animationId = ShirtAnimation;
    StaticTileData[RobeGraphic].animationId = RobeAnimation;
    ASSERT_TRUE(IsSittingOnChair(*sitter));
    // Looks into the composite of the last render and not into the view, where the chair or other
    // things could hide a colour.
    const auto shows = [](uint16_t colour) {
        const std::vector<uint16_t>& composite = TheSittingState().composite;
        return std::find(composite.begin(), composite.end(), colour) != composite.end();
    };
    DynamicObject shirt(0x40000200, ShirtGraphic, 0);
    DynamicObject robe(0x40000201, RobeGraphic, 0);
    sitter->layers[13] = &shirt;
    FullRender();
    EXPECT_TRUE(shows(ShirtColour)) << "a shirt alone is worn in sight";
    // The robe is a single pixel and could not paint over the shirt, so a missing shirt colour
    // means the shirt was left out of the drawing.
    sitter->layers[22] = &robe;
    FullRender();
    EXPECT_TRUE(shows(RobeColour));
    EXPECT_FALSE(shows(ShirtColour)) << "the robe hides the shirt";
    // Both garments are local variables while the sitter stays in the world, so its pointers must
    // be cleared before they go out of scope.
    sitter->layers[13] = sitter->layers[22] = nullptr;
}

TEST_F(SittingDrawn, ASitterWhoSentTheHelpPageIsDrawnInItsHue) {
    // Each hue entry's ramp is its own run of colours.
    ThePainterHooks().hueRamp = [](int32_t entry) -> const uint16_t* {
        // Shade values start at 1, so a hued pixel cannot become 0 and be taken for a transparent
        // one.
        static const std::array<std::array<uint16_t, 32>, 8> ramps = [] {
            std::array<std::array<uint16_t, 32>, 8> built{};
            for (size_t e = 0; e < built.size(); ++e) {
                for (size_t k = 0; k < 32; ++k) {
                    built[e][k] = static_cast<uint16_t>(e * 32 + k + 1);
                }
            }
            return built;
        }();
        return ramps[static_cast<size_t>(entry) & 7].data();
    };
    Mobile* sitter = Seat(EastChair, 1);
    ASSERT_TRUE(IsSittingOnChair(*sitter));
    const std::vector<uint16_t> plain = FullRender();
    // Renders the sitter once with the hue set by hand, to have a picture to compare with.
    sitter->hue = HelpPageHue;
    const std::vector<uint16_t> inPageHue = FullRender();
    sitter->hue = 0;
    // Without this difference, the comparisons below would pass even if the mark had no effect.
    ASSERT_NE(inPageHue, plain);
    // The hue is back at 0, so only the matching serial can bring the coloured picture back.
    SetPagedPlayerSerial(sitter->Serial());
    EXPECT_EQ(FullRender(), inPageHue);
    // The mark is kept outside the sitter and would outlast this test. Clearing it must also bring
    // back the plain picture.
    SetPagedPlayerSerial(NoPagedPlayer);
    EXPECT_EQ(FullRender(), plain);
}

} // namespace
