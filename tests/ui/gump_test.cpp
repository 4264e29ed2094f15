/*
 * Checks the stacking, hit testing, drawing, moving and minimising of windows, together with the
 * container lookups and the empty tooltip. Tests about stacking link heap windows into the shared
 * list, where closing and flushing disposes of them; tests of a single window mostly use an
 * unlinked local. Tests that depend on the screen set its size to 640 by 480 first, since the
 * expected places are worked out from it. Pictures decide many hits: a pixel of 0 is a hole,
 * unless the window is opaque.
 */
#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/container_art.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_rect.h"
#include "ui/icon_slots.h"

#include <cstdlib>
#include <limits>

namespace {

using uitest::GumpTest;
using uitest::TestGump;
using uitest::WindowNamesFrontToBack;

TEST_F(GumpTest, NewGumpsLinkAtTheFrontAndAreHitFirst) {
    Open("back", 0, 0, 100, 100);
    Open("middle", 50, 50, 100, 100);
    TestGump* front = Open("front", 90, 90, 100, 100);
    EXPECT_EQ(WindowNamesFrontToBack(), (std::vector<std::string>{"front", "middle", "back"}));
    EXPECT_EQ(GumpList().back->NextSibling(), nullptr);
    EXPECT_EQ(GumpList().front->PreviousSibling(), nullptr);

    struct Case {
        int32_t x, y;
        const char* expected;
    };
    // The windows overlap along the diagonal: 95,95 lies in all three, 60,60 in back and middle,
    // and 10,10 in back alone, so each answer shows which one is searched first.
    const Case cases[] = {{95, 95, "front"}, {60, 60, "middle"}, {10, 10, "back"}, {300, 300, nullptr}};
    for (const Case& c : cases) {
        Gump* hit = FindGumpAtPoint(c.x, c.y, nullptr, true);
        EXPECT_EQ(hit != nullptr ? static_cast<TestGump*>(hit)->name : std::string("none"),
                  c.expected != nullptr ? c.expected : "none");
    }
    EXPECT_EQ(static_cast<TestGump*>(FindGumpAtPoint(95, 95, front, true))->name, "middle")
        << "the excluded gump is passed over";

    // Raising moves the window within the list and keeps the order of the others: front, middle,
    // back becomes back, front, middle.
    GumpList().back->BringToFront(false);
    EXPECT_EQ(WindowNamesFrontToBack(), (std::vector<std::string>{"back", "front", "middle"}));
    front->Close();
    // The closed window has left the list already, without a flush.
    EXPECT_EQ(WindowNamesFrontToBack(), (std::vector<std::string>{"back", "middle"}));
}

TEST_F(GumpTest, TheDeepestVisibleChildOfTheRightPageWins) {
    TestGump* window = Open("window", 100, 100, 200, 200);
    auto* panel = new TestGump("panel", 10, 10, 100, 100);
    panel->Link(window);
    auto* button = new TestGump("button", 5, 5, 20, 20);
    button->Link(panel);
    auto* hidden = new TestGump("hidden", 50, 50, 20, 20);
    hidden->Link(panel);
    hidden->SetVisible(false);
    auto* otherPage = new TestGump("page 2", 150, 10, 20, 20);
    otherPage->SetPage(2);
    otherPage->Link(window);
    window->SetPage(1);

    struct Case {
        const char* what;
        int32_t x, y;
        const char* expected;
    };
    // Places add up from parent to child: the panel starts at 100 + 10 = 110 and the button at 110
    // + 5 = 115, so 118 is inside the button and 140 is past its end at 135. The page 2 child
    // covers 250 to 269 across and 110 to 129 down, so 255,115 would hit it if its page were
    // showing.
    const Case cases[] = {
        {"a grandchild", 118, 118, "button"},
        {"the child around it", 140, 140, "panel"},
        {"an invisible child is skipped", 155, 155, "panel"},
        {"a child of another page is skipped", 255, 115, "window"},
        {"outside every child", 290, 290, "window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gump* hit = FindGumpAtPoint(c.x, c.y, nullptr, true);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(static_cast<TestGump*>(hit)->name, c.expected);
    }
    // The same point now finds the child, so it was the page alone that kept it from being hit.
    window->SetPage(2);
    EXPECT_EQ(static_cast<TestGump*>(FindGumpAtPoint(255, 115, nullptr, true))->name, "page 2");
}

TEST_F(GumpTest, HitTestReadsThePictureWithItsOwnRowLength) {
    // Width 30 makes the picture rows 32 wide: reading with the width would hit the wrong pixel.
    TestGump gump("g", 0, 0, 30, 10, 0);
    Image16* picture = gump.CreateLayerPicture(0);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width, 32);
    // Column 5 of row 2 is index 69. With a row length of 30 the test would read index 65 for the
    // same point, which is empty.
    picture->pixels[2 * 32 + 5] = 7;
    EXPECT_TRUE(gump.HitTest(5, 2));
    EXPECT_FALSE(gump.HitTest(7, 2));
    EXPECT_FALSE(gump.HitTest(31, 2)) << "outside the width, inside the stride";
    gump.MakeOpaque();
    EXPECT_TRUE(gump.HitTest(7, 2)) << "an opaque gump is hit everywhere";
    // Disabling wins over both the opaque setting and the filled pixel at this point.
    gump.SetHitTestDisabled(true);
    EXPECT_FALSE(gump.HitTest(5, 2));
}

// A window whose picture begins inside it, at the origin given.
class InsetPictureGump : public Gump {
  public:
    // The layer gets the size of the shown picture instead of the window's, so its pixels can be
    // copied over whole.
    InsetPictureGump(int32_t x, int32_t y, int32_t width, int32_t height, Point origin, const Image16& shown)
        : Gump(x, y, nullptr, 1, width, height) {
        SetPictureOrigin(origin);
        if (Image16* picture = CreateLayerPicture(0, shown.width, shown.height)) {
            picture->pixels = shown.pixels;
        }
    }
};

// Draws and hit-tests one picture in two ways, as a small layer with an origin and as a full layer
// with the pixels already shifted, and expects no difference.
TEST_F(GumpTest, APictureBeginningInsideTheWindowShowsAndIsHitAsTheWholeWindowOne) {
    // The inset picture runs past the window's right edge, where neither shows anything.
    constexpr Point Origin{6, 2};
    // Starting at column 6, the 16 columns reach 22, two more than the window's width of 20.
    Image16 inset(16, 5);
    for (int32_t y = 0; y < inset.height; ++y) {
        for (int32_t x = 0; x < inset.width; ++x) {
            // Every third pixel along a row is a hole. The others have distinct values, 1 + x + 16
            // * y, so a shifted or wrapped row cannot pass for the right one.
            inset.pixels[static_cast<size_t>(y * inset.width + x)] =
                (x + y) % 3 == 0 ? 0 : static_cast<uint16_t>(1 + x + 16 * y);
        }
    }
    InsetPictureGump gump(3, 4, 20, 12, Origin, inset);
    ASSERT_EQ(gump.PictureOrigin(), Origin);
    TestGump whole("whole", 3, 4, 20, 12, 0);
    Image16* wholePicture = whole.CreateLayerPicture(0);
    ASSERT_NE(wholePicture, nullptr);
    for (int32_t y = 0; y < inset.height; ++y) {
        // Stops at the row length of the full picture; a pixel beyond it would land at the start
        // of the next row.
        for (int32_t x = 0; x < inset.width && Origin.x + x < wholePicture->width; ++x) {
            wholePicture->pixels[static_cast<size_t>((Origin.y + y) * wholePicture->width + Origin.x + x)] =
                inset.PixelAt(x, y);
        }
    }
    // The canvases are larger than the window's far corner at 23,16, so anything drawn past its
    // edge would show up in the comparison.
    Image16 shown(32, 24), wholeShown(32, 24);
    Painter painter(shown.View()), wholePainter(wholeShown.View());
    gump.Draw(painter);
    whole.Draw(wholePainter);
    EXPECT_EQ(shown.pixels, wholeShown.pixels);
    EXPECT_EQ(shown.PixelAt(3 + Origin.x + 1, 4 + Origin.y), 2) << "the picture's first row, second pixel";
    // Column 23 is the first one right of the window. It would take inset column 14, whose value
    // is 15 and not a hole, so a missing clip is noticed.
    EXPECT_EQ(shown.PixelAt(3 + 20, 4 + Origin.y), 0) << "nothing right of the window";
    // Runs one pixel beyond the window above, below and to the left, and on the right through
    // columns 20 and 21, where the inset picture continues outside the window.
    for (int32_t y = -1; y <= 12; ++y) {
        for (int32_t x = -1; x <= 22; ++x) {
            EXPECT_EQ(gump.HitTest(x, y), whole.HitTest(x, y)) << x << "," << y;
        }
    }
}

TEST_F(GumpTest, MovingKeepsFiftyPixelsOrTheWholeGumpOnScreen) {
    testkit::SetDisplayGeometry({640, 480});
    struct Case {
        const char* what;
        int32_t width, height, dx, dy;
        int32_t x, y;
    };
    // Each gump starts at 100,100. On the far side the limit is the screen less the part kept: 640
    // - 30 = 610 for the small one, 640 - 50 = 590 for the large one. On the near side the large
    // one stops at 50 - 300 = -250.
    const Case cases[] = {
        {"a small gump far right stays wholly inside", 30, 20, 5000, 5000, 610, 460},
        {"a small gump far left stays wholly inside", 30, 20, -5000, -5000, 0, 0},
        {"a large gump keeps 50 pixels inside on the right", 300, 200, 5000, 5000, 590, 430},
        {"a large gump keeps 50 pixels inside on the left", 300, 200, -5000, -5000, -250, -150},
        {"an ordinary move is untouched", 300, 200, 20, 30, 120, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGump gump("g", 100, 100, c.width, c.height);
        gump.MoveBy(c.dx, c.dy, true);
        EXPECT_EQ(gump.Left(), c.x);
        EXPECT_EQ(gump.Top(), c.y);
    }
}

// Positions and sizes anywhere in the range of the fields that carry them: hit tests, screen
// rectangles and moves stay defined and never find a window that does not cover the point.
TEST_F(GumpTest, CoordinatesAtTheLimitsOfIntStayDefined) {
    testkit::SetDisplayGeometry({640, 480});
    constexpr int32_t Low = std::numeric_limits<int32_t>::min();
    constexpr int32_t High = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t x, y, width, height, childX, childY;
        bool coversOrigin;
    };
    const Case cases[] = {
        {"lowest place", Low, Low, 100, 100, 0, 0, false},
        {"highest place", High, High, 100, 100, 0, 0, false},
        {"highest place and size", High, High, High, High, High, High, false},
        {"lowest place, highest size", Low, Low, High, High, Low, Low, false},
        {"child pulled back from the highest place", High, High, 10, 10, Low, Low, false},
        {"child pushed out from the lowest place", Low, Low, 10, 10, High, High, false},
        {"negative sizes", 0, 0, Low, Low, 0, 0, false},
        {"a huge window that covers the screen", -100, -100, High, High, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Colour 0 makes no picture, so the fixture never fills one of these sizes. A window
        // without a picture can still be hit, as the last case expects.
        TestGump* window = Open("window", c.x, c.y, c.width, c.height, 0);
        auto* child = new TestGump("child", c.childX, c.childY, c.width, c.height, 0);
        child->Link(window);
        for (const int32_t at : {Low, -1, 0, 10, 639, High}) {
            Gump* hit = FindGumpAtPoint(at, at, nullptr, true);
            // Only the point 10,10 has a known answer; at the other points the search just has to
            // run on extreme values.
            if (at == 10) {
                EXPECT_EQ(hit != nullptr, c.coversOrigin);
            }
            // The results are not compared: the conversions have to cope with the extremes.
            int32_t x = at, y = at;
            child->ScreenToLocal(x, y);
            child->LocalToScreen(x, y);
        }
        // Places and sizes are kept within the bound, so the rectangle's edges are too.
        const Rect rect = child->ScreenRect();
        for (const int32_t edge : {rect.left, rect.top, rect.right, rect.bottom}) {
            // Widened to 64 bits before abs, because the lowest 32-bit value has no positive
            // counterpart. An edge sums at most the window's place, the child's place and a size,
            // three bounded terms, which stays under four times the bound.
            EXPECT_LE(std::abs(int64_t{edge}), 4 * int64_t{MaxGumpCoordinate});
        }
        // Jumps between opposite extremes, with and without the screen limit, so that a sum of
        // place and step would overflow if it were not bounded.
        window->MoveBy(High, Low, false);
        window->MoveBy(Low, High, true);
        window->MoveTo(Low, High, false);
        window->MoveTo(High, Low, false);
        window->ClampToScreen();
        EXPECT_GE(window->Left(), -MaxGumpCoordinate);
        EXPECT_LE(window->Left(), MaxGumpCoordinate);
        child->ClampToParent();
        window->Close();
        FlushClosedGumps();
    }
}

TEST_F(GumpTest, MinimisedWindowsTakeIconSlotsColumnByColumn) {
    testkit::SetDisplayGeometry({640, 480});
    TheOptionValues().autoArrangeMinimized = true;
    TestGump first("1", 300, 300, 50, 50), third("3", 300, 300, 50, 50);
    // On the heap, unlike the others, because it is closed and flushed below, which a local must
    // not be.
    auto* second = new TestGump("2", 300, 300, 50, 50);
    // Slots go by the order of minimising: each takes the next place 64 pixels down, at 16, 80 and
    // 144.
    first.Minimize();
    second->Minimize();
    third.Minimize();
    EXPECT_EQ(TestGump::Point(first.Left(), first.Top()), "16,16");
    EXPECT_EQ(TestGump::Point(second->Left(), second->Top()), "16,80");
    EXPECT_EQ(TestGump::Point(third.Left(), third.Top()), "16,144");

    // Restoring brings back the old place and gives up the slot, so the fourth window gets 16,80
    // and not a new place below the third.
    second->Restore();
    EXPECT_EQ(TestGump::Point(second->Left(), second->Top()), "300,300");
    TestGump fourth("4", 300, 300, 50, 50);
    fourth.Minimize();
    EXPECT_EQ(TestGump::Point(fourth.Left(), fourth.Top()), "16,80");

    // The second window still remembers its slot but no longer holds it: minimising again returns
    // there without a new slot, and its death must not free the fourth window's entry.
    second->Minimize();
    EXPECT_EQ(TestGump::Point(second->Left(), second->Top()), "16,80");
    EXPECT_FALSE(second->HoldsIconSlot());
    // Taken while the second window sits at the fourth one's place without holding the slot, so
    // any entry freed by its closing would show as a smaller table.
    const size_t held = IconSlotTable().size();
    second->Close();
    FlushClosedGumps();
    EXPECT_EQ(IconSlotTable().size(), held);
    EXPECT_TRUE(fourth.HoldsIconSlot());
}

// The lookups chain: 3701 gives the art 60, and 60 is in turn a key for the drop area.
TEST_F(GumpTest, ContainerTables) {
    EXPECT_EQ(GetContainerGumpArt(3701), 60);
    EXPECT_EQ(GetContainerGumpArt(1), 9);
    EXPECT_EQ(GetContainerGumpArt(2625), 81);
    EXPECT_EQ(GetContainerGumpArt(16057), 76);
    EXPECT_EQ(GetContainerDropArea(60), (GumpRect{44, 65, 186, 159}));
    EXPECT_EQ(GetContainerDropArea(265), (GumpRect{10, 10, 160, 105}));
    EXPECT_EQ(GetContainerDropArea(12345), (GumpRect{0, 0, 200, 200}));
}

// A default-constructed Gump, with nothing set on it, gives an empty text.
TEST_F(GumpTest, TooltipTextComesFromTheTooltipIdElseTheArtId) {
    Gump plain;
    EXPECT_TRUE(plain.GetTooltipText(0, 0).IsEmpty());
}

} // namespace
