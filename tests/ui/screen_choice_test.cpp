/*
 * Checks that a login screen is drawn, hit by the pointer and given the keyboard only while no
 * game session has begun, even if it is still at the front of the gump list. The fixture stacks a
 * full-size login screen over an ordinary window, and the tests switch between the two states with
 * Begin and ResetContextObject on the shared TheGameSession(). Drawing goes to the shared screen
 * buffer, whose pixels are compared with a copy taken beforehand.
 */
#include "core/hook_tables.h"
#include "display/screen_buffer.h"
#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "tests/ui/gump_fixture.h"
#include "ui/gump_updates.h"
#include "ui/screen_choice.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"

#include <numeric>

namespace {

using uitest::GumpTest;
using uitest::NameOf;
using uitest::TestGump;

constexpr uint16_t LoginColour = 0x1234;
constexpr uint16_t WindowColour = 0x5678;

// A login screen covering the whole game area at the front, with a field inside it, over an ordinary
// window of the world.
class ScreenChoice : public GumpTest {
  protected:
    void SetUp() override {
        GumpTest::SetUp();
        // The geometry comes first because the screen buffer is created to its size, and ScreenAt
        // counts on rows of 640.
        testkit::SetDisplayGeometry({640, 480}, {});
        CreateScreenBuffer();
        std::vector<uint16_t>& pixels = ScreenBuffer().pixels;
        // Numbers the pixels from 1, wrapping at 16 bits, so neighbours differ and pixels put back
        // in the wrong place would show.
        std::iota(pixels.begin(), pixels.end(), uint16_t{1});
        world_ = pixels;
        TheOptionValues().useToolTips = false;
        window_ = Open("window", 100, 100, 200, 100, WindowColour);
        login_ = Open("login screen", 0, 0, 640, 480, LoginColour);
        login_->MarkAs(GumpKind::LoginScreen);
        field_ = new TestGump("password field", 300, 380, 200, 30, LoginColour);
        // Only the login screen is marked as one; the field inside it has to be judged by the
        // window it is linked to.
        field_->Link(login_);
    }
    // Focus, session and options are shared by all tests, so they are put back before the base
    // fixture is torn down.
    void TearDown() override {
        ClearKeyboardFocus();
        ResetContextObject(TheGameSession());
        TheOptionValues().useToolTips = true;
        GumpTest::TearDown();
    }
    static uint16_t ScreenAt(int32_t x, int32_t y) {
        return ScreenBuffer().pixels[static_cast<size_t>(y * 640 + x)];
    }

    std::vector<uint16_t> world_;
    TestGump* window_ = nullptr;
    TestGump* login_ = nullptr;
    TestGump* field_ = nullptr;
};

TEST_F(ScreenChoice, LoginScreensAreDrawnHitAndTypedIntoOnlyOutsideTheWorld) {
    struct Case {
        bool inWorld;
        uint16_t drawnAtWindow;
        uint16_t drawnBesideWindow;
        std::string hitAtWindow;
        std::string hitAtField;
        std::string focusAfterAsking;
    };
    const Case cases[] = {
        {false, LoginColour, LoginColour, "login screen", "password field", "password field"},
        // A login screen left in the list: the world and its windows show through, untouched.
        {true, WindowColour, static_cast<uint16_t>(400 * 640 + 500 + 1), "window", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inWorld ? "in the world" : "on the login screens");
        if (c.inWorld) {
            TheGameSession().Begin();
        } else {
            ResetContextObject(TheGameSession());
        }
        EXPECT_EQ(ScreenShowsWorld(), c.inWorld);
        EXPECT_EQ(MayShowWindow(*field_), !c.inWorld) << "a control answers for its window";
        EXPECT_TRUE(MayShowWindow(*window_));

        DrawGumps(0, 0, 640, 480, false);
        EXPECT_EQ(ScreenAt(150, 150), c.drawnAtWindow);
        EXPECT_EQ(ScreenAt(500, 400), c.drawnBesideWindow);
        // This second call puts back the pixels that the first one drew over, so the buffer must
        // equal the copy in both states.
        DrawGumps(0, 0, 0, 0, true);
        EXPECT_EQ(ScreenBuffer().pixels, world_) << "the frame after equals the frame before";

        EXPECT_EQ(NameOf(FindGumpAtPoint(150, 150, nullptr, false)), c.hitAtWindow);
        EXPECT_EQ(NameOf(FindGumpAtPoint(350, 390, nullptr, false)), c.hitAtField);

        // Without this the focus could be left from the previous case and hide a refused request.
        ClearKeyboardFocus();
        SetKeyboardFocus(field_);
        EXPECT_EQ(NameOf(KeyboardFocusGump()), c.focusAfterAsking);
    }
}

TEST_F(ScreenChoice, AModalLoginBoxTakesNoPointerInTheWorld) {
    // Outside the world the modal box lets its own field be hit. In the world it must neither take
    // the pointer nor pass it to the field.
    TheWindowList().ModalGump = login_;
    ResetContextObject(TheGameSession());
    EXPECT_EQ(NameOf(FindGumpAtPoint(350, 390, nullptr, false)), "password field");
    TheGameSession().Begin();
    EXPECT_EQ(NameOf(FindGumpAtPoint(350, 390, nullptr, false)), "none");
    TheWindowList().ModalGump.Reset();
}

} // namespace
