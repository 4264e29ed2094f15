#include "core/hook_tables.h"
#include "login/character_creation.h"
#include "resources/gump_art.h"
#include "resources/tile_data.h"
#include "testkit/demo_data_files.h"
#include "testkit/install_fixture.h"
#include "testkit/tiledata_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int32_t PaperdollArtBase = 50000;
constexpr uint8_t HairLayer = 11, BeardLayer = 16;

class DemoHair : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteDemoDataFilesAndArt(Install().string());
        OpenTableAsWritten();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

// A character made with any hair or beard of the appearance page wears it in the demo world: the tile
// data names its layer and animation, and the paperdoll has its picture.
TEST_F(DemoHair, EveryHairAndBeardTheAppearancePageOffersIsWornWithAPaperdollPicture) {
    testkit::TileDataWriter tiles = DemoTileData();
    struct Offered {
        uint16_t graphic;
        uint8_t layer;
    };
    std::vector<Offered> offered;
    for (const HairStyleEntry& style : HairStyles) {
        if (style.graphic != 0) {
            offered.push_back({style.graphic, HairLayer});
        }
    }
    for (const FacialHairStyleEntry& style : FacialHairStyles) {
        if (style.graphic != 0) {
            offered.push_back({style.graphic, BeardLayer});
        }
    }
    ASSERT_EQ(offered.size(), 17u);
    for (const auto& [graphic, layer] : offered) {
        SCOPED_TRACE(graphic);
        const StaticTileRecord& record = tiles.Static(graphic);
        EXPECT_EQ(record.layer, layer);
        ASSERT_NE(record.animationId, 0);
        EXPECT_TRUE(GumpArtExists(PaperdollArtBase + record.animationId));
    }
}

} // namespace
