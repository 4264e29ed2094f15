/*
 * Checks that the generated demo graphics can be read back through the ordinary lookups and leave
 * visible pixels when drawn. The fixture writes the data files and opens them, then the tests
 * fetch land, statics, textures and animation records by number and paint them into the fixture's
 * view or a sheet of their own. The last test can also save its sheet as a picture to look at.
 */
#include "tests/view/view_art_fixture.h"

#include "testkit/png_writer.h"

#include "gfx/rle_image.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "view/animation_frames.h"
#include "view/land_rasteriser.h"

#include <cstdlib>
#include <string>

namespace {

using namespace testkit::DemoGraphics;
using namespace testkit::DemoAnimations;

class DemoArtTest : public ViewArtFixture {
  protected:
    void SetUp() override {
        ViewArtFixture::SetUp();
        // The files have to exist before they are opened by number. A failed assertion here keeps
        // the test body from running on missing art.
        WriteDemoDataFiles(install.PathText());
        for (const int32_t file : {3, 4, 5, 6, 9, 10}) {
            ASSERT_TRUE(testkit::OpenDataFile(file, install.File(testkit::DataFileName(file))));
        }
    }
};

TEST_F(DemoArtTest, LandStaticsAndTexturesAreWholeAndTellApart) {
    const LandArt* grass = GetLandArtOrDefault(GrassLand);
    const LandArt* water = GetLandArtOrDefault(WaterLand);
    ASSERT_NE(grass, nullptr);
    ASSERT_NE(water, nullptr);
    EXPECT_NE(*grass, *water);
    for (const uint16_t graphic : {Tree, Wall, Torch, Floor, Planks, Stairs, Door, Post, Roof, Chair}) {
        // Statics share one index with land and start at 0x4000. A missing picture yields a
        // default instead of null, so the null check alone proves little; the comparison with the
        // entry for 0x3FFF catches a graphic that fell back to that default.
        const RleImage* picture = GetArtOrDefault(0x4000 + graphic);
        ASSERT_NE(picture, nullptr) << graphic;
        EXPECT_NE(picture, GetArtOrDefault(0x4000 + 0x3FFF)) << graphic << " is its own picture";
    }
    for (const int32_t texture : {GrassTexture, DirtTexture}) {
        ASSERT_NE(GetTexture(texture), nullptr) << texture;
        EXPECT_EQ(GetTexture(texture)->size, 64);
    }
    DrawFlatLandTile(ViewPainter(), GrassLand, 10, 10, {0, 0, Width, Height});
    // The tile's corner is at (10, 10), so this pixel is (22, 20) within the tile, near the middle
    // of the diamond. A pixel near a corner would stay untouched even when the tile is drawn.
    EXPECT_NE(At(32, 30), Untouched);
}

TEST_F(DemoArtTest, EveryBodyHasItsWalkAndStandInEveryStoredDirection) {
    struct Case {
        const char* name;
        int32_t base, stride, firstBody, body;
        std::vector<int32_t> actions;
    };
    const Case cases[] = {
        {"man", 35000, 175, 400, MaleBody, {0, 2, 4, 7, 23, 25}},
        {"woman", 35000, 175, 400, FemaleBody, {0, 4}},
        {"shirt", 35000, 175, 400, Shirt, {0, 4, 21}},
        {"trousers", 35000, 175, 400, Trousers, {0, 4}},
        {"boots", 35000, 175, 400, Boots, {0, 4}},
        {"monster", 0, 110, 0, MonsterBody, {0, 1}},
        {"horse", 22000, 65, 200, MountBody, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        for (const int32_t action : c.actions) {
            for (int32_t direction = 0; direction < 5; ++direction) {
                // Each body owns a block of records with five directions per action, so 175, 110
                // and 65 records hold 35, 22 and 13 actions. Body 401, action 4, direction 2 gives
                // 35000 + 175 + 20 + 2 = 35197.
                const int32_t id = c.base + c.stride * (c.body - c.firstBody) + action * 5 + direction;
                const AnimationRecord* record = GetAnimationRecord(id);
                ASSERT_NE(record, nullptr) << c.name << " action " << action << " direction " << direction;
                ASSERT_EQ(record->FrameCount(), 10) << c.name;
                const AnimationFrame* frame = record->Frame(3);
                ASSERT_NE(frame, nullptr);
                // The count below takes in the whole view, so pixels left by the previous record
                // would hide an empty frame.
                ClearView();
                DrawAnimationFrame(ViewPainter(), false, 0, 48, 90, {0, 0, Width, Height}, record->Palette(),
                                   frame->runs);
                int drawn = 0;
                for (uint16_t pixel : view) {
                    drawn += pixel != Untouched ? 1 : 0;
                }
                EXPECT_GT(drawn, 20) << c.name << " action " << action << " direction " << direction;
            }
        }
    }
}

TEST_F(DemoArtTest, TheArtSheetShowsTheLandTheStaticsAndADressedMan) {
    constexpr int32_t SheetWidth = 480;
    constexpr int32_t SheetHeight = 200;
    // The background is a dark grey rather than 0, so black pixels painted by the art still count
    // as ink at the end.
    std::vector<uint16_t> sheet(SheetWidth * SheetHeight, 0x2108);
    Painter painter({sheet.data(), SheetWidth, SheetHeight, SheetWidth});
    const Rect all{0, 0, SheetWidth, SheetHeight};
    int32_t x = 4;
    for (const uint16_t land : {VoidLand, GrassLand, DirtLand, WaterLand}) {
        DrawFlatLandTile(painter, land, x, 4, all);
        // A land tile is 44 pixels wide, which leaves a gap of 4.
        x += 48;
    }
    x = 4;
    for (const uint16_t graphic : {Wall, Floor, Planks, Stairs, Door, Post, Roof, Tree, Torch, Chair}) {
        const RleImage* picture = GetArtOrDefault(0x4000 + graphic);
        // Subtracting the height stands pictures of different sizes on one base line at row 190.
        painter.DrawRle(Blit_CopyKeyed, picture, x, 190 - picture->Height());
        x += picture->Width() + 4;
    }
    // A man in a hued shirt, trousers and boots walking south, a monster and a horse beside him.
    const auto drawLayer = [&](int32_t body, uint32_t hue, int32_t at) {
        const AnimationRecord* record = GetAnimationRecord(35000 + 175 * (body - 400) + 0 * 5 + 4);
        ASSERT_NE(record, nullptr);
        DrawAnimationFrame(painter, false, hue, at, 80, all, record->Palette(), record->Frame(2)->runs);
    };
    drawLayer(MaleBody, 0, 230);
    drawLayer(Shirt, 0x8000 | 3, 230);
    drawLayer(Trousers, 0, 230);
    drawLayer(Boots, 0, 230);
    drawLayer(FemaleBody, 0, 270);
    const AnimationRecord* monster = GetAnimationRecord(110 * MonsterBody + 4);
    ASSERT_NE(monster, nullptr);
    DrawAnimationFrame(painter, false, 0, 320, 80, all, monster->Palette(), monster->Frame(0)->runs);
    const AnimationRecord* horse = GetAnimationRecord(22000 + 65 * (MountBody - 200) + 2);
    ASSERT_NE(horse, nullptr);
    DrawAnimationFrame(painter, false, 0, 400, 80, all, horse->Palette(), horse->Frame(0)->runs);
    DrawAnimationFrame(painter, true, 0, 400, 140, all, horse->Palette(), horse->Frame(0)->runs);

    int ink = 0;
    for (uint16_t pixel : sheet) {
        ink += pixel != 0x2108 ? 1 : 0;
    }
    // The sheet has 480 * 200 = 96000 pixels, so more than an eighth of it must be covered.
    EXPECT_GT(ink, 12000);
    if (const char* folder = std::getenv("QX_TEST_PICTURES")) {
        testkit::WriteFramePng(std::string(folder) + "/demo_world_art.png", sheet, SheetWidth, SheetHeight,
                               platform::PixelLayout::Rgb555);
    }
}

} // namespace
