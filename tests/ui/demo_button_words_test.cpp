/*
 * Draws demo button art into off-screen 15-bit pictures and judges from the pixels alone whether
 * the art carries readable words. The fixture first writes the demo data into a temporary install
 * and opens it, and both tests then draw from that by art number. One test counts colour changes
 * inside a single button's edges. The other draws three neighbouring buttons into one picture and
 * counts the separate groups of bright columns, so it covers the spacing as well as the art.
 */
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/gump_art.h"
#include "resources/image16.h"
#include "testkit/data_file_set.h"
#include "testkit/demo_art_and_text.h"
#include "testkit/install_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class DemoButtonWords : public InstallFixture {
  protected:
    // The base builds the install folder first, then the data files go into it, and the table is
    // opened last, so that the art drawn by the tests is the art just written.
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoArtAndText(Install().string());
        OpenTableAsWritten();
    }
};

// How often two neighbouring pixels of a row differ inside the art's edges: a written word gives many
// changes, a plain face none and a coloured bar two a row.
int32_t RowChangesInside(int32_t art) {
    int32_t width = 0, height = 0;
    // Art without a size counts as no changes at all. That is below the threshold the test asks
    // for, so a missing picture is reported as a failed button.
    if (!GetGumpArtSize(art, &width, &height)) {
        return 0;
    }
    Image16 picture(static_cast<uint16_t>(width), static_cast<uint16_t>(height), PixelLayout::Rgb555);
    Painter painter(picture.View());
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
    // Three pixels are left out on each side so that the frame does not count as writing. In art
    // 60 wide, x runs from 3 to 55 and the last pair compared is 55 with 56. Art no more than 6
    // high, or 7 wide, has nothing inside and gives 0.
    constexpr int32_t Margin = 3;
    int32_t changes = 0;
    for (int32_t y = Margin; y < height - Margin; ++y) {
        for (int32_t x = Margin; x + 1 < width - Margin; ++x) {
            changes += picture.PixelAt(x, y) != picture.PixelAt(x + 1, y) ? 1 : 0;
        }
    }
    return changes;
}

// Buttons whose art is all a player has to tell them apart carry their words in every look.
TEST_F(DemoButtonWords, WordedButtonsShowTheirWordsInEveryLook) {
    // A look the game does not draw separately repeats an art number: the options tabs and the
    // designer's tools list two different pictures, with the first one again in the third place.
    struct Case {
        const char* button;
        int32_t arts[3];
    };
    const Case cases[] = {
        {"character screen: New", {5533, 5535, 5534}},
        {"character screen: Delete", {5530, 5532, 5531}},
        {"main menu: Account", {5519, 5521, 5520}},
        {"main menu: Register", {5522, 5524, 5523}},
        {"main menu: Support", {5525, 5527, 5526}},
        {"main menu: Intro", {5510, 5512, 5511}},
        {"main menu: Credits", {5507, 5509, 5508}},
        {"options: Cancel", {243, 241, 242}},
        {"options: Apply", {239, 240, 238}},
        {"options: Default", {246, 244, 245}},
        {"options: OK", {249, 248, 247}},
        {"options tab 0", {217, 218, 217}},
        {"options tab 1", {219, 220, 219}},
        {"options tab 3", {223, 224, 223}},
        {"options tab 4", {236, 237, 236}},
        {"options tab 5", {225, 226, 225}},
        {"options tab 6", {227, 228, 227}},
        {"options tab 7", {229, 230, 229}},
        {"options tab 8", {231, 232, 231}},
        {"options tab 9", {234, 235, 234}},
        {"paperdoll: Help", {2031, 2032, 2033}},
        {"paperdoll: Options", {2006, 2007, 2008}},
        {"paperdoll: Log out", {2009, 2010, 2011}},
        {"paperdoll: Journal", {2012, 2013, 2014}},
        {"paperdoll: Skills", {2015, 2016, 2017}},
        {"paperdoll: Guild", {22450, 22452, 22451}},
        {"paperdoll: Peace", {2021, 2022, 2023}},
        {"paperdoll: War", {2024, 2025, 2026}},
        {"paperdoll: Status", {2027, 2028, 2029}},
        {"house designer: Walls", {22100, 22102, 22100}},
        {"house designer: Doors", {22103, 22105, 22103}},
        {"house designer: Floors", {22106, 22108, 22106}},
        {"house designer: Stairs", {22109, 22111, 22109}},
        {"house designer: Roofs", {22408, 22410, 22408}},
        {"house designer: Misc", {22115, 22117, 22115}},
        {"house designer: Erase", {22118, 22120, 22118}},
        {"house designer: Pick", {22121, 22123, 22121}},
        {"house designer: Commands", {22124, 22126, 22124}},
        {"house designer: Lower roof", {22411, 22413, 22411}},
        {"house designer: Raise roof", {22414, 22416, 22414}},
    };
    for (const Case& c : cases) {
        for (const int32_t art : c.arts) {
            // The 30 is a total over the whole picture, not a figure per row: a coloured bar 12
            // rows high gives 2 x 12 = 24 and still fails. EXPECT lets the loop go on, so one run
            // names every button that falls short.
            EXPECT_GE(RowChangesInside(art), 30) << c.button << ", art " << art;
        }
    }
}

// The designer sets its tool buttons 30 pixels apart in rows of three: the words on them read as
// three words, with blank columns between one word and the next, not as one run of letters.
TEST_F(DemoButtonWords, TheDesignersToolWordsStandApartInTheirRows) {
    // The x is the button's left edge within the row's picture, so a change of spacing in the
    // designer has to be repeated here.
    struct Tool {
        int32_t art, x;
    };
    struct Row {
        const char* tools;
        Tool buttons[3];
    };
    const Row rows[] = {
        {"walls, doors, floors", {{22100, 9}, {22103, 39}, {22106, 70}}},
        {"stairs, roofs, misc", {{22109, 9}, {22408, 39}, {22115, 69}}},
        {"erase, pick, commands", {{22118, 9}, {22121, 39}, {22124, 69}}},
    };
    constexpr int32_t RowWidth = 110, RowHeight = 40, FewestBlankColumns = 5;
    // The three 5-bit channels are added, giving 0 to 93. White (31 + 31 + 31 = 93) counts as
    // writing, while a middle grey (16 + 16 + 16 = 48) counts as background.
    const auto written = [](uint16_t pixel) {
        return (pixel >> 10 & 31) + (pixel >> 5 & 31) + (pixel & 31) >= 60;
    };
    for (const Row& row : rows) {
        // All three buttons share one picture, so the gaps measured below include the margins of
        // the art on both sides.
        Image16 picture(RowWidth, RowHeight, PixelLayout::Rgb555);
        Painter painter(picture.View());
        for (const Tool& tool : row.buttons) {
            DrawGumpArt(painter, Blit_CopyKeyed, tool.art, tool.x, 0);
        }
        // The runs of columns that hold writing, and the blank columns between them.
        std::vector<std::pair<int32_t, int32_t>> words;
        for (int32_t x = 0; x < RowWidth; ++x) {
            bool ink = false;
            for (int32_t y = 0; y < RowHeight && !ink; ++y) {
                ink = written(picture.PixelAt(x, y));
            }
            if (!ink) {
                continue;
            }
            // A short gap is the space between letters and extends the current word. With the last
            // inked column at 20, ink at 25 leaves 4 blank columns and joins, while ink at 26
            // leaves 5 and starts a new word.
            if (!words.empty() && x - words.back().second <= FewestBlankColumns) {
                words.back().second = x;
            } else {
                words.emplace_back(x, x);
            }
        }
        // Fewer than three groups means that neighbouring words run together; more than three
        // means that one word is split by a wide gap.
        EXPECT_EQ(words.size(), 3u) << row.tools << ": words with at least " << FewestBlankColumns
                                    << " blank columns between them";
    }
}

} // namespace
