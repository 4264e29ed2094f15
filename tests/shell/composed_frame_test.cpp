#include "display/screen_buffer.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "testkit/demo_installation.h"
#include "testkit/headless_driver.h"
#include "testkit/install_fixture.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "view/world_view_frame.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t FramedPanelArt = 2310; // 270 x 170, a framed stone panel
constexpr int32_t StoneArt = 3604;       // 64 x 64 of plain stone

// A window on screen as the test expects to see it: its art at its place.
struct ShownArt {
    int32_t id;
    int32_t x, y, width, height;
    bool Covers(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// Checks of two blues, far from the browns and greys of the demo art.
uint16_t Background(int32_t x, int32_t y) {
    return ((x / 16 + y / 16) % 2 == 0) ? uint16_t{0x0010} : uint16_t{0x0217};
}

class ComposedFrame : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        ASSERT_TRUE(testkit::WriteDemoInstallation(Install().string()));
        OpenTableAsWritten();
        LoadHues();
        InitGumps();
    }
    void TearDown() override {
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        InitGumps();
        InstallFixture::TearDown();
    }

    // The screen pixel (x, y) of the buffer, read through the ring.
    static uint16_t& BufferAt(int32_t x, int32_t y) {
        ScreenBufferState& buffer = ScreenBuffer();
        const int64_t index = (PresentStartOffset() + int64_t{y} * buffer.width + x) % buffer.PixelCount();
        return buffer.pixels[static_cast<size_t>(index)];
    }

    static void PaintBackground() {
        const ScreenBufferState& buffer = ScreenBuffer();
        for (int32_t y = 0; y < buffer.height; ++y) {
            for (int32_t x = 0; x < buffer.width; ++x) {
                BufferAt(x, y) = Background(x, y);
            }
        }
    }

    // A plain art window, linked in front of every other.
    static Gump* OpenArt(const ShownArt& art) {
        Gump* gump = OpenGumpById(nullptr, art.id);
        gump->MoveTo(art.x, art.y, false);
        return gump;
    }

    // The front-most window's art where one covers the pixel, the background elsewhere; the
    // windows are listed back to front.
    static uint16_t ExpectedPixel(int32_t x, int32_t y, const std::vector<ShownArt>& shown) {
        for (auto art = shown.rbegin(); art != shown.rend(); ++art) {
            if (art->Covers(x, y)) {
                return GetGumpArtPixel(art->id, x - art->x, y - art->y);
            }
        }
        return Background(x, y);
    }

    // Counts the frame pixels that differ from the expectation and names the first of them.
    static void ExpectFrameShows(const platform::HeadlessDisplay& display,
                                 const std::vector<ShownArt>& shown) {
        const int32_t width = display.lastFrameSize.width;
        const int32_t height = display.lastFrameSize.height;
        ASSERT_EQ(display.lastFrame.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
        int64_t differing = 0;
        std::string first;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const uint16_t seen = display.lastFrame[static_cast<size_t>(y) * width + x];
                const uint16_t expected = ExpectedPixel(x, y, shown);
                if (seen != expected && differing++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(seen) +
                            " instead of " + std::to_string(expected);
                }
            }
        }
        EXPECT_EQ(differing, 0) << "first at " << first;
    }

    static uint16_t FramePixel(testkit::HeadlessDriver& driver, int32_t x, int32_t y) {
        const platform::HeadlessDisplay& display = driver.Display();
        return display.lastFrame[static_cast<size_t>(y) * display.lastFrameSize.width + x];
    }
};

TEST_F(ComposedFrame, WindowsOfArtCoverTheBackgroundFrontMostOnTopAndClosingRestoresIt) {
    testkit::HeadlessDriver driver;
    driver.OpenMainWindow();
    driver.Display().pointer = {4, 470};
    ASSERT_TRUE(ScreenBuffer().Exists());
    ASSERT_EQ(ScreenBuffer().width, 640);
    ASSERT_EQ(ScreenBuffer().height, 480);
    // The new buffer's full redraw of the world view, done before the background is painted: with
    // nothing in the world the view then leaves the buffer alone.
    RenderWorldView();
    PaintBackground();
    const std::vector<uint16_t> background = ScreenBuffer().pixels;

    // Back to front: two panels overlapping, and a stone square over the middle panel's corner.
    const ShownArt back{FramedPanelArt, 40, 50, 270, 170};
    const ShownArt middle{FramedPanelArt, 200, 140, 270, 170};
    const ShownArt front{StoneArt, 430, 270, 64, 64};
    OpenArt(back);
    Gump* middleWindow = OpenArt(middle);
    OpenArt(front);
    ASSERT_TRUE(driver.RunSteps(3));
    ASSERT_EQ(driver.Display().lastFrameSize, (platform::Size{640, 480}));

    // The overlaps would not tell front from back if the two arts agreed there.
    ASSERT_NE(GetGumpArtPixel(FramedPanelArt, 0, 60), GetGumpArtPixel(FramedPanelArt, 160, 150));
    EXPECT_EQ(FramePixel(driver, 20, 20), Background(20, 20)) << "no window here";
    EXPECT_EQ(FramePixel(driver, 100, 100), GetGumpArtPixel(FramedPanelArt, 60, 50)) << "the back panel only";
    EXPECT_EQ(FramePixel(driver, 200, 200), GetGumpArtPixel(FramedPanelArt, 0, 60))
        << "the middle panel's left edge over the back panel's stone";
    EXPECT_EQ(FramePixel(driver, 440, 300), GetGumpArtPixel(StoneArt, 10, 30)) << "the stone over the panel";
    ExpectFrameShows(driver.Display(), {back, middle, front});
    EXPECT_EQ(ScreenBuffer().pixels, background)
        << "the pixels under the windows went back after the present";

    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        EXPECT_TRUE(driver.WriteLastFramePng(std::string(folder) + "/composed_windows.png"));
    }

    middleWindow->Close();
    ASSERT_TRUE(driver.RunSteps(2));
    EXPECT_EQ(FramePixel(driver, 400, 200), Background(400, 200)) << "where only the closed window was";
    EXPECT_EQ(FramePixel(driver, 200, 200), GetGumpArtPixel(FramedPanelArt, 160, 150))
        << "the back panel shows again under the closed one";
    ExpectFrameShows(driver.Display(), {back, front});
    EXPECT_EQ(ScreenBuffer().pixels, background);
}

} // namespace
