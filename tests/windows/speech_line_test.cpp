/*
 * Checks the speech entry line drawn over the game view: its size, its place at the bottom edge,
 * its reuse of the pixel buffer and its optional frame rate prefix. The line is rendered anew at
 * each SetText, and the time between two renderings on the test clock gives the rate. The
 * fixture's glyphs have a fixed width, so the tests read text length from the line's width.
 */
#include "tests/windows/window_text_fixture.h"

#include "display/view_geometry.h"
#include "resources/hue_table.h"
#include "resources/unicode_font.h"
#include "settings/preferences.h"
#include "ui/mouse_capture.h"
#include "windows/view_overlays/speech_line_gump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Preferences and hues are shared state, so TearDown resets both before the base class cleans up.
class SpeechLine : public WindowTextFixture {
  protected:
    void TearDown() override {
        ThePreferenceState().frameCounter = false;
        HueTable().fill(HueEntry{});
        WindowTextFixture::TearDown();
    }
    // The text the line shows, read back from its width in 6-pixel blocks.
    static int32_t Characters(const SpeechLineGump& line) { return line.Width() / 6; }
};

TEST_F(SpeechLine, TheFrameCounterPrefixesTheRateOfTheRenderings) {
    ThePreferenceState().frameCounter = true;
    auto* line = new SpeechLineGump("hi", 0, 3);
    struct Case {
        const char* edge;
        uint32_t after;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {"two renderings in one millisecond", 0, "  0 fps "},
        {"20 ms apart", 20, " 50 fps "},
        {"3 ms apart", 3, "333 fps "},
        {"2 seconds apart", 2000, "  0 fps "},
    };
    for (const Case& c : cases) {
        // The clock moves before SetText because the gap is measured when the line is rendered.
        clock.Advance(c.after);
        line->SetText("hi", 0, 3);
        EXPECT_EQ(Characters(*line), static_cast<int32_t>(c.prefix.size() + 2)) << c.edge;
    }
    ThePreferenceState().frameCounter = false;
    line->SetText("hi", 0, 3);
    EXPECT_EQ(Characters(*line), 2) << "without the counter the text alone";
}

TEST_F(SpeechLine, TheLineSitsAtTheViewsBottomAndReusesItsBuffer) {
    auto* line = new SpeechLineGump("a longer line", 0, 3);
    EXPECT_EQ(line->Left(), 0);
    EXPECT_EQ(line->Top(), 480 - 10);
    EXPECT_TRUE(line->UsesGameAreaOffset());
    EXPECT_FALSE(line->IsClosedByCloseAll());
    // Keeps the address of the pixels. The next text is shorter, 5 characters of 6 pixels against
    // 13, so it must fit into the same memory.
    const uint16_t* buffer = line->LayerPicture(0)->pixels.data();
    line->SetText("short", 0, 3);
    EXPECT_EQ(line->Width(), 30);
    EXPECT_EQ(line->LayerPicture(0)->pixels.data(), buffer) << "a smaller rendering allocates nothing";
    // The last pixel of the 30 by 10 picture, which shows that the new text is drawn out to its
    // corner.
    EXPECT_EQ(line->LayerPicture(0)->PixelAt(29, 9), GlyphColour);
    line->SetText("", 0, 3);
    EXPECT_EQ(line->Width(), 2) << "at least 2 wide";

    SetMouseCapture(line);
    line->OnLButtonDown(1, 1);
    EXPECT_EQ(MouseCaptureGump(), nullptr) << "a click only releases the capture";
    EXPECT_FALSE(line->IsClosed());
}

TEST_F(SpeechLine, TheUnicodeLineKeepsClearOfTheScreensBottom) {
    OpenInstall(true);
    LoadUnicodeFonts();
    HueTable()[52].colours.fill(0x7C00);
    struct Case {
        const char* edge;
        int viewHeight;
        bool aboveScreenBottom;
    };
    const std::vector<Case> cases = {
        {"a view shorter than the screen", 600, false},
        {"a view as tall as the screen", 1080, true},
        {"a view taller than the screen", 1200, true},
    };
    for (const Case& c : cases) {
        // The hook's lambda captures nothing, so the height reaches it through a static variable
        // that each case sets anew.
        static int viewHeight = 0;
        viewHeight = c.viewHeight;
        TheViewGeometry().viewHeight = [] { return viewHeight; };
        auto* line = new SpeechLineGump(std::u16string(u"Hail"), 53);
        // From a view height of 1080 on, the line stays 25 pixels above the screen's bottom; a 600
        // pixel view has it right on its own lower edge.
        const int32_t expected =
            c.aboveScreenBottom ? 1080 - line->Height() - 25 : c.viewHeight - line->Height();
        EXPECT_EQ(line->Top(), expected) << c.edge;
        const auto& pixels = line->LayerPicture(0)->pixels;
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0x7C00), 0) << c.edge << ": hue 53's entry";
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), 1), 0) << c.edge << ": outlined";
        line->Close();
    }
    ResetUnicodeFonts();
}

} // namespace
