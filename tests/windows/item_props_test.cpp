/*
 * The tests send hover and click notices to the item property display and check which window
 * results, where it stands, what it says and how it is drawn. The fixture supplies the art, the
 * texts and three objects, and the tests then work through the display's global state, its hooks
 * and a fake clock. Time moves by calls on that clock, and a delay that has run out shows its
 * effect at the next notice or tick hook, so a test advances first and ticks afterwards. A test
 * that wants a fresh window closes the old one and flushes the closed gumps before it opens the
 * next.
 */
#include "core/call_hook.h"
#include "display/cursor_state.h"
#include "display/display_geometry.h"
#include "display/pointer_input.h"
#include "platform/headless/headless_display.h"
#include "resources/account_features.h"
#include "resources/cliloc.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "testkit/cliloc_writer.h"
#include "testkit/fake_clock.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "ui/desktop_layout.h"
#include "ui/game_window_kinds.h"
#include "ui/html_view.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/item_props_gump.h"
#include "windows/properties/property_cache.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <memory>
#include <string>

namespace {

constexpr uint32_t ItemBit = 0x40000000u;
constexpr uint32_t Lamp = ItemBit | 1;
constexpr uint32_t Sword = ItemBit | 2;
constexpr uint32_t Bare = ItemBit | 3;
constexpr uint16_t Background = 0x0842;
constexpr uint16_t Edge = 0x1CE7;
constexpr uint16_t Side = 0x2D6B;
constexpr uint16_t IconColour = 0x03E0;

// A function-local static, because the press position callback captures nothing and must still
// reach the value. It outlives each test, so SetUp clears it.
Point& PressPoint() {
    static Point point;
    return point;
}

// Gives each test the same three objects, with no window opened yet. Window() and Expanded() read
// the global display state afresh on each call, so they stay right after a window is closed and
// replaced.
class ItemPropsTest : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        // Background, edge and side get three different colours so that the pixel test can tell
        // which art covers a point.
        AddPlain(ItemPropsGump::BackgroundArt, 8, 8, Background);
        AddPlain(ItemPropsGump::EdgeArt, 8, 8, Edge);
        AddPlain(ItemPropsGump::SideArt, 8, 8, Side);
        AddPlain(ItemPropsGump::CollapsedArt, 20, 16, IconColour);
        AddPlain(ItemPropertiesIconGump::FollowArt, 18, 14, IconColour);
        AddPlain(ItemPropertiesIconGump::ClickArt, 16, 12, IconColour);
        AddPlain(ItemPropsGump::CollapseButtonArt, 12, 12, 0x7C00);
        AddPlain(ItemPropsGump::CollapseButtonPressedArt, 12, 12, 0x7C00);
        WriteArt();
        // The words carry no argument slots, so Place can pass empty arguments and the tests can
        // compare exact titles.
        MegaCliloc::AddRecords(testkit::EncodeCliloc({{1000001, "Lamp"},
                                                      {1000002, "Sword"},
                                                      {1000003, "bright"},
                                                      {1000004, "sharp"},
                                                      {1000005, "long"},
                                                      {1000006, "heavy"},
                                                      {1042971, "~1_NOTHING~"}}));
        // InstallDisplay takes ownership through the unique_ptr. The raw pointer is kept only to
        // set key states, and the fixture must not delete it.
        display_ = new platform::HeadlessDisplay();
        platform::InstallDisplay(std::unique_ptr<platform::Display>(display_));
        AccountFeatures::SetCharacterListFlags(0x20);
        // The home lies far from the pointer and press positions used below, so a window placed
        // beside the pointer cannot be mistaken for one placed at home. Tests about the home set
        // their own values.
        TheDesktopLayout().itemPropsX = 2000;
        TheDesktopLayout().itemPropsY = 2000;
        TheOptionValues().itemPropsIcon = true;
        InstallItemPropsHooks();
        PressPoint() = {};
        ThePointerInput().lastPressPosition = [](int32_t& x, int32_t& y) {
            x = PressPoint().x;
            y = PressPoint().y;
        };
        // The first entry becomes the title and the later ones the body. Sword has four entries,
        // which the display time test counts, and Bare has one, which leaves nothing for a body.
        Place(Lamp, {{1000001, u""}, {1000003, u""}});
        Place(Sword, {{1000002, u""}, {1000004, u""}, {1000005, u""}, {1000006, u""}});
        Place(Bare, {{1000001, u""}});
    }
    void TearDown() override {
        // The features set in SetUp are global, so they are put back before the base fixture is
        // torn down.
        ResetAccountFeatures();
        BookWindowFixture::TearDown();
    }
    // Creates the object first and then fills its list entry by entry. The list takes effect with
    // FinishPropertyList, which also refreshes a window already showing that serial.
    static void Place(uint32_t serial, std::initializer_list<std::pair<uint32_t, const char16_t*>> lines) {
        DynamicObject* item = NewDynamicObject(serial, 0x0EED, 0);
        item->PlaceAt(50, 50, 0);
        for (const auto& [textId, arguments] : lines) {
            AddPropertyEntry(serial, 1, textId, arguments);
        }
        FinishPropertyList(serial);
    }
    // Sets the cursor position that the follow mouse placement is measured from. Single click
    // placement uses PressPoint instead.
    static void PointAt(int32_t x, int32_t y) {
        TheCursorState().imageX = x;
        TheCursorState().imageY = y;
    }
    // Null while no window exists, so a test asserts Expanded() or checks for null before it uses
    // the result.
    static ItemPropsGump* Window() { return TheItemPropsState().window.Get(); }
    // Hover and Click go through the same entry point and differ in the second argument alone: 0
    // for a hover, 1 for a click.
    static void Hover(uint32_t serial) { ItemProps::OnHover(serial, 0, 1); }
    static void Click(uint32_t serial) { ItemProps::OnHover(serial, 1, 1); }
    // Writes the mode straight into the state and leaves the ItemPropsMode option untouched, so
    // the effects of an option change stay out of the test.
    static void Mode(int32_t mode) { TheItemPropsState().mode = mode; }
    // False both for a missing window and for a collapsed one. Where the difference matters, a
    // test asks Window() or IsCollapsed() itself.
    static bool Expanded() { return Window() != nullptr && !Window()->IsCollapsed(); }
    // Keeps the low byte of each character, which is enough for the ASCII texts used here and
    // allows a comparison with plain literals.
    static std::string Narrow(const WideString& text) {
        std::string narrow;
        for (int i = 0; i < text.Length(); ++i) {
            narrow += static_cast<char>(text.c_str()[i]);
        }
        return narrow;
    }

    testkit::FakeClock clock_{10000};
    platform::HeadlessDisplay* display_ = nullptr;
};

// The delay is 400 ms and belongs to one object. The clock starts at 10000, the sword is hovered
// at 10399, so at 10798 only 399 ms have passed for it, and the window may open at 10799.
TEST_F(ItemPropsTest, AHoverOpensAfterItsDelayAndAnotherObjectStartsItAgain) {
    PointAt(400, 200);
    Hover(Lamp);
    clock_.Advance(399);
    Hover(Sword);
    EXPECT_EQ(Window(), nullptr) << "the lamp's delay was not over";
    clock_.Advance(399);
    CallHook(&GameWindowKinds::tickItemProps);
    EXPECT_EQ(Window(), nullptr) << "the sword's delay started again";
    clock_.Advance(1);
    CallHook(&GameWindowKinds::tickItemProps);
    ASSERT_TRUE(Expanded());
    EXPECT_EQ(TheItemPropsState().currentSerial, Sword);
    EXPECT_FALSE(TheItemPropsState().hoverPending);
    // Hovering the object already shown, even after another full delay, must not create a second
    // window. The loop counts windows of this kind in the gump list, because the state holds just
    // one of them.
    Hover(Sword);
    clock_.Advance(400);
    Hover(Sword);
    int windows = 0;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        windows += gump->Is(ItemPropsGump::kKind) ? 1 : 0;
    }
    EXPECT_EQ(windows, 1);

    // Hiding collapses the window instead of destroying it, so Window() is still valid here while
    // the shown serial goes back to 0.
    CallHook(&GameWindowKinds::hideItemProps);
    EXPECT_TRUE(Window()->IsCollapsed());
    EXPECT_EQ(TheItemPropsState().currentSerial, 0u);
    EXPECT_EQ(Window()->Icon(), nullptr) << "the icon goes when the window comes home";
}

TEST_F(ItemPropsTest, TheHoverDelayEndsAcrossTheClockWrap) {
    // The start is 256 ms before the 32-bit wrap, so 399 ms later the clock reads 143. The
    // unsigned difference is still 399, one short of the delay, although the plain values now
    // compare the other way round.
    clock_.Set(0xFFFFFF00u);
    Hover(Lamp);
    clock_.Advance(399);
    ASSERT_LT(clock_.Now(), 0xFFFFFF00u) << "the clock wrapped";
    CallHook(&GameWindowKinds::tickItemProps);
    EXPECT_EQ(Window(), nullptr);
    clock_.Advance(1);
    CallHook(&GameWindowKinds::tickItemProps);
    EXPECT_TRUE(Expanded());
}

// The mode state machine: which notices act in which mode, with the clock driven by the test.
TEST_F(ItemPropsTest, EachModeActsOnItsOwnNotices) {
    // Each row sends one notice, waits and ticks once. The mode numbers are 0 for at icon, 1 for
    // always up, 2 for follow mouse and 3 for single click.
    struct Case {
        const char* edge;
        int32_t mode;
        bool click;
        uint32_t waited;
        bool expanded;
    } cases[] = {
        {"at icon, hover held", 0, false, 400, true},
        {"at icon, hover too short", 0, false, 399, false},
        {"always up acts at once", 1, false, 0, true},
        {"follow mouse, hover held", 2, false, 400, true},
        {"follow mouse ignores clicks", 2, true, 400, false},
        {"single click ignores hovers", 3, false, 400, false},
        {"single click acts at once", 3, true, 0, true},
    };
    for (const Case& c : cases) {
        // Clears the pending hover and the shown serial of the previous row. The window handle is
        // cleared too, which is why the row before has to close its window while it can still
        // reach it.
        TheItemPropsState() = {};
        Mode(c.mode);
        (c.click ? Click : Hover)(Lamp);
        clock_.Advance(c.waited);
        CallHook(&GameWindowKinds::tickItemProps);
        EXPECT_EQ(Expanded(), c.expanded) << c.edge;
        // Rows that ignore the notice may leave no window at all, so the clean-up has to allow for
        // null.
        if (Window() != nullptr) {
            Window()->Close();
            FlushClosedGumps();
        }
    }
}

TEST_F(ItemPropsTest, ASingleClickShowsTheListForThreeSecondsAndHalfASecondALine) {
    Mode(ItemPropsState::SingleClick);
    Click(Sword);
    ASSERT_TRUE(Expanded());
    CallHook(&GameWindowKinds::hideItemProps);
    EXPECT_TRUE(Expanded()) << "a hide before the time is over is ignored";
    // The sword has four lines, the title among them, so its time is 3000 + 4 * 500 = 5000 ms. At
    // 4999 ms the window must still be up, and one more millisecond ends it.
    clock_.Advance(3000 + 4 * 500 - 1);
    CallHook(&GameWindowKinds::tickItemProps);
    EXPECT_TRUE(Expanded());
    clock_.Advance(1);
    CallHook(&GameWindowKinds::tickItemProps);
    EXPECT_FALSE(Expanded());
}

// A held button blocks the timed opening and also a change of object in an open window. The one
// thing it lets through is always up creating a window where there is none.
TEST_F(ItemPropsTest, AHeldButtonOpensNothingButTheAlwaysUpWindow) {
    display_->SetKeyDown(platform::vk::LeftButton, true);
    Mode(ItemPropsState::FollowMouse);
    Hover(Lamp);
    clock_.Advance(400);
    // This second notice comes after the full delay, so without the held button it would be the
    // one to open the window.
    Hover(Lamp);
    EXPECT_EQ(Window(), nullptr);
    Mode(ItemPropsState::AlwaysUp);
    Hover(Lamp);
    EXPECT_TRUE(Expanded()) << "always up opens a missing window";
    Hover(Sword);
    EXPECT_EQ(TheItemPropsState().currentSerial, Lamp)
        << "an open window keeps its object while a button is held";
    display_->SetKeyDown(platform::vk::LeftButton, false);
}

TEST_F(ItemPropsTest, OpensBesideThePointerUnlessAnEdgeIsInTheWay) {
    // The window goes left of and below the pointer by default. The flags right and above tell
    // which of the two directions has to flip for want of room.
    struct Case {
        const char* edge;
        Point pointer;
        bool right, above;
    } cases[] = {
        {"middle", {400, 200}, false, false},
        {"near the left edge", {40, 200}, true, false},
        {"near the bottom edge", {400, 470}, false, true},
        {"less than the height from the bottom edge", {400, 400}, false, true},
        {"bottom left corner", {30, 475}, true, true},
    };
    for (const Case& c : cases) {
        TheItemPropsState() = {};
        PointAt(c.pointer.x, c.pointer.y);
        Mode(ItemPropsState::FollowMouse);
        Hover(Sword);
        clock_.Advance(400);
        CallHook(&GameWindowKinds::tickItemProps);
        ItemPropsGump* window = Window();
        ASSERT_TRUE(Expanded()) << c.edge;
        const int32_t width = window->Width(), height = window->Height();
        // Sideways and below there is a gap of 10, above there is none. The pointer at 40, 200
        // puts the left side at 50 and the top at 210, while the pointer at 30, 475 puts the left
        // side at 40 and the bottom at 475.
        EXPECT_EQ(window->Left(), c.right ? c.pointer.x + 10 : c.pointer.x - width - 10) << c.edge;
        EXPECT_EQ(window->Top(), c.above ? c.pointer.y - height : c.pointer.y + 10) << c.edge;
        EXPECT_TRUE(window->Left() >= 0 && window->Left() + width <= TheDisplayGeometry().GameAreaSize.width)
            << c.edge;
        EXPECT_TRUE(window->Top() >= 0 && window->Top() + height <= TheDisplayGeometry().GameAreaSize.height)
            << c.edge;
        window->Close();
        FlushClosedGumps();
    }
}

TEST_F(ItemPropsTest, SingleClickPlacesByThePressAndTheFramedModesAtHome) {
    // With the press at 300, 100 the window's right side ends at 290 and its top is at 110. The
    // cursor position plays no part in this mode.
    PressPoint() = {300, 100};
    Mode(ItemPropsState::SingleClick);
    Click(Lamp);
    ASSERT_TRUE(Expanded());
    EXPECT_EQ(Window()->Left(), 300 - Window()->Width() - 10);
    EXPECT_EQ(Window()->Top(), 110);
    ASSERT_NE(Window()->Icon(), nullptr) << "the home is marked while the window floats";

    Window()->Close();
    FlushClosedGumps();
    TheDesktopLayout().itemPropsX = 20;
    TheDesktopLayout().itemPropsY = 30;
    Mode(ItemPropsState::AlwaysUp);
    Hover(Lamp);
    ASSERT_TRUE(Expanded());
    EXPECT_EQ(Window()->Left(), 20);
    EXPECT_EQ(Window()->Top(), 30);
    EXPECT_EQ(Window()->Icon(), nullptr);
    // The frame takes 4 on each side, 20 for the title bar and 4 at the bottom. That leaves the
    // text at least 270 by 120, however short the list is.
    EXPECT_GE(Window()->Width(), 270 + 8);
    EXPECT_GE(Window()->Height(), 120 + 24);

    // A home near the corner brings the whole window onto the screen, not just a part of it.
    Window()->Close();
    FlushClosedGumps();
    TheDesktopLayout().itemPropsX = TheDisplayGeometry().GameAreaSize.width - 40;
    TheDesktopLayout().itemPropsY = TheDisplayGeometry().GameAreaSize.height - 40;
    Hover(Lamp);
    ASSERT_TRUE(Expanded());
    // The home is 40 from the right and bottom sides, far less than the window's size, so the
    // window is shifted until its far sides meet those of the game area.
    EXPECT_EQ(Window()->Left() + Window()->Width(), TheDisplayGeometry().GameAreaSize.width);
    EXPECT_EQ(Window()->Top() + Window()->Height(), TheDisplayGeometry().GameAreaSize.height);
}

TEST_F(ItemPropsTest, BodiesOfEachModeAndAVanishedObject) {
    Mode(ItemPropsState::SingleClick);
    // One entry gives a title and no body, and in single click mode the window then shrinks to the
    // title bar.
    Click(Bare);
    ASSERT_TRUE(Expanded());
    EXPECT_FALSE(Window()->HasBody());
    EXPECT_FALSE(Window()->BodyView()->IsVisible()) << "only the title bar";
    EXPECT_EQ(Window()->Height(), 22);
    EXPECT_EQ(Narrow(Window()->Title()), "<CENTER>Lamp</CENTER>");

    Window()->Close();
    FlushClosedGumps();
    Mode(ItemPropsState::AtIcon);
    // Sets the serial and links a window by hand instead of waiting out a hover. Refresh then
    // fills the window from the current serial.
    TheItemPropsState().currentSerial = Bare;
    (new ItemPropsGump())->Link(nullptr);
    ItemProps::Refresh(false);
    EXPECT_TRUE(Window()->BodyView()->IsVisible()) << "the framed modes always show a body";
    EXPECT_NE(Window()->Body().Length(), 0);

    // Once the object is gone, its serial no longer finds anything, and a refresh must replace the
    // old text rather than keep it.
    FindObjectBySerial(Bare)->Release();
    ItemProps::Refresh(false);
    EXPECT_EQ(Narrow(Window()->Body()), "No Data");
}

TEST_F(ItemPropsTest, AListForTheShownObjectRefreshesInPlaceAndNeverOpensACollapsedWindow) {
    Mode(ItemPropsState::AlwaysUp);
    Hover(Lamp);
    ASSERT_TRUE(Expanded());
    // Moves the window away from its home, so that a refresh which placed it again would show up
    // in the position checks.
    Window()->MoveTo(33, 44, false);
    ClearPropertyList(Lamp);
    // The lamp's new list carries the sword's text, so the changed title proves that the new list
    // was read while the serial stayed the same.
    AddPropertyEntry(Lamp, 2, 1000002, u"");
    FinishPropertyList(Lamp);
    EXPECT_EQ(Narrow(Window()->Title()), "<CENTER>Sword</CENTER>");
    EXPECT_EQ(Window()->Left(), 33);
    EXPECT_EQ(Window()->Top(), 44);

    Window()->OnRButtonUp(5, 5);
    EXPECT_TRUE(Window()->IsCollapsed());
    EXPECT_EQ(TheItemPropsState().mode, ItemPropsState::FollowMouse) << "collapsing leaves always up";
    // The same call that refreshed the expanded window must leave the collapsed one as it is.
    FinishPropertyList(Lamp);
    EXPECT_TRUE(Window()->IsCollapsed());
}

TEST_F(ItemPropsTest, ADoubleClickOnTheCollapsedWindowCyclesAndStoresTheMode) {
    SetTextOption(u"ItemPropsMode", u"Follow Mouse");
    auto* window = new ItemPropsGump();
    window->Link(nullptr);
    // Starting from follow mouse, the mode goes 2, 3, 0, 1 and back to 2. The clock stands still
    // between the two clicks, so they count as a double click.
    const char* expected[] = {"Single Click", "At Icon", "Always Up", "Follow Mouse"};
    for (const char* text : expected) {
        window->OnLButtonDown(2, 2);
        window->OnLButtonUp(2, 2);
        window->OnLButtonDown(2, 2);
        window->OnLButtonUp(2, 2);
        EXPECT_STREQ(GetTextOption(u"ItemPropsMode"), text);
        // Collapses without touching the mode. A normal collapse would turn always up into follow
        // mouse, and the double click after it would then store Single Click instead of Follow
        // Mouse.
        window->CollapseQuietly();
    }
    EXPECT_EQ(TheItemPropsState().mode, ItemPropsState::FollowMouse);
}

TEST_F(ItemPropsTest, TheModeOptionSetElsewhereMovesTheDisplayByItsFirstWords) {
    struct Case {
        const char16_t* text;
        int32_t mode;
        const char* edge;
    };
    // The rows build on each other, so their order matters: the unknown name expects the always up
    // mode that the row before it left behind. Names match whatever their case, and text after a
    // full name is ignored.
    const Case cases[] = {
        {u"At Icon", ItemPropsState::AtIcon, "a mode's own name"},
        {u"single click", ItemPropsState::SingleClick, "case aside"},
        {u"Always Up and away", ItemPropsState::AlwaysUp, "a name followed by more"},
        {u"Sideways", ItemPropsState::AlwaysUp, "no mode's name: the mode stays"},
        {u"Follow Mouse", ItemPropsState::FollowMouse, "back to the first mode"},
    };
    for (const Case& c : cases) {
        SetTextOption(u"ItemPropsMode", c.text);
        EXPECT_EQ(TheItemPropsState().mode, c.mode) << c.edge;
    }
}

TEST_F(ItemPropsTest, AModeTakenFromTheOptionAsksAgainForOutdatedLists) {
    constexpr uint32_t Elsewhere = ItemBit | 9;
    Mode(ItemPropsState::SingleClick);
    // Dropping a list marks it outdated but does not queue a request by itself, as the count of 0
    // below shows. The request follows when the option really changes the mode.
    DropPropertyList(Elsewhere);
    SetTextOption(u"ItemPropsMode", u"Single Click");
    EXPECT_EQ(ThePropertyRequestQueue().count(Elsewhere), 0u) << "the mode the display has asks nothing";
    SetTextOption(u"ItemPropsMode", u"Follow Mouse");
    EXPECT_EQ(TheItemPropsState().mode, ItemPropsState::FollowMouse);
    EXPECT_EQ(ThePropertyRequestQueue().count(Elsewhere), 1u);
}

TEST_F(ItemPropsTest, CollapsingTheAlwaysUpWindowStoresTheNewModeWithoutTakingItAgain) {
    constexpr uint32_t Elsewhere = ItemBit | 9;
    SetTextOption(u"ItemPropsMode", u"Always Up");
    Hover(Lamp);
    ASSERT_TRUE(Expanded());
    DropPropertyList(Elsewhere);
    // Collapsing writes the option, and an option write can change the mode and ask for outdated
    // lists. The empty queue shows that this write is not treated as such a change.
    Window()->Collapse();
    EXPECT_STREQ(GetTextOption(u"ItemPropsMode"), "Follow Mouse");
    EXPECT_EQ(TheItemPropsState().mode, ItemPropsState::FollowMouse);
    EXPECT_EQ(ThePropertyRequestQueue().count(Elsewhere), 0u) << "collapsing is no mode change of its own";
}

// The framed window's picture: background inside, the edge art over the title bar and the bottom
// edge, the side art down both sides.
TEST_F(ItemPropsTest, TheFramedPictureMatchesPixelByPixel) {
    TheDesktopLayout().itemPropsX = 0;
    TheDesktopLayout().itemPropsY = 0;
    Mode(ItemPropsState::AtIcon);
    TheItemPropsState().currentSerial = Sword;
    (new ItemPropsGump())->Link(nullptr);
    ItemProps::Refresh(false);
    ItemPropsGump* window = Window();
    const Image16* picture = window->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    const int32_t width = window->Width(), height = window->Height();
    // The order of the checks decides the corners. The title bar rows come first, so the point 0,
    // 5 is edge art, while at the bottom the sides win: 0, height - 1 is side art and 10, height -
    // 1 is edge art.
    auto expected = [&](int32_t x, int32_t y) -> uint16_t {
        if (y < 20) {
            return Edge;
        }
        if (x < 4 || x >= width - 4) {
            return Side;
        }
        return y >= height - 4 ? Edge : Background;
    };
    WritePicture(*window, "item_props.png");
    // Counts the wrong pixels so that a broken picture gives one failure with a number instead of
    // one for each pixel.
    int wrong = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            wrong += picture->PixelAt(x, y) == expected(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(window->TitleView()->Left(), 4);
    EXPECT_EQ(window->BodyView()->Top(), 20);
    // The body gives up 20 for the title bar above it and 4 for the edge below it.
    EXPECT_EQ(window->BodyView()->Height(), height - 24);
}

} // namespace
