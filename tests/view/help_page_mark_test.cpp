#include "gfx/painter_hooks.h"
#include "testkit/demo_data_files.h"
#include "testkit/demo_world_art.h"
#include "testkit/install_fixture.h"
#include "tests/view/view_fixture.h"
#include "view/mobile_looks.h"
#include "world/help_page_mark.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr uint32_t PagingSerial = 0x500;

// Every hue entry has a ramp of its own, so that a picture drawn in one hue differs from the same
// picture in any other.
const uint16_t* DistinctHueRamp(int32_t entry) {
    static const std::array<std::array<uint16_t, 32>, 3000> ramps = [] {
        std::array<std::array<uint16_t, 32>, 3000> built{};
        for (size_t e = 0; e < built.size(); ++e) {
            for (size_t k = 0; k < 32; ++k) {
                built[e][k] = static_cast<uint16_t>(((e * 32 + k) % 0x7FFF) + 1);
            }
        }
        return built;
    }();
    return ramps[static_cast<size_t>(std::clamp(entry, 0, 2999))].data();
}

// A mobile standing in the middle of the view, drawn with the demo's bodies and a hue ramp that tells
// every hue apart.
class HelpPageMark : public ViewFixtureOn<InstallFixture> {
  protected:
    void SetUp() override {
        ViewFixtureOn<InstallFixture>::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        testkit::WriteDemoAnimations(Install());
        OpenTableAsWritten();
        ThePainterHooks().hueRamp = DistinctHueRamp;
        MobTypes::Apply("400 HUMAN 0\n");
        TheWorldModel().player = std::make_unique<PlayerMobile>(1, 400, 0);
        mobile = new Mobile(PagingSerial, 400, 0);
        mobile->x = CentreX;
        mobile->y = CentreY;
        mobile->direction = 3;
        mobile->AddToGrid();
    }

    // The view as it shows the mobile in its own hue, without the mark.
    std::vector<uint16_t> RenderInOwnHue(uint16_t hue) {
        const uint16_t kept = mobile->hue;
        mobile->hue = hue;
        std::vector<uint16_t> pixels = FullRender();
        mobile->hue = kept;
        return pixels;
    }

    Mobile* mobile = nullptr;
};

TEST_F(HelpPageMark, ThePagingMobileIsDrawnInTheHelpPageHueUntilTheMarkIsCleared) {
    const std::vector<uint16_t> plain = FullRender();
    ASSERT_GT(std::count_if(plain.begin(), plain.end(), [](uint16_t pixel) { return pixel != 0; }), 0);
    const std::vector<uint16_t> inPageHue = RenderInOwnHue(HelpPageHue);
    ASSERT_NE(inPageHue, plain) << "the hue ramps must tell the hue apart";

    SetPagedPlayerSerial(PagingSerial);
    const std::vector<uint16_t> paged = FullRender();
    EXPECT_NE(paged, plain);
    EXPECT_EQ(paged, inPageHue);

    SetPagedPlayerSerial(PagingSerial + 1);
    EXPECT_EQ(FullRender(), plain) << "the mark moved to another serial";

    SetPagedPlayerSerial(PagingSerial);
    SetPagedPlayerSerial(NoPagedPlayer);
    EXPECT_EQ(FullRender(), plain);
}

TEST_F(HelpPageMark, TheHelpPageHueHoldsForAGhost) {
    const std::vector<uint16_t> inPageHue = RenderInOwnHue(HelpPageHue);
    const std::vector<uint16_t> inGhostHue = RenderInOwnHue(GhostHue);
    ASSERT_NE(inPageHue, inGhostHue);
    mobile->dead = true;
    const std::vector<uint16_t> ghostly = FullRender();
    ASSERT_EQ(ghostly, inGhostHue);

    SetPagedPlayerSerial(PagingSerial);
    EXPECT_EQ(FullRender(), inPageHue);
    SetPagedPlayerSerial(NoPagedPlayer);
    EXPECT_EQ(FullRender(), ghostly);
}

} // namespace
