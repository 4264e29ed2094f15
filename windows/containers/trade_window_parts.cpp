/*
 * Gives windows hidden text rows, text placed by its top, and a way to tell clicks from drags. The
 * click functions share a GumpClickState and a state number: Press advances it, DragMoved and
 * Release settle drags and double clicks, and SingleClickDue has to be polled to learn of a lone
 * click.
 */
#include "windows/containers/trade_window_parts.h"

#include "core/ticks.h"
#include "gfx/painter.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "ui/html_document.h"
#include "ui/html_view.h"

namespace TradeWindowParts {

void CreateRowViews(Gump* window, std::span<HtmlView*> views) {
    for (HtmlView*& view : views) {
        view = new HtmlView(window, 0, HtmlNoFrame | HtmlNoScrollBar | HtmlReadOnly, false, true);
        view->SetVisible(false);
        view->SetHitTestDisabled(true);
        view->SetText(u" ", 0x7FFF);
    }
}

void DrawAsciiTop(Painter& painter, int32_t x, int32_t top, int32_t font, int32_t hue, const char* text) {
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureText(font, text, &width, &height, &baseline);
    // With top 100 and a measured baseline of 9, the text is drawn at y 109.
    AsciiFont::DrawText(painter, x, top + baseline, font, hue, text);
}

void Press(GumpClickState& click, int32_t& state, int32_t x, int32_t y) {
    click.pressX = x;
    click.pressY = y;
    click.pressed = true;
    if (state == 1) {
        // The second press keeps the first one's pressTime.
        state = 2;
    } else {
        state = 1;
        click.pressTime = CurrentTick();
    }
}

void DragMoved(GumpClickState& click, int32_t& state, int32_t x, int32_t y) {
    if (state != 0 && GumpSlots::MovedPastDragThreshold(click, x, y)) {
        state = 0;
        click.dragging = true;
    }
}

bool Release(GumpClickState& click, int32_t& state) {
    click.pressed = false;
    if (click.dragging) {
        click.dragging = false;
        state = 0;
        return false;
    }
    if (state == 2) {
        state = 0;
        return true;
    }
    // State 1 outlives the release, so SingleClickDue can still report the click later.
    return false;
}

bool SingleClickDue(GumpClickState& click, int32_t& state) {
    if (state != 1 ||
        ElapsedTicks(CurrentTick(), click.pressTime) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return false;
    }
    // Cleared before either outcome, so one click is reported at most once.
    state = 0;
    if (click.pressed) {
        click.dragging = true;
        return false;
    }
    return true;
}

} // namespace TradeWindowParts
