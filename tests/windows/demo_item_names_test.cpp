#include "tests/windows/window_text_fixture.h"

#include "core/wide_string.h"
#include "resources/cliloc.h"
#include "resources/localisation.h"
#include "testkit/demo_facet.h"
#include "windows/properties/property_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Things in the demo world that the server sends no property list for are titled by their graphic's
// localised name; a name missing from the installation would show as an error with its number.
class DemoItemNames : public WindowTextFixture {
  protected:
    void SetUp() override {
        WindowTextFixture::SetUp();
        OpenInstall(true);
        InitLocalisation();
    }
    void TearDown() override {
        ShutdownLocalisation();
        WindowTextFixture::TearDown();
    }
};

TEST_F(DemoItemNames, TheChestsCoinsAndPotionAreTitledByName) {
    struct Case {
        uint32_t serial;
        uint16_t graphic, amount;
        std::u16string title;
    };
    const Case cases[] = {
        {0x40001021u, 0x0EED, 1, u"Gold Coin"},
        {0x40001022u, 0x0F0E, 1, u"Healing Potion"},
        {0x40002063u, 0x0FF0, 3, u"Book"},
        {0x40002064u, 0x0EFA, 1, u"Spellbook"},
    };
    for (const Case& c : cases) {
        auto* item = new DynamicObject(c.serial, c.graphic, 0);
        item->amount = c.amount;
        WideString title;
        BuildPropertyTitleText(c.serial, title, false, true);
        ASSERT_NE(title.c_str(), nullptr) << c.graphic;
        EXPECT_EQ(std::u16string(title.c_str()), c.title) << c.graphic;
    }
}

// A click on the scenery shows the name of its graphic; every piece the demo world places has one.
TEST_F(DemoItemNames, EveryPieceOfTheScenerysGraphicsHasAName) {
    for (const uint16_t graphic :
         {testkit::DemoGraphics::Tree, testkit::DemoGraphics::Wall, testkit::DemoGraphics::Torch,
          testkit::DemoGraphics::Floor, testkit::DemoGraphics::Planks, testkit::DemoGraphics::Stairs,
          testkit::DemoGraphics::Door, testkit::DemoGraphics::Post, testkit::DemoGraphics::Roof,
          testkit::DemoGraphics::Chair}) {
        EXPECT_EQ(MegaCliloc::Strings().count(1020000 + graphic), 1u) << graphic;
    }
}

} // namespace
