/*
 * Exercises the list of view rectangles waiting to be redrawn and the calls that feed or suspend
 * it. InvalidateViewRect clips a rectangle, keeps the parts the list does not cover yet and splits
 * them where the ring-shaped screen buffer wraps; ScrollWorldView moves the ring start and the
 * stored rectangles; RenderWorldView empties the list. A pending full redraw or a running death
 * fade stops further marking. The other tests check view sizes, pixel arithmetic and the fade from
 * its first pass to its last.
 */
#include "core/hook_tables.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "gfx/grey_ramp.h"
#include "net/connection_registry.h"
#include "tests/view/view_fixture.h"
#include "view/death_fade_halfway.h"
#include "view/game_screen_services.h"
#include "world/game_session.h"
#include "world/play_state.h"

#include <algorithm>
#include <random>

namespace {

using Frame = ViewFixture;

std::vector<Rect> Dirty() {
    return TheWorldViewFrame().DirtyRectList;
}

// Right and bottom are exclusive, so rectangles that share only an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every stored rectangle inside the view, none overlapping another, none across the ring's wrap.
void ExpectListInvariants() {
    const WorldViewFrameState& frame = TheWorldViewFrame();
    const int64_t width = ScreenBuffer().width;
    // View index at which the buffer continues from its first pixel. A ring start of 0 gives the
    // whole pixel count, so then no rectangle can cross it.
    const int64_t wrap = ScreenBuffer().PixelCount() - TheDisplayGeometry().ScreenRingStart;
    const std::vector<Rect>& list = frame.DirtyRectList;
    for (size_t i = 0; i < list.size(); ++i) {
        const Rect& r = list[i];
        ASSERT_FALSE(r.IsEmpty());
        ASSERT_GE(r.left, 0);
        ASSERT_GE(r.top, 0);
        ASSERT_LE(r.right, frame.viewWidth);
        ASSERT_LE(r.bottom, frame.viewHeight);
        // Indices grow row by row, so the rectangle's pixels all lie between its first and its
        // last. If those two are on the same side of the wrap, the whole rectangle is.
        const int64_t first = r.top * width + r.left;
        const int64_t last = (r.bottom - 1) * width + r.right - 1;
        ASSERT_EQ(first < wrap, last < wrap) << "rectangle " << i << " crosses the wrap";
        for (size_t j = i + 1; j < list.size(); ++j) {
            ASSERT_FALSE(Overlap(r, list[j])) << i << " and " << j;
        }
    }
}

TEST_F(Frame, ARectangleIsSplitWhereTheRingWraps) {
    struct Case {
        int32_t ringStart;
        Rect rect;
        std::vector<Rect> stored;
    };
    // The wrap point of a start S lies at view index W x H - S: row r = that div W, column c = mod W.
    const int32_t size = Width * Height;
    // In the four-piece case row 20 is shared: columns 10 to 19 come before the wrap and join the
    // upper left piece, which therefore ends at 21, while columns 20 to 29 come after it and begin
    // the lower right piece.
    const std::vector<Case> cases{
        {0, {10, 10, 30, 30}, {{10, 10, 30, 30}}},
        // Wrap at row 20, column 20: inside the rectangle's columns, so four pieces.
        {size - (20 * Width + 20),
         {10, 10, 30, 30},
         {{10, 10, 20, 21}, {20, 10, 30, 20}, {20, 20, 30, 30}, {10, 21, 20, 30}}},
        // Wrap column left of the rectangle: split at row r.
        {size - (20 * Width + 5), {10, 10, 30, 30}, {{10, 10, 30, 20}, {10, 20, 30, 30}}},
        // Wrap column right of it: split at row r + 1.
        {size - (20 * Width + 50), {10, 10, 30, 30}, {{10, 10, 30, 21}, {10, 21, 30, 30}}},
        // Wrap below the rectangle: nothing to split.
        {size - (40 * Width + 50), {10, 10, 30, 30}, {{10, 10, 30, 30}}},
    };
    for (const Case& c : cases) {
        // The list is emptied first because stored rectangles were split for the ring start in
        // force when they were marked and need not fit a new one.
        TheWorldViewFrame().DirtyRectList.clear();
        TheDisplayGeometry().ScreenRingStart = c.ringStart;
        InvalidateViewRect(c.rect);
        EXPECT_EQ(Dirty(), c.stored) << "ring start " << c.ringStart;
        ExpectListInvariants();
    }
}

TEST_F(Frame, OverlappingRectanglesAreStoredOnlyOutsideWhatIsThere) {
    struct Case {
        Rect first;
        Rect second;
        std::vector<Rect> stored;
    };
    // The stored rectangle is never shrunk; the second is cut into the parts around it. Of {15, 5,
    // 25, 15} a 5 x 5 corner is already covered, which leaves 5 x 5 on the right and 10 x 5 above.
    // A second rectangle that covers the first whole adds only a frame of four pieces.
    const std::vector<Case> cases{
        {{10, 10, 20, 20}, {10, 10, 20, 20}, {{10, 10, 20, 20}}},
        {{10, 10, 20, 20}, {12, 12, 18, 18}, {{10, 10, 20, 20}}},
        {{10, 10, 20, 20}, {15, 5, 25, 15}, {{10, 10, 20, 20}, {20, 10, 25, 15}, {15, 5, 25, 10}}},
        {{10, 10, 20, 20},
         {0, 0, 30, 30},
         {{10, 10, 20, 20}, {0, 10, 10, 20}, {20, 10, 30, 20}, {0, 0, 30, 10}, {0, 20, 30, 30}}},
        // Edges that only touch do not overlap.
        {{10, 10, 20, 20}, {20, 10, 30, 20}, {{10, 10, 20, 20}, {20, 10, 30, 20}}},
    };
    for (const Case& c : cases) {
        TheWorldViewFrame().DirtyRectList.clear();
        InvalidateViewRect(c.first);
        InvalidateViewRect(c.second);
        EXPECT_EQ(Dirty(), c.stored);
        ExpectListInvariants();
    }
}

TEST_F(Frame, RectanglesOutsideTheViewAreDroppedAndOthersClipped) {
    InvalidateViewRect({-50, -50, -1, -1});
    InvalidateViewRect({Width, 0, Width + 10, 10});
    InvalidateViewRect({0, 0, 0, 10});
    EXPECT_TRUE(Dirty().empty());
    InvalidateViewRect({-5, -5, 5, 5});
    EXPECT_EQ(Dirty(), (std::vector<Rect>{{0, 0, 5, 5}}));
}

TEST_F(Frame, AFullListBecomesAFullRedraw) {
    for (const bool large : {false, true}) {
        Fresh(Width * 4, Height * 4);
        TheWorldViewFrame().LargeDirtyCapacity = large;
        TheDisplayGeometry().ScreenRingStart = 123;
        std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{7});
        const int32_t capacity = large ? 1024 : 256;
        for (int32_t i = 0; i < capacity; ++i) {
            // Single pixels two apart neither overlap nor can be split, so each call fills exactly
            // one entry. Even 1024 of them reach only to pixel 62, 62, which leaves 300, 300
            // uncovered for the call that overflows the list.
            InvalidateViewRect({(i % 32) * 2, (i / 32) * 2, (i % 32) * 2 + 1, (i / 32) * 2 + 1});
        }
        ASSERT_EQ(Dirty().size(), static_cast<size_t>(capacity));
        ASSERT_FALSE(TheWorldViewFrame().FullRedrawPending);
        InvalidateViewRect({300, 300, 301, 301});
        EXPECT_TRUE(TheWorldViewFrame().FullRedrawPending);
        EXPECT_EQ(TheDisplayGeometry().ScreenRingStart, 0);
        EXPECT_EQ(Dirty(), (std::vector<Rect>{{0, 0, Width * 4, Height * 4}}));
        EXPECT_TRUE(std::all_of(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(),
                                [](uint16_t p) { return p == 0; }));
    }
}

TEST_F(Frame, NothingIsMarkedWhileAFullRedrawIsPendingOrTheFadeRuns) {
    RequestWorldViewFullRedraw();
    InvalidateViewRect({1, 1, 5, 5});
    ScrollWorldView(3, 3);
    EXPECT_EQ(Dirty(), (std::vector<Rect>{{0, 0, Width, Height}}));
    EXPECT_EQ(TheDisplayGeometry().ScreenRingStart, 0);
    // Drawing ends the pending redraw and empties the list. Without it the pending flag, not the
    // fade counter, could be what stops the calls below.
    RenderWorldView();
    TheWorldViewFrame().DeathFadeCounter = 5;
    InvalidateViewRect({1, 1, 5, 5});
    RequestWorldViewFullRedraw();
    EXPECT_TRUE(Dirty().empty());
    EXPECT_FALSE(TheWorldViewFrame().FullRedrawPending);
}

TEST_F(Frame, ScrollingMovesTheRingStartAndMarksTheUncoveredStrips) {
    ScrollWorldView(0, 0);
    EXPECT_EQ(TheDisplayGeometry().ScreenRingStart, 0);
    EXPECT_TRUE(Dirty().empty());
    InvalidateViewRect({10, 10, 20, 20});
    ScrollWorldView(5, -3);
    // The picture moves 5 right and 3 up, so the start goes back 5 pixels and on by 3 rows, modulo
    // the buffer size.
    EXPECT_EQ(TheDisplayGeometry().ScreenRingStart, (Width * Height - 5 + 3 * Width) % (Width * Height));
    const std::vector<Rect> dirty = Dirty();
    EXPECT_NE(std::find(dirty.begin(), dirty.end(), Rect{15, 7, 25, 17}), dirty.end())
        << "the stored rectangle moved";
    int64_t area = 0;
    for (const Rect& r : dirty) {
        area += int64_t{r.Width()} * r.Height();
    }
    // 100 for the moved rectangle, 5 full columns on the left, and 3 rows at the bottom without
    // the corner those columns cover. Areas are summed because the left strip crosses the new
    // wrap, at column 5 of row Height - 3, and is stored in pieces.
    EXPECT_EQ(area, 100 + 5 * Height + (Width - 5) * 3);
    ExpectListInvariants();
    ScrollWorldView(-5, 3);
    EXPECT_EQ(TheDisplayGeometry().ScreenRingStart, 0);
}

TEST_F(Frame, RandomInvalidationsAndScrollsKeepTheListSound) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-20, 110);
    std::uniform_int_distribution<int32_t> step(-9, 9);
    for (int32_t round = 0; round < 400; ++round) {
        if (round % 5 == 0) {
            ScrollWorldView(step(random), step(random));
        } else {
            const int32_t x = coordinate(random);
            const int32_t y = coordinate(random);
            // Sizes run from 0 to 27 in steps of 3 and origins start at -20, so empty and clipped
            // rectangles come up too.
            InvalidateViewRect({x, y, x + std::abs(step(random)) * 3, y + std::abs(step(random)) * 3});
        }
        ExpectListInvariants();
        // Drawing empties the list now and then. Once the list had overflowed into a full redraw,
        // later rounds would otherwise mark nothing.
        if (round % 50 == 49) {
            RenderWorldView();
        }
    }
}

TEST_F(Frame, ViewSizeIsEither800By600Or640By480) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // The large view needs both numbers to match: 1024 x 768 and 800 x 480 fall back to 640 x 480.
    for (const Case& c : std::vector<Case>{
             {800, 600, 800, 600}, {640, 480, 640, 480}, {1024, 768, 640, 480}, {800, 480, 640, 480}}) {
        SetViewSize(c.width, c.height);
        EXPECT_EQ(GetViewWidth(), c.expectedWidth);
        EXPECT_EQ(GetViewHeight(), c.expectedHeight);
        EXPECT_EQ(GetViewHalfWidth(), c.expectedWidth / 2);
        EXPECT_EQ(GetViewHalfHeight(), c.expectedHeight / 2);
    }
}

TEST_F(Frame, PixelsGreyRampAndDiagonals) {
    EXPECT_EQ(GreyRamp[0], 0);
    EXPECT_EQ(GreyRamp[0x7FFF], 0x7FFF);
    // Pure red 31: (536 x 31) / 800 = 20.
    EXPECT_EQ(GreyRamp[31 << 10], 20 << 10 | 20 << 5 | 20);
    EXPECT_EQ(GreyRamp[31], 6 << 10 | 6 << 5 | 6);
    // Each channel loses its low three bits: 255, 128 and 8 become 31, 16 and 1.
    EXPECT_EQ(MakePixel(255, 128, 8), 31 << 10 | 16 << 5 | 1);
    ScreenBuffer().layout = PixelLayout::Rgb565;
    EXPECT_EQ(MakePixel(255, 128, 8), 31 << 11 | 16 << 6 | 1);
    // Corners 0 and 2 form the first diagonal, 1 and 3 the second. They differ by 0 and 5 in {0,
    // 5, 0, 0} and by 9 and 0 in {0, 1, 9, 1}; a tie, as on flat ground, counts as the second
    // being steeper.
    EXPECT_TRUE(IsSecondDiagonalSteeper({0, 5, 0, 0}));
    EXPECT_TRUE(IsSecondDiagonalSteeper({0, 0, 0, 0}));
    EXPECT_FALSE(IsSecondDiagonalSteeper({0, 1, 9, 1}));
    int32_t sx = 0;
    int32_t sy = 0;
    WorldToScreen(CentreX, CentreY, sx, sy);
    EXPECT_EQ(sx, Width / 2);
    EXPECT_EQ(sy, Height / 2 - 2);
}

TEST_F(Frame, DarkeningTakesEachChannelOneStepDown) {
    std::vector<uint16_t> pixels{0x7FFF, 0, 1 << 10 | 2 << 5, 0x8000 | 0x7FFF};
    DarkenPixels(pixels.data(), 3, PixelLayout::Rgb555);
    EXPECT_EQ(pixels[0], 30 << 10 | 30 << 5 | 30);
    EXPECT_EQ(pixels[1], 0);
    // Channels stop at 0: red goes from 1 to 0 and green from 2 to 1, while blue stays 0 and
    // borrows nothing from green.
    EXPECT_EQ(pixels[2], 1 << 5);
    std::vector<uint16_t> wide{0xFFFF};
    DarkenPixels(wide.data(), 1, PixelLayout::Rgb565);
    // Green has six bits here and goes from 63 to 60: its lowest bit is dropped and the upper five
    // take the one step.
    EXPECT_EQ(wide[0], 30 << 11 | 30 << 6 | 30);
}

// How often the fade told that it was halfway.
int DeathFadeHalfways = 0;

TEST_F(Frame, TheDeathFadeDarkensAndEndsWithTheResurrectionChoice) {
    // The last pass of the fade puts two bytes into this connection's send buffer, so the
    // connection is made before the fade runs.
    CreateMainConnection();
    std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x7FFF});
    DeathFadeHalfways = 0;
    DeathFadeHalfway().Subscribe([] { ++DeathFadeHalfways; });
    ThePlayState().DeathFadeActive = true;
    // Outside the world the login screens are the picture: no world and no fade is drawn under them.
    ResetContextObject(TheGameSession());
    DrawGameScreen();
    EXPECT_EQ(ViewPixel(3, 3), 0x7FFF);
    EXPECT_EQ(TheWorldViewFrame().DeathFadeCounter, 0);
    // A player dies in the world.
    TheGameSession().Begin();
    for (int32_t pass = 1; pass <= 31; ++pass) {
        DrawGameScreen();
        const int32_t counter = TheWorldViewFrame().DeathFadeCounter;
        // The counter is already 2 after the first pass, 31 after the thirtieth and back at 0
        // after the last.
        EXPECT_EQ(counter, pass == 31 ? 0 : pass + 1);
        EXPECT_EQ(DeathFadeHalfways, pass >= 15 ? 1 : 0) << "pass " << pass;
        if (pass == 30) {
            // One step per pass: 31 - 30 leaves 1 in each channel.
            EXPECT_EQ(ViewPixel(3, 3), 1 << 10 | 1 << 5 | 1);
            InvalidateViewRect({0, 0, 10, 10});
            EXPECT_TRUE(Dirty().empty()) << "invalidations wait for the fade to end";
        }
    }
    EXPECT_TRUE(TheWorldViewFrame().FullRedrawPending);
    const GameConnection* connection = TheMainConnection();
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->SendCount(), 2u);
    EXPECT_EQ(connection->SendBuffer()[0], 0x2C);
    EXPECT_EQ(connection->SendBuffer()[1], 2);
}

} // namespace
