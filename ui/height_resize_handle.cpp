/*
 * A press raises the parent window and links a ResizeGump with no parent, whose least and greatest
 * width are both the present width.
 */
#include "ui/height_resize_handle.h"

#include "display/display_geometry.h"
#include "ui/resize_gump.h"

#include <algorithm>

HeightResizeHandle::HeightResizeHandle(int32_t x, int32_t y, int32_t minimumHeight)
    : Button(x, y, ButtonType::Push, 0, nullptr, Art, Art, 0), minimumHeight_(minimumHeight) {
    SetHoverArt(HoverArt);
}

void HeightResizeHandle::OnLButtonDown(int32_t, int32_t) {
    Gump* window = Parent();
    if (window == nullptr || window->IsMinimised()) {
        return;
    }
    window->BringToFront(false);
    const int32_t width = window->Width();
    // The window's foot stays 20 pixels above the game area's bottom edge.
    const int32_t most =
        std::max(TheDisplayGeometry().GameAreaSize.height - window->Top() - BottomMargin, minimumHeight_);
    auto* frame = new ResizeGump(window->Left(), window->Top(), width, window->Height(), width,
                                 minimumHeight_, width, most, window, 0, width, window->Height());
    frame->Link(nullptr);
}
