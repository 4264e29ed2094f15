/*
 * Paints a sign once, in the constructor, and afterwards copies that finished picture to the
 * screen. A press stores the grab point, dragging moves the window by the pointer's distance from
 * it, and release ends the drag.
 */
#include "ui/sign_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/container_art.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"

SignGump::SignGump(int32_t x, int32_t y, int32_t art, const char* text, WorldObject* owner)
    : Gump(x, y, owner, 1, 0, 0) {
    AddKind(GumpKind::SignGump);
    SetTypeName("sign gump");
    SetArtId(art);
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    SetBounds(x, y, width, height);
    SetRowStride(width);
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
    // The server's text stays inside the content area, which may be larger than the art.
    const Rect area = GetContainerDropArea(art);
    // Set after the art is drawn, so the clip limits the text and does not cut the art.
    painter.SetClip(area);
    AsciiFont::DrawTextWrapped(painter, area.left, area.top, TextFont, TextHue, text != nullptr ? text : "",
                               area.Width() + 1, 0, false);
}

void SignGump::Draw(Painter& painter) {
    DrawPictureCopy(*this, painter);
}

// Pixel value 0 counts as see-through, so a click there misses the sign; without a picture nothing
// is hit.
bool SignGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(0);
    return !IsHitTestDisabled() && picture != nullptr && picture->PixelAt(x, y) != 0;
}

void SignGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    dragging_ = true;
    pressX_ = x;
    pressY_ = y;
}

void SignGump::OnMouseDrag(int32_t x, int32_t y) {
    if (dragging_) {
        // A press at 10 and a pointer at 14 move the window by 4.
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void SignGump::OnLButtonUp(int32_t, int32_t) {
    dragging_ = false;
    ReleaseMouseCapture(this);
}

void SignGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}
