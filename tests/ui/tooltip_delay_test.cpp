/*
 * Moves a hand-driven clock and the pointer through a list of steps and asks after each whether a
 * tooltip is there. The steps build on one another: clock, pointer and tooltip text carry over
 * from one to the next, so their order matters.
 */
#include "display/cursor.h"
#include "settings/option_values.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "tests/ui/gump_fixture.h"
#include "tests/ui/html_fixture.h"
#include "ui/tooltips.h"
#include "ui/window_list_state.h"

namespace {

using uitest::TestGump;

// The tooltip lays its text out, so the window list needs fonts here.
class TooltipDelay : public uitest::HtmlFixture {};

class TippedGump : public TestGump {
  public:
    using TestGump::TestGump;
    // The text is read afresh on each call, so a step can change it by setting the field.
    WideString GetTooltipText(int32_t, int32_t) override { return WideString(text); }
    const char16_t* text = u"Close";
};

TEST_F(TooltipDelay, TheTooltipShowsOnceThePointerRestedPastTheDelay) {
    testkit::SetDisplayGeometry({640, 480});
    TheOptionValues().useToolTips = true;
    TheOptionValues().toolTipPreDelay = 1000;
    testkit::FakeClock clock(5000);
    auto* button = new TippedGump("button", 10, 10, 50, 50);
    button->Link(nullptr);
    auto* other = new TippedGump("other", 100, 10, 50, 50);
    other->Link(nullptr);
    MoveCursorImage(20, 20);

    struct Step {
        const char* what;
        uint32_t advance;
        void (*action)(TippedGump* button);
        bool shown;
    };
    // The wait counts from 5000: at 6000 exactly 1000 ms have passed, which is not enough, and at
    // 6001 the tooltip shows.
    const Step steps[] = {
        {"first seen", 0, nullptr, false},
        {"999 ms later", 999, nullptr, false},
        {"1000 ms is not more than the delay", 1, nullptr, false},
        {"past the delay", 1, nullptr, true},
        {"and on every frame while it rests", 33, nullptr, true},
        {"a text differing only in case is the same", 33, [](TippedGump* b) { b->text = u"CLOSE"; }, true},
        {"another text restarts the delay", 33, [](TippedGump* b) { b->text = u"Open"; }, false},
        {"moving to another gump restarts it", 2000, [](TippedGump*) { MoveCursorImage(110, 20); }, false},
        {"which then shows past the delay", 1001, nullptr, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Time moves before the action, so the 2000 ms spent over the first gump do not count for
        // the second.
        clock.Advance(step.advance);
        if (step.action != nullptr) {
            step.action(button);
        }
        ShowTooltipIfDue();
        Gump* tooltip = TheWindowList().TheTooltipGump.Get();
        EXPECT_EQ(tooltip != nullptr, step.shown);
        if (tooltip != nullptr) {
            EXPECT_EQ(GumpList().front, tooltip);
            // Closing it here means that a later step finds a tooltip only if its own call made
            // one.
            tooltip->Close();
        }
    }
    MoveCursorImage(0, 0);
}

} // namespace
