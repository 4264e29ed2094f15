#include "ui/tooltip_gump.h"
#include "ui/tooltips.h"

#include <gtest/gtest.h>

namespace {

TEST(TooltipPlacement, OpensAwayFromTheNearerEdges) {
    struct Case {
        const char* what;
        int32_t pointerX, pointerY, width, height, cursorWidth;
        bool shown;
        int32_t x, y;
    };
    const Case cases[] = {
        {"top left: right of the cursor and below", 10, 10, 80, 20, 24, true, 34, 10},
        {"a wide cursor image: at the pointer", 10, 10, 80, 20, 300, true, 10, 10},
        {"right half: to the left", 600, 10, 80, 20, 24, true, 520, 10},
        {"bottom half: above", 10, 470, 80, 20, 24, true, 34, 450},
        {"bottom right corner: left and above", 639, 479, 80, 20, 24, true, 559, 459},
        {"at 320 and 240 exactly: still right and below", 320, 240, 80, 20, 24, true, 344, 240},
        {"a pointer right of a narrower area starts past its edge: not shown", 800, 10, 80, 20, 24, false,
         720, 10},
        {"below a shorter area: not shown", 10, 600, 80, 20, 24, false, 34, 580},
        {"a negative position is kept", 330, 250, 400, 300, 24, true, -70, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TooltipPlacement place =
            PlaceTooltip(c.pointerX, c.pointerY, c.width, c.height, c.cursorWidth, 640, 480);
        EXPECT_EQ(place.shown, c.shown);
        EXPECT_EQ(place.x, c.x);
        EXPECT_EQ(place.y, c.y);
    }
}

TEST(TooltipText, ShortTextsAreCentredInTheChosenSize) {
    const WideString text(u"Close");
    EXPECT_EQ(std::u16string(WrapTooltipText(text, 0).c_str()), u"<CENTER><BASEFONT SIZE 7>Close</CENTER>");
    EXPECT_EQ(std::u16string(WrapTooltipText(text, 1).c_str()), u"<CENTER><BASEFONT SIZE 4>Close</CENTER>");
    EXPECT_EQ(std::u16string(WrapTooltipText(text, 5).c_str()), u"<CENTER><BASEFONT SIZE 1>Close</CENTER>");
    const WideString longText(std::u16string(1000, u'x').c_str());
    EXPECT_EQ(WrapTooltipText(longText, 1).Length(), 1000);
}

TEST(TooltipText, ANegativeIdHasNoText) {
    EXPECT_TRUE(GetGumpArtTooltip(-1).IsEmpty());
}

} // namespace
