/*
 * Steps a target through the mobiles that exist and checks which one TargetNext picks, with the
 * position kept between calls as a serial in TheMacroState().targetNextSerial. The fixture owns
 * the mobiles, so a test can create or destroy them between two steps and then compare the
 * remembered serial, the last target and the marker windows.
 */
#include "shell/macro_actions.h"
#include "shell/macro_state.h"
#include "testkit/fresh_state.h"
#include "ui/gump_list.h"
#include "windows/desktop/play_windows.h"
#include "windows/view_overlays/target_markers.h"
#include "world/mobile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class MacroTargetNext : public testkit::FreshStateTest {
  protected:
    // The markers are windows, and the mobiles are the test's own: both go before the fresh state's
    // reset ends what the model still holds.
    void TearDown() override {
        DeleteAllTargetMarkers();
        FlushClosedGumps();
        mobiles_.clear();
    }

    Mobile& Make(uint32_t serial) {
        mobiles_.push_back(std::make_unique<Mobile>(serial, 400, 0));
        return *mobiles_.back();
    }
    void Remove(uint32_t serial) {
        std::erase_if(mobiles_, [serial](const auto& mobile) { return mobile->Serial() == serial; });
    }

    std::vector<std::unique_ptr<Mobile>> mobiles_;
};

TEST_F(MacroTargetNext, WalksTheMobileListAndWrapsAround) {
    Make(1);
    Make(2);
    Make(3);
    // The newest mobile is at the front of the list.
    for (const uint32_t expected : {3u, 2u, 1u, 3u}) {
        TargetNext();
        EXPECT_EQ(TheMacroState().targetNextSerial, expected);
    }
    EXPECT_EQ(LastTargetSerial(), 3u) << "each step marks the mobile; the last marked is the newest again";
}

TEST_F(MacroTargetNext, AVanishedMobileIsReplacedByTheFirstOne) {
    Make(1);
    Make(2);
    Make(3);
    TargetNext();
    TargetNext();
    ASSERT_EQ(TheMacroState().targetNextSerial, 2u);
    Remove(2);
    TargetNext();
    // The list runs 3, 2, 1 and two steps reached 2. With 2 gone it is 3, 1, and the step lands on
    // 1, the mobile behind the front one.
    EXPECT_EQ(TheMacroState().targetNextSerial, 1u);
}

TEST_F(MacroTargetNext, WithoutMobilesNothingIsMarked) {
    // 5 belongs to no mobile, so the 0 expected below proves a reset and not merely an untouched
    // start value.
    TheMacroState().targetNextSerial = 5;
    const uint32_t lastTargetBefore = LastTargetSerial();
    TargetNext();
    EXPECT_EQ(TheMacroState().targetNextSerial, 0u);
    EXPECT_TRUE(TargetGumpList().empty()) << "no marker window opens";
    EXPECT_EQ(LastTargetSerial(), lastTargetBefore) << "the last target stays what an earlier step made it";
}

} // namespace
