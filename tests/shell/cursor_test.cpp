/*
 * Drives the mouse cursor on a headless display and checks its shape tables, hot spots, pictures,
 * kind requests, drawing and timer. The arts come from a map held in this file: the fixture fills
 * it, and the cursor reads it through a lookup function. The fixture opens the window, sets the
 * cursor up and shows it before a test body runs. Tests then change the pointer, the game session
 * or the requested kind, and read back the shape, the pixels of the last presented frame or the
 * wake events the timer posts.
 */
#include "display/cursor.h"
#include "display/display_backend.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "gfx/rle_image.h"
#include "net/account_session.h"
#include "platform/headless/headless_display.h"
#include "shell/main_window.h"
#include "testkit/fresh_state.h"
#include "testkit/headless_driver.h"
#include "testkit/rle_art_writer.h"
#include "world/game_session.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr uint16_t Marker = 0x03E0;
constexpr uint16_t Ink = 0x7C1F;
constexpr int32_t PeaceArrowArt = 0x6073;
constexpr int32_t PeaceArrowSecondArt = 0x6074;
// The table test gives shape 40 the same two arts, and the direction test writes the offset as 23:
// 17 + 23 = 40.
constexpr int PeaceArrowShape = 17 + PeaceShapeOffset;

// LookUp is a free function with no access to the fixture, so the arts live in a static here. They
// outlast a test, which is why SetUp clears them.
std::map<int32_t, RleImage>& Arts() {
    static std::map<int32_t, RleImage> arts;
    return arts;
}

// An art that was not put in the map gives null, which is how the tests present a shape without
// art.
const RleImage* LookUp(int32_t artId) {
    const auto found = Arts().find(artId);
    return found != Arts().end() ? &found->second : nullptr;
}

// An 8 x 6 arrow: marker row 0 with the x marker at column markerX, the y marker starting row markerY.
RleImage MakeArrow(int markerX, int markerY) {
    std::vector<uint16_t> pixels(8 * 6, Ink);
    for (int x = 0; x < 8; ++x) {
        pixels[static_cast<size_t>(x)] = x == markerX ? Marker : 0x0001;
    }
    // Starts at row 1 so that column 0 does not overwrite row 0. MakeArrow(3, 4) has its markers
    // at index 3 and at index 4 * 8 = 32.
    for (int y = 1; y < 6; ++y) {
        pixels[static_cast<size_t>(y * 8)] = y == markerY ? Marker : 0x0001;
    }
    return *RleImage::FromRecord(testkit::EncodeRleArt(8, 6, pixels));
}

class Cursor : public testkit::FreshStateTest {
  protected:
    void SetUp() override {
        Arts().clear();
        Arts().emplace(PeaceArrowArt, MakeArrow(3, 4));
        // A single row of two Ink pixels holds no marker, so the second art has no hot spot to
        // offer.
        Arts().emplace(PeaceArrowSecondArt, *RleImage::FromRecord(testkit::EncodeRleArt(2, 1, {{Ink, Ink}})));
        driver.OpenMainWindow();
        InitCursor();
        PrepareCursorArtFrom(LookUp);
        SetCursorVisible(1);
        // No game session is active yet, so this request ends as kind 17, the arrow whose arts
        // were put in above.
        SetCursorKind(0);
    }
    // The frame is stored row after row, so pixel (98, 47) is at 47 * width + 98. Present a frame
    // first and stay inside its size: nothing here checks the range.
    uint16_t FramePixel(int x, int y) {
        return driver.Display().lastFrame[static_cast<size_t>(y * driver.Display().lastFrameSize.width + x)];
    }
    testkit::HeadlessDriver driver;
};

TEST_F(Cursor, HotSpotsComeFromTheMarkersAndAShapeWithoutMarkersKeepsZero) {
    EXPECT_EQ(CursorShapeAt(PeaceArrowShape).firstArt, PeaceArrowArt);
    EXPECT_EQ(CursorShapeAt(PeaceArrowShape).lastArt, PeaceArrowSecondArt);
    EXPECT_EQ(CursorShapeAt(PeaceArrowShape).hotSpotX, 3);
    EXPECT_EQ(CursorShapeAt(PeaceArrowShape).hotSpotY, 4)
        << "the second art has no marker and keeps the first's";
    EXPECT_TRUE(CursorShapeAt(PeaceArrowShape).loaded);
    EXPECT_EQ(CursorShapeAt(16).hotSpotX, 0) << "no art at all";
    EXPECT_TRUE(CursorShapeAt(16).loaded);
    EXPECT_EQ(CursorShapeAt(0).firstArt, 0x6053);
    EXPECT_EQ(CursorShapeAt(8).firstArt, 0x6053);
    EXPECT_EQ(CursorShapeAt(45).firstArt, 0x6079);
}

TEST_F(Cursor, EachShapeOfAGroupHasItsOwnArt) {
    struct Case {
        int shape;
        int32_t firstArt, lastArt;
    };
    // Shapes 0 to 7 and 8 to 15 share eight arts, so 7 and 15 both give 0x605A. Shape 17 owns two
    // arts, which moves the later ones up by one: 18 has 0x605E. The peace set repeats the pattern
    // 23 shapes and 23 arts further on: 0 has 0x6053 and 23 has 0x606A.
    const Case cases[] = {
        {0, 0x6053, 0x6053},  {1, 0x6054, 0x6054},  {7, 0x605A, 0x605A},  {8, 0x6053, 0x6053},
        {13, 0x6058, 0x6058}, {15, 0x605A, 0x605A}, {16, 0x605B, 0x605B}, {17, 0x605C, 0x605D},
        {18, 0x605E, 0x605E}, {19, 0x605F, 0x605F}, {20, 0x6060, 0x6060}, {22, 0x6062, 0x6062},
        {23, 0x606A, 0x606A}, {26, 0x606D, 0x606D}, {30, 0x6071, 0x6071}, {38, 0x6071, 0x6071},
        {39, 0x6072, 0x6072}, {40, 0x6073, 0x6074}, {45, 0x6079, 0x6079},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CursorShapeAt(c.shape).firstArt, c.firstArt) << c.shape;
        EXPECT_EQ(CursorShapeAt(c.shape).lastArt, c.lastArt) << c.shape;
    }
}

TEST_F(Cursor, ADirectionArrowTakesItsHotSpotFromItsOwnArt) {
    Arts().emplace(0x606C, MakeArrow(5, 2));
    // SetUp prepared the cursor before this art was in the map, so both steps run again to pick it
    // up.
    InitCursor();
    PrepareCursorArtFrom(LookUp);
    EXPECT_EQ(CursorShapeAt(2 + PeaceShapeOffset).hotSpotX, 5);
    EXPECT_EQ(CursorShapeAt(2 + PeaceShapeOffset).hotSpotY, 2);
    EXPECT_EQ(CursorShapeAt(10 + PeaceShapeOffset).hotSpotX, 5) << "the near arrow shares the art";
    EXPECT_EQ(CursorShapeAt(0 + PeaceShapeOffset).hotSpotX, 0) << "another direction's art has none";
}

TEST_F(Cursor, PicturesLeaveTheMarkerRowAndColumnsTransparent) {
    const CursorPicture& picture = CursorPictureFor(PeaceArrowArt);
    ASSERT_EQ(picture.width, 8);
    ASSERT_EQ(picture.height, 6);
    EXPECT_EQ(picture.pictureA[3], 0) << "marker row";
    EXPECT_EQ(picture.pictureA[8 * 4], 0) << "marker column";
    // The art has Ink at row 2, column 7, so the zero shows that the last column is dropped
    // although it holds no marker.
    EXPECT_EQ(picture.pictureA[8 * 2 + 7], 0) << "last column";
    EXPECT_EQ(picture.pictureA[8 * 2 + 1], Ink);
}

TEST_F(Cursor, AMalformedArtGivesNoPicture) {
    auto record = testkit::EncodeRleArt(4, 2, std::vector<uint16_t>(8, Ink));
    record.resize(record.size() - 6);
    EXPECT_FALSE(RleImage::FromRecord(record).has_value())
        << "the art lookup refuses it, so the cursor sees none";
    // This art was never put in the map, so the lookup answers null, just as it would for a record
    // that could not be read.
    EXPECT_EQ(CursorPictureFor(0x6060).width, 0);
}

TEST_F(Cursor, KindRequestsFollowTheWorldAndTheBusyCount) {
    SetCursorKind(19);
    EXPECT_EQ(GetCursorKind(), 17) << "outside the world every request shows the normal arrow";
    TheGameSession().Begin();
    SetCursorKind(19);
    EXPECT_EQ(GetCursorKind(), 19);
    BeginBusyCursor();
    EXPECT_EQ(GetCursorKind(), 19) << "the busy count alone changes nothing";
    SetCursorKind(0);
    EXPECT_EQ(GetCursorKind(), 20);
    EndBusyCursor();
    // Two ends follow one explicit begin, and the cursor then behaves as with no busy count: kind
    // 0 is granted, and a single request for 20 is enough to hold the busy cursor.
    EndBusyCursor();
    SetCursorKind(0);
    EXPECT_EQ(GetCursorKind(), 0);
    SetCursorKind(20);
    SetCursorKind(17);
    EXPECT_EQ(GetCursorKind(), 20) << "asking for the busy cursor raises the count";
    EndBusyCursor();
    RestoreDefaultCursor(33);
    EXPECT_EQ(GetCursorKind(), 0);
    RestoreDefaultCursor(9);
    EXPECT_EQ(GetCursorKind(), 17);
}

TEST_F(Cursor, ShapesFollowDirectionDistanceAndPeace) {
    TheGameSession().Begin();
    SetCursorKind(0);
    struct Case {
        int x, y, shape;
    };
    // Without a player every shape is of the peace set.
    const Case cases[] = {{320, 10, 0 + 23}, {320, 200, 8 + 23}, {630, 240, 2 + 23}, {700, 240, 17 + 23}};
    for (const Case& c : cases) {
        MoveCursorImage(c.x, c.y);
        EXPECT_EQ(CurrentCursorShape(), c.shape) << c.x << "," << c.y;
    }
}

TEST_F(Cursor, TheFrameShowsTheCursorAtTheHotSpotAndTheBufferStaysAsItWas) {
    std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x1111});
    // Puts the ring's start at row 100, column 17, so drawing that took the buffer's first pixel
    // for the screen's corner would miss the places checked below.
    TheDisplayGeometry().ScreenRingStart = 640 * 100 + 17;
    driver.Display().pointer = {100, 50};
    const std::vector<uint16_t> before = ScreenBuffer().pixels;
    PresentFrame();
    EXPECT_EQ(ScreenBuffer().pixels, before);
    // The hot spot (3, 4) under the pointer (100, 50) puts the picture's corner at (97, 46). Its
    // columns run from 97 to 104, so x = 105 below is the first one beside it.
    EXPECT_EQ(FramePixel(100 - 3 + 1, 50 - 4 + 1), Ink) << "picture pixel (1, 1)";
    EXPECT_EQ(FramePixel(100 - 3, 50 - 4), 0x1111) << "the marker corner stays transparent";
    EXPECT_EQ(FramePixel(100 - 3 + 8, 50), 0x1111);
    int32_t width = 0, height = 0;
    GetCursorImageSize(width, height);
    EXPECT_EQ(width, 8);
    EXPECT_FALSE(IsCursorRedrawPending());
}

TEST_F(Cursor, ACursorAtTheEdgeIsDrawnOnlyInsideTheGameArea) {
    // The picture's corner falls at (636, 475), so its right columns and last row lie outside.
    // Pixel (639, 479) is picture pixel (3, 4), which is Ink.
    driver.Display().pointer = {639, 479};
    PresentFrame();
    EXPECT_EQ(FramePixel(639, 479), Ink);
    driver.Display().pointer = {-20, -20};
    PresentFrame();
    EXPECT_EQ(driver.Display().lastFrame.size(), 640u * 480u);
}

TEST_F(Cursor, TheTimerWakeMovesTheCursorOnThePresentedScreen) {
    std::fill(ScreenBuffer().pixels.begin(), ScreenBuffer().pixels.end(), uint16_t{0x1111});
    driver.Display().pointer = {100, 50};
    PresentFrame();
    const int presents = driver.Display().presentCount;
    // Called directly, without the timer running, so the count of presents depends on the pointer
    // alone.
    OnCursorTimerWake();
    EXPECT_EQ(driver.Display().presentCount, presents) << "the pointer did not move";
    driver.Display().pointer = {300, 200};
    OnCursorTimerWake();
    EXPECT_EQ(driver.Display().presentCount, presents + 1);
    EXPECT_EQ(FramePixel(98, 47), 0x1111) << "the old place shows the background again";
    EXPECT_EQ(FramePixel(298, 197), Ink);
}

// Waits at most 200 times 50 ms, ten seconds, and passes over events of other kinds. The timer is
// stopped while the driver it posts to still exists.
TEST(CursorTimer, PostsWakeUpsToTheMainLoop) {
    testkit::HeadlessDriver driver;
    StartCursorTimer();
    platform::Event event;
    bool woken = false;
    for (int attempt = 0; attempt < 200 && !woken; ++attempt) {
        woken = driver.Display().WaitEvent(event, 50) && event.kind == platform::EventKind::Wake;
    }
    StopCursorTimer();
    EXPECT_TRUE(woken);
}

// Each try counts as 10 ms even when another event ends the wait early, so the limit is an upper
// bound. Events of other kinds are taken from the queue and lost.
bool WokenWithin(testkit::HeadlessDriver& driver, int32_t milliseconds) {
    platform::Event event;
    for (int32_t waited = 0; waited < milliseconds; waited += 10) {
        if (driver.Display().WaitEvent(event, 10) && event.kind == platform::EventKind::Wake) {
            return true;
        }
    }
    return false;
}

// An idle program is not woken forty times a second for a pointer that rests; the next pointer
// input that reaches the main window wakes the timer again.
TEST_F(Cursor, TheTimerRestsWhileThePointerRestsUntilPointerInput) {
    driver.Display().pointer = {100, 50};
    PresentFrame();
    StartCursorTimer();
    ASSERT_TRUE(WokenWithin(driver, 2000));
    driver.Display().pointer = {300, 200};
    OnCursorTimerWake();
    EXPECT_FALSE(IsCursorTimerResting()) << "the pointer moved";
    // The pointer has not moved since the call before, and this second look is what puts the timer
    // to rest.
    OnCursorTimerWake();
    EXPECT_TRUE(IsCursorTimerResting());
    WokenWithin(driver, 50); // a wake-up already on its way
    EXPECT_FALSE(WokenWithin(driver, 300)) << "no wake-up while the pointer rests";

    // Handed straight to the window procedure, since it is input reaching the main window, not a
    // new pointer position on the display, that must wake the timer.
    MainWindowProc({.kind = platform::EventKind::PointerMove, .x = 10, .y = 10});
    EXPECT_FALSE(IsCursorTimerResting());
    EXPECT_TRUE(WokenWithin(driver, 2000));
    StopCursorTimer();
}

} // namespace
