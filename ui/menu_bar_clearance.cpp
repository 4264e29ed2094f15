/*
 * Pushes a window down until it clears the part of the menu bar that is showing.
 */
#include "ui/menu_bar_clearance.h"

#include "ui/gump.h"
#include "ui/window_list_state.h"

#include <algorithm>

void PlaceBelowMenuBar(Gump& window) {
    const Gump* bar = TheWindowList().TheMenuBarGump.Get();
    if (bar == nullptr || bar == &window || !bar->IsVisible()) {
        return;
    }
    // The collapsed bar shows only its first columns: its current layer's picture is what it covers.
    Rect covered = bar->ScreenRect();
    if (const Image16* shown = bar->LayerPicture(bar->CurrentLayer())) {
        covered.right = std::min(covered.right, covered.left + int32_t{shown->width});
    }
    const Rect placed = window.ScreenRect();
    // The comparisons are strict, so a window that only touches the bar's edge stays put.
    const bool overlaps = placed.left < covered.right && covered.left < placed.right &&
                          placed.top < covered.bottom && covered.top < placed.bottom;
    if (overlaps) {
        // A bar reaching down to 25 over a window at top 10 gives a move of 15.
        window.MoveBy(0, covered.bottom - placed.top, false);
    }
}
