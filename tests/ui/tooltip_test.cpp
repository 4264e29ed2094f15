/*
 * Checks where a tooltip opens and what text it carries, by calling the placement and text
 * functions directly with plain numbers. PlaceTooltip picks a spot from the pointer and a 640 x
 * 480 area; its result is then handed to KeepTooltipOffField, which may change the height so that
 * a field under the pointer stays clear. The tables trace both steps, and the later tests check
 * the markup put around short texts.
 */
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
    // Past the middle the tooltip's size is taken off the pointer, otherwise it starts one cursor
    // width to the right: 600 - 80 = 520, but 10 + 24 = 34. The comparison is strict, so 320 and
    // 240 still count as the left and top half.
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

TEST(TooltipPlacement, ATooltipNeverCoversTheFieldUnderThePointer) {
    // The account field of the login panel, 210 x 30 at (328, 343), the pointer in its middle.
    const Rect field{328, 343, 538, 373};
    struct Case {
        const char* what;
        Rect field;
        bool movesOff;
        int32_t y; // where a tooltip 90 x 30 ends up when it moves
    };
    const Case cases[] = {
        {"over the field's left part: moved above it", field, true, 313},
        {"no room above: moved below it", Rect{328, 10, 538, 40}, true, 40},
        {"room neither above nor below: left where it was", Rect{0, 20, 640, 470}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The middle of the first field is (433, 358), right of and below the area's middle, so
        // the tooltip is first placed at (343, 328) and overlaps the field; 343 - 30 = 313 then
        // puts it above.
        const int32_t pointerX = (c.field.left + c.field.right) / 2;
        const int32_t pointerY = (c.field.top + c.field.bottom) / 2;
        const TooltipPlacement placed = PlaceTooltip(pointerX, pointerY, 90, 30, 24, 640, 480);
        const TooltipPlacement kept = KeepTooltipOffField(placed, 90, 30, c.field, 480);
        EXPECT_TRUE(kept.shown);
        EXPECT_EQ(kept.x, placed.x) << "only the height changes";
        EXPECT_EQ(kept.y, c.movesOff ? c.y : placed.y);
        const Rect tooltip = Rect::At({kept.x, kept.y}, {90, 30});
        EXPECT_EQ(Intersect(tooltip, c.field).IsEmpty(), c.movesOff);
        EXPECT_FALSE(tooltip.Contains(pointerX, pointerY)) << "the click lands on the field";
    }
    const TooltipPlacement away{true, 10, 10};
    EXPECT_EQ(KeepTooltipOffField(away, 50, 20, field, 480).y, 10)
        << "a tooltip clear of the field stays put";
}

TEST(TooltipText, ShortTextsAreCentredInTheChosenSize) {
    const WideString text(u"Close");
    EXPECT_EQ(std::u16string(WrapTooltipText(text, 0).c_str()), u"<CENTER><BASEFONT SIZE 7>Close</CENTER>");
    EXPECT_EQ(std::u16string(WrapTooltipText(text, 1).c_str()), u"<CENTER><BASEFONT SIZE 4>Close</CENTER>");
    EXPECT_EQ(std::u16string(WrapTooltipText(text, 5).c_str()), u"<CENTER><BASEFONT SIZE 1>Close</CENTER>");
    // Text this long comes back without the markup, so its length stays 1000.
    const WideString longText(std::u16string(1000, u'x').c_str());
    EXPECT_EQ(WrapTooltipText(longText, 1).Length(), 1000);
}

TEST(TooltipText, ANegativeIdHasNoText) {
    EXPECT_TRUE(GetGumpArtTooltip(-1).IsEmpty());
}

} // namespace
