#pragma once

#include "windows/desktop/window_slots.h"

#include <cstdint>
#include <span>

class HtmlView;
class Painter;

// What the shop and its bill do alike: their row texts, their text placed by its top, and their
// press that tells one click, a double click and a drag apart (a state of 0 none, 1 one press
// waiting, 2 the second press of a double click).
namespace TradeWindowParts {

// Hidden read-only text views under the window that its rows show their texts in.
void CreateRowViews(Gump* window, std::span<HtmlView*> views);

// Text with its top, not its baseline, at y.
void DrawAsciiTop(Painter& painter, int32_t x, int32_t top, int32_t font, int32_t hue, const char* text);

void Press(GumpClickState& click, int32_t& state, int32_t x, int32_t y);
// A move far enough from the press ends the wait for a second click and makes the press a drag.
void DragMoved(GumpClickState& click, int32_t& state, int32_t x, int32_t y);
// True when the release ends a double click.
bool Release(GumpClickState& click, int32_t& state);
// True once a lone click, already let go, has waited out the double-click time; a press still held
// by then becomes a drag.
bool SingleClickDue(GumpClickState& click, int32_t& state);

} // namespace TradeWindowParts
