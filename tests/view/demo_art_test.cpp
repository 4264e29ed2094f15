#include "view_art_fixture.h"

#include "gfx/rle_image.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_facet.h"
#include "testkit/demo_world_art.h"
#include "view/animation_frames.h"
#include "view/land_rasteriser.h"

namespace {

using namespace testkit::DemoGraphics;
using namespace testkit::DemoAnimations;

class DemoArtTest : public ViewArtFixture {
  protected:
    void SetUp() override {
        ViewArtFixture::SetUp();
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
        const RleImage* picture = GetArtOrDefault(0x4000 + graphic);
        ASSERT_NE(picture, nullptr) << graphic;
        EXPECT_NE(picture, GetArtOrDefault(0x4000 + 0x3FFF)) << graphic << " is its own picture";
    }
    for (const int32_t texture : {GrassTexture, DirtTexture}) {
        ASSERT_NE(GetTexture(texture), nullptr) << texture;
        EXPECT_EQ(GetTexture(texture)->size, 64);
    }
    DrawFlatLandTile(GrassLand, 10, 10, {0, 0, Width, Height});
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
                const int32_t id = c.base + c.stride * (c.body - c.firstBody) + action * 5 + direction;
                const AnimationRecord* record = GetAnimationRecord(id);
                ASSERT_NE(record, nullptr) << c.name << " action " << action << " direction " << direction;
                ASSERT_EQ(record->FrameCount(), 10) << c.name;
                const AnimationFrame* frame = record->Frame(3);
                ASSERT_NE(frame, nullptr);
                ClearView();
                DrawAnimationFrame(false, 0, 48, 90, {0, 0, Width, Height}, record->Palette(), frame->runs);
                int drawn = 0;
                for (uint16_t pixel : view) {
                    drawn += pixel != Untouched ? 1 : 0;
                }
                EXPECT_GT(drawn, 20) << c.name << " action " << action << " direction " << direction;
            }
        }
    }
}

} // namespace
