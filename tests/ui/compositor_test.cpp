/*
 * Exercises drawing windows over a screen buffer that is stored as a ring, and getting the world's
 * pixels back afterwards. The first test covers the ring split alone; the others share a fixture
 * that fills the buffer with a known pattern. Their usual path is to copy the buffer, call
 * DrawGumps with false so the windows stay in it for ScreenAt to read, then call it with an empty
 * rectangle and true and compare against the copy. The copy must be taken before drawing, and
 * looped cases close their windows before the next one starts.
 */
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_rect.h"
#include "ui/gump_updates.h"
#include "ui/ring_split.h"
#include "ui/window_list_state.h"

#include <algorithm>
#include <numeric>

namespace {

using uitest::GumpTest;

// The ring wraps at logical pixel W * H - start, and no piece may cross that point. A start of
// 2470 wraps at pixel 2530, which is row 25, column 30. Row 25 left of column 30 still lies before
// the wrap, so the left part runs down to row 26 while the right part is cut at row 25.
TEST(RingSplit, PiecesFollowTheWrapPoint) {
    constexpr int32_t W = 100, H = 50;
    struct Case {
        const char* what;
        GumpRect rect;
        int32_t start;
        std::vector<GumpRect> pieces;
    };
    // Right and bottom edges are exclusive, and the pieces are compared in the order listed. A
    // start of 2420 wraps at row 25, column 80, beyond a rectangle that ends at column 60, so its
    // whole row 25 comes before the wrap and the cut falls at row 26.
    const Case cases[] = {
        {"start 0: one piece", {10, 10, 60, 40}, 0, {{10, 10, 60, 40}}},
        {"start in the middle, wrap at column 0 of row 25: two pieces at the row",
         {10, 10, 60, 40},
         25 * W,
         {{10, 10, 60, 25}, {10, 25, 60, 40}}},
        {"wrap column inside the rectangle: four pieces",
         {10, 10, 60, 40},
         25 * W - 30,
         {{10, 10, 30, 26}, {30, 10, 60, 25}, {30, 25, 60, 40}, {10, 26, 30, 40}}},
        {"wrap column right of the rectangle: split below the wrap row",
         {10, 10, 60, 40},
         25 * W - 80,
         {{10, 10, 60, 26}, {10, 26, 60, 40}}},
        {"start at the last row: only the first row lies before the wrap",
         {0, 0, W, H},
         (H - 1) * W,
         {{0, 0, W, 1}, {0, 1, W, H}}},
        {"a rectangle wholly before the wrap", {0, 0, 10, 10}, 25 * W, {{0, 0, 10, 10}}},
        {"a rectangle wholly after the wrap", {0, 30, 10, 40}, 25 * W, {{0, 30, 10, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = SplitAtRingWrap(c.rect, W, H, c.start);
        std::vector<GumpRect> rects;
        // In the four-piece case the areas are 320, 450, 450 and 280, which add up to the
        // rectangle's 50 * 30 = 1500 pixels.
        int64_t covered = 0;
        for (const RingPiece& piece : pieces) {
            rects.push_back(piece.rect);
            covered += int64_t{piece.rect.Width()} * piece.rect.Height();
            // Every pixel of a piece lies inside the buffer, without wrapping.
            const int64_t first = piece.ringBase + int64_t{piece.rect.top} * W + piece.rect.left;
            const int64_t last = piece.ringBase + int64_t{piece.rect.bottom - 1} * W + piece.rect.right - 1;
            EXPECT_GE(first, 0);
            EXPECT_LT(last, int64_t{W} * H);
            // A piece is addressed from ringBase without a modulo, so after the wrap the base is
            // the start less the buffer size. For start 2470 that is -2530, and row 25, column 30
            // lands on buffer pixel 0.
            EXPECT_EQ((c.start + int64_t{piece.rect.top} * W + piece.rect.left) % (W * H), first);
        }
        EXPECT_EQ(rects, c.pieces);
        EXPECT_EQ(covered, int64_t{c.rect.Width()} * c.rect.Height());
    }
}

// Gives its tests a 640 by 480 buffer with a counting pattern as the world, and resets the global
// state they change.
class Compositor : public GumpTest {
  protected:
    void SetUp() override {
        GumpTest::SetUp();
        testkit::SetDisplayGeometry({640, 480}, {});
        CreateScreenBuffer();
        std::vector<uint16_t>& pixels = ScreenBuffer().pixels;
        // Neighbouring pixels get different values, so a pixel put back in the wrong place fails
        // the comparison. The 16-bit count rolls over, so values repeat after 65536 pixels.
        std::iota(pixels.begin(), pixels.end(), uint16_t{1});
        TheOptionValues().useToolTips = false;
    }
    // The ring start and the tool tip option are global, and would otherwise carry over into the
    // next test.
    void TearDown() override {
        TheDisplayGeometry().ScreenRingStart = 0;
        TheOptionValues().useToolTips = true;
        GumpTest::TearDown();
    }
    // The screen pixel (x, y), read through the ring.
    static uint16_t ScreenAt(int32_t x, int32_t y) {
        const ScreenBufferState& buffer = ScreenBuffer();
        const int64_t total = buffer.PixelCount();
        // The modulo folds positions past the buffer's end back to its beginning. With ring start
        // 306565, screen pixel (639, 479) is 306565 + 307199 = 613764, which folds to buffer pixel
        // 306564.
        return buffer
            .pixels[static_cast<size_t>((PresentStartOffset() + int64_t{y} * buffer.width + x) % total)];
    }
};

TEST_F(Compositor, TheWorldPixelsComeBackAfterThePresent) {
    // Start 640 * 200 + 320 wraps at row 279, column 320, inside both windows, so both have to be
    // split. Start 640 * 479 + 5 wraps in row 0 at column 635, above them.
    for (const int32_t ringStart : {0, 640 * 200 + 320, 640 * 479 + 5}) {
        SCOPED_TRACE(ringStart);
        TheDisplayGeometry().ScreenRingStart = ringStart;
        const std::vector<uint16_t> world = ScreenBuffer().pixels;
        uitest::TestGump* back = Open("back", 100, 100, 300, 200, 0x1111);
        uitest::TestGump* front = Open("front", 250, 150, 300, 200, 0x2222);
        // The hole's picture keeps its transparent pixels and sits at screen (260, 160) to (280,
        // 180), so the check at (260, 160) also proves that the front window shows through it.
        auto* hole = new uitest::TestGump("hole", 10, 10, 20, 20, 0);
        hole->CreateLayerPicture(0);
        hole->Link(front);
        front->MoveBy(0, 0, false);

        DrawGumps(0, 0, 640, 480, false);
        EXPECT_EQ(ScreenAt(110, 110), 0x1111);
        EXPECT_EQ(ScreenAt(260, 160), 0x2222);
        EXPECT_EQ(ScreenAt(545, 345), 0x2222);
        // (10, 10) lies outside both windows, so it must still hold the world pixel at its ring
        // position.
        EXPECT_EQ(ScreenAt(10, 10), world[static_cast<size_t>((ringStart + 10 * 640 + 10) % (640 * 480))]);
        DrawGumps(0, 0, 0, 0, true);
        EXPECT_EQ(ScreenBuffer().pixels, world) << "the frame after equals the frame before";

        back->Close();
        front->Close();
    }
}

// A window that shows its child only as it draws itself, as the menu bar shows its buttons.
class ShowsChildWhenDrawn : public uitest::TestGump {
  public:
    using TestGump::TestGump;
    // The child turns visible before the base class draws, so an area worked out from the visible
    // children ahead of drawing would not include it.
    void Draw(Painter& painter) override {
        if (Gump* child = FirstChild()) {
            child->SetVisible(true);
        }
        TestGump::Draw(painter);
    }
};

// A control may stand out over its window's edge (the menu bar's toggle hangs below the bar); the
// world view scrolls what stays in the buffer, so a pixel of it left there would trail across the
// land as the player walks.
TEST_F(Compositor, ControlsStandingOutOfTheirWindowArePutBackToo) {
    struct Case {
        const char* what;
        GumpRect child;
        GumpRect grandchild;
        bool shownWhenDrawn;
        // A pixel outside the window, from its corner, where the control shows.
        int32_t outX, outY;
    };
    // The window is 40 by 27, so a child reaching down to 29 stands out by two rows, and (30, 28)
    // is its last pixel. The grandchild's position is relative to the child: 20 + 15 = 35 up to 20
    // + 30 = 50 across, and 35 to 45 down, which makes (49, 44) its last pixel.
    const Case cases[] = {
        {"below the bottom edge", {5, 3, 31, 29}, {}, false, 30, 28},
        {"left of and above the window", {-12, -6, 8, 10}, {}, false, -12, -6},
        {"a grandchild out of a child that is out", {20, 20, 40, 40}, {15, 15, 30, 25}, false, 49, 44},
        {"shown only as the window draws", {5, 3, 31, 29}, {}, true, 30, 28},
    };
    constexpr int32_t Left = 100, Top = 100;
    for (const int32_t ringStart : {0, 640 * 471 + 17}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", ring start " + std::to_string(ringStart));
            TheDisplayGeometry().ScreenRingStart = ringStart;
            // A world of its own for each case, which no earlier case left pixels in.
            std::vector<uint16_t>& pixels = ScreenBuffer().pixels;
            std::iota(pixels.begin(), pixels.end(), uint16_t{1});
            const std::vector<uint16_t> world = pixels;
            auto* window = new ShowsChildWhenDrawn("window", Left, Top, 40, 27, 0x1111);
            window->Link(nullptr);
            auto* child = new uitest::TestGump("child", c.child.left, c.child.top, c.child.Width(),
                                               c.child.Height(), 0x2222);
            child->Link(window);
            child->SetVisible(!c.shownWhenDrawn);
            if (!c.grandchild.IsEmpty()) {
                auto* grandchild = new uitest::TestGump("grandchild", c.grandchild.left, c.grandchild.top,
                                                        c.grandchild.Width(), c.grandchild.Height(), 0x3333);
                grandchild->Link(child);
            }
            window->MoveBy(0, 0, false);

            DrawGumps(0, 0, 640, 480, false);
            // An empty grandchild rectangle means that none was created, so the child's own colour
            // is expected.
            EXPECT_EQ(ScreenAt(Left + c.outX, Top + c.outY), c.grandchild.IsEmpty() ? 0x2222 : 0x3333)
                << "the control is drawn where it stands out";
            DrawGumps(0, 0, 0, 0, true);
            const std::vector<uint16_t>& after = ScreenBuffer().pixels;
            // Finding the first difference gives a short failure message with a position, instead
            // of a dump of two whole buffers.
            const auto differs = std::mismatch(after.begin(), after.end(), world.begin()).first;
            EXPECT_TRUE(differs == after.end())
                << "the frame after equals the frame before; it differs at buffer pixel "
                << (differs - after.begin());
            window->Close();
        }
    }
}

// A window that closes a window as it draws, as an overhead text or an effect that has run out
// closes itself.
class ClosesAsItDraws : public uitest::TestGump {
  public:
    using TestGump::TestGump;
    Gump* closed = nullptr;
    // The drawing comes first because closed may be this very window, and nothing of the object is
    // used after Close. The field must be set before the first frame, since it is used without a
    // null check.
    void Draw(Painter& painter) override {
        TestGump::Draw(painter);
        closed->Close();
    }
};

// Every window still open after the frame shows in it, whatever a window below it closed as it
// drew; the world comes back where the closed windows stood.
TEST_F(Compositor, AWindowClosedWhileTheFrameIsDrawnCutsNoWindowAboveItOut) {
    struct Case {
        const char* what;
        bool closesItself;
    };
    // The closing window is the lowest of the three, so both others come after it in the frame and
    // could be lost if the close upset the walk through the list.
    for (const Case& c :
         {Case{"the window closes itself", true}, Case{"it closes the one above it", false}}) {
        SCOPED_TRACE(c.what);
        const std::vector<uint16_t> world = ScreenBuffer().pixels;
        auto* closing = new ClosesAsItDraws("closing", 10, 10, 100, 100, 0x1111);
        closing->Link(nullptr);
        uitest::TestGump* above = Open("above", 50, 50, 100, 100, 0x2222);
        uitest::TestGump* top = Open("top", 300, 300, 100, 100, 0x3333);
        closing->closed = c.closesItself ? static_cast<Gump*>(closing) : above;

        DrawGumps(0, 0, 640, 480, false);
        // (120, 120) is inside the window above, which spans 50 to 150, but outside the closing
        // one, which ends at 110. In the other case the window above is itself closed during the
        // frame, so its pixels are not checked.
        if (c.closesItself) {
            EXPECT_EQ(ScreenAt(120, 120), 0x2222) << "the window above shows";
        }
        EXPECT_EQ(ScreenAt(310, 310), 0x3333) << "the top window shows";
        DrawGumps(0, 0, 0, 0, true);
        EXPECT_EQ(ScreenBuffer().pixels, world);

        for (Gump* open : {static_cast<Gump*>(closing), static_cast<Gump*>(above), static_cast<Gump*>(top)}) {
            // Some of these windows were closed during the frame, so a pointer is checked before
            // it is used.
            if (IsValidObject(open)) {
                open->Close();
            }
        }
        // One more frame without these windows leaves the plain world in the buffer, which the
        // next case copies as its reference.
        DrawGumps(0, 0, 0, 0, true);
    }
}

// What a status window's redraw does to the window list as the frame is presented.
struct StatusRedrawAction {
    static inline std::string redrawing;
    static inline Gump* target = nullptr;
    static inline bool closes = false;
    // The name is recorded before the action, so a window that closes itself still counts as
    // redrawn. The state is static because Run has no object of its own to keep it in.
    static void Run(Gump* status) {
        uitest::TestGump::calls.push_back(uitest::NameOf(status));
        if (uitest::NameOf(status) == redrawing && IsValidObject(target) && !target->IsClosed()) {
            if (closes) {
                target->Close();
            } else {
                target->BringToFront(false);
            }
        }
    }
};

// Every status window still open is redrawn once as the frame is presented, whatever the redraw of
// another did to the window list.
TEST_F(Compositor, EveryOpenStatusWindowIsRedrawnWhateverARedrawDoesToTheList) {
    struct Case {
        const char* what;
        const char* target;
        bool closes;
        std::vector<std::string> redrawn;
    };
    // A window closed before its turn drops out, hence no "middle" in the second case. In the
    // third, the back window moves ahead of the walk after the front one's redraw, yet must be
    // neither skipped nor redrawn twice.
    const Case cases[] = {
        {"the front one closes itself", "front", true, {"front", "middle", "back"}},
        {"the front one closes the middle one", "middle", true, {"front", "back"}},
        {"the front one brings the back one to the front", "back", false, {"front", "middle", "back"}},
    };
    TheGameWindowKinds().redrawStatusGump = StatusRedrawAction::Run;
    TheWindowList().DrawingContextMissing = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uitest::TestGump*> windows;
        // Later windows open above earlier ones, so "front" is opened last and is redrawn first.
        for (const char* name : {"back", "middle", "front"}) {
            windows.push_back(Open(name, 10, 10, 50, 50, 0x1111));
            windows.back()->MarkAs(GumpKind::StatusGump);
        }
        StatusRedrawAction::redrawing = "front";
        StatusRedrawAction::closes = c.closes;
        StatusRedrawAction::target = nullptr;
        for (uitest::TestGump* window : windows) {
            if (window->name == c.target) {
                StatusRedrawAction::target = window;
            }
        }
        // The list is shared by the test windows, so entries from earlier cases or from opening
        // must go before the frame is recorded.
        uitest::TestGump::calls.clear();

        DrawGumps(0, 0, 640, 480, true);
        EXPECT_EQ(uitest::TestGump::calls, c.redrawn) << "front first, each once";

        for (uitest::TestGump* window : windows) {
            if (IsValidObject(window) && !window->IsClosed()) {
                window->Close();
            }
        }
        DrawGumps(0, 0, 0, 0, true);
    }
}

// The window reaches to (800, 600), past the right and bottom edges, so the visible part alone has
// to be restored. Both reference frames are presented the same way, which leaves the window as the
// one difference between them.
TEST_F(Compositor, ClosingAWindowLeavesTheFrameAsBeforeItOpened) {
    TheDisplayGeometry().ScreenRingStart = 640 * 300;
    DrawGumps(0, 0, 640, 480, true);
    const std::vector<uint16_t> before = ScreenBuffer().pixels;
    uitest::TestGump* window = Open("window", 500, 400, 300, 200, 0x3333);
    DrawGumps(0, 0, 640, 480, true);
    window->Close();
    DrawGumps(0, 0, 640, 480, true);
    EXPECT_EQ(ScreenBuffer().pixels, before);
}

TEST_F(Compositor, TransparentPixelsShowTheWorldAndOpaqueGumpsCoverIt) {
    uitest::TestGump* keyed = Open("keyed", 0, 0, 16, 1, 0);
    Image16* picture = keyed->CreateLayerPicture(0);
    // Pixel 3 is the one coloured pixel in the row; its neighbour at 2 stays transparent and must
    // show the world.
    picture->pixels[3] = 0x4444;
    uitest::TestGump* opaque = Open("opaque", 0, 10, 16, 1, 0);
    opaque->CreateLayerPicture(0);
    opaque->MakeOpaque();
    const uint16_t world = ScreenAt(2, 0);
    DrawGumps(0, 0, 640, 480, false);
    EXPECT_EQ(ScreenAt(2, 0), world);
    EXPECT_EQ(ScreenAt(3, 0), 0x4444);
    // The world's value here is 10 * 640 + 5 + 1 = 6406, so reading 0 proves that the opaque
    // window wrote its zero pixels.
    EXPECT_EQ(ScreenAt(5, 10), 0);
    DrawGumps(0, 0, 0, 0, true);
}

TEST_F(Compositor, AGumpPartlyOffScreenDrawsOnlyInsideTheGameArea) {
    Open("edge", 600, 460, 300, 200, 0x5555);
    Open("left", -100, -100, 150, 150, 0x6666);
    const std::vector<uint16_t> world = ScreenBuffer().pixels;
    // The requested area is far larger than the screen and must be clipped to it. Without
    // clipping, column 640 of a row would land on column 0 of the next.
    DrawGumps(-1000, -1000, 5000, 5000, false);
    EXPECT_EQ(ScreenAt(639, 479), 0x5555);
    EXPECT_EQ(ScreenAt(0, 0), 0x6666);
    DrawGumps(0, 0, 0, 0, true);
    EXPECT_EQ(ScreenBuffer().pixels, world);
}

} // namespace
