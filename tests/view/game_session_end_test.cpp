/*
 * Ending a session must leave none of its view state to the next one: light levels, the scrolled
 * screen ring, dirty rectangles, an open effect sequence. Each test first disturbs such state,
 * then calls End and checks what a following session would find.
 */
#include "display/display_geometry.h"
#include "tests/view/view_fixture.h"

#include "view/effect_sequence.h"
#include "view/lighting.h"
#include "world/game_session.h"

#include <vector>

namespace {

using ViewSessionEnd = ViewFixture;

TEST_F(ViewSessionEnd, TheLightAndTheScrolledViewGoWithTheSession) {
    TheLightLevels() = {20, 4};
    InvalidateViewRect({10, 10, 20, 20});
    ScrollWorldView(5, -3);
    // Proves that the scroll really moved the ring; otherwise the checks after End could pass on
    // state that never changed.
    ASSERT_NE(TheDisplayGeometry().ScreenRingStart, 0);
    ASSERT_FALSE(TheWorldViewFrame().FullRedrawPending);

    TheGameSession().End();

    EXPECT_EQ(TheLightLevels().global, 0);
    EXPECT_EQ(TheLightLevels().personal, 0);
    EXPECT_EQ(TheDisplayGeometry().ScreenRingStart, 0) << "the ring starts at its first pixel again";
    EXPECT_TRUE(TheWorldViewFrame().FullRedrawPending) << "the next frame draws the whole view";
    EXPECT_EQ(TheWorldViewFrame().DirtyRectList, (std::vector<Rect>{{0, 0, Width, Height}}))
        << "the scrolled strips give way to the whole view";
}

TEST_F(ViewSessionEnd, ASequenceTheServerLeftOpenDoesNotReachTheNextSession) {
    ASSERT_TRUE(EffectSequences::Open());
    TheGameSession().End();
    EXPECT_FALSE(EffectSequences::IsOpen());
    EXPECT_TRUE(EffectSequences::Open()) << "the next session's first sequence opens";
}

} // namespace
