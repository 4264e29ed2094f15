/*
 * Draws a two-state button with a label beside it from one stored picture. The constructor paints
 * the label once, and Redraw then replaces only the art to its left whenever the checked or hover
 * state changes. Draw merely copies the picture to the screen. The two free functions at the top
 * do the copying and hit testing for any gump that keeps its picture in layer 0.
 */
#include "ui/toggle_control.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/mouse_capture.h"

#include <algorithm>

void DrawPictureCopy(const Gump& gump, Painter& painter) {
    const Image16* picture = gump.LayerPicture(0);
    if (!gump.IsVisible() || picture == nullptr) {
        return;
    }
    const Rect screen = gump.ScreenRect();
    painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, gump.Width(), gump.Height()}), screen.left,
                       screen.top);
}

// Tests the picture's rectangle, not its pixels, so empty spots between art and label count as
// hits. Without a picture nothing is hit.
bool HitTestPicture(const Gump& gump, int32_t x, int32_t y) {
    const Image16* picture = gump.LayerPicture(0);
    return !gump.IsHitTestDisabled() && picture != nullptr && x >= 0 && y >= 0 && x < picture->width &&
           y < picture->height;
}

ToggleControl::ToggleControl(int32_t x, int32_t y, int32_t uncheckedArt, int32_t checkedArt, int32_t font,
                             int32_t hue, const char* label, bool checked, int32_t disabledUncheckedArt,
                             int32_t disabledCheckedArt)
    : Gump(x, y, nullptr, 1, 0, 0), checkedArt_(checkedArt), disabledUncheckedArt_(disabledUncheckedArt),
      disabledCheckedArt_(disabledCheckedArt), checked_(checked ? 1 : 0) {
    AddKind(GumpKind::ToggleControl);
    SetTypeName("ToggleControl gump");
    SetArtId(uncheckedArt);
    int32_t artWidth = 0, artHeight = 0;
    GetGumpArtSize(uncheckedArt, &artWidth, &artHeight);
    const char* text = label != nullptr ? label : "";
    int32_t textWidth = 0, textHeight = 0, baseline = 0;
    AsciiFont::MeasureText(font, text, &textWidth, &textHeight, &baseline);
    int32_t width = artWidth + textWidth + 4;
    // Makes the width even: art of 20, text of 31 and the gap of 4 give 55, which becomes 56.
    width += width & 1;
    SetBounds(x, y, width, artHeight);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        AsciiFont::DrawText(painter, artWidth + 4, (artHeight - textHeight) / 2 + baseline + 2, font, hue,
                            text);
    }
    Redraw();
}

void ToggleControl::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    int32_t artWidth = 0, artHeight = 0;
    GetGumpArtSize(ArtId(), &artWidth, &artHeight);
    // Rounding up clears at most one extra column. Art 21 wide clears 22, while the label starts
    // at 25 and so survives.
    artWidth += artWidth & 1;
    Painter painter(picture->View());
    painter.FillRect({0, 0, artWidth, artHeight}, 0);
    // The size above comes from the unchecked art, whichever art is drawn here. Hover art, where
    // set, takes precedence over the disabled art, and both have a checked and an unchecked form.
    int32_t art = checked_ != 0 ? checkedArt_ : ArtId();
    if (hovered_ && hoverArt_ > 0) {
        art = checked_ != 0 ? hoverCheckedArt_ : hoverArt_;
    } else if (disabled_) {
        art = checked_ != 0 ? disabledCheckedArt_ : disabledUncheckedArt_;
    }
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
}

void ToggleControl::Draw(Painter& painter) {
    DrawPictureCopy(*this, painter);
}

bool ToggleControl::HitTest(int32_t x, int32_t y) const {
    return HitTestPicture(*this, x, y);
}

void ToggleControl::OnLButtonDown(int32_t x, int32_t y) {
    if (Gump* parent = Parent()) {
        parent->BringToFront(false);
    }
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

void ToggleControl::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    // Capture is released before the disabled test, so a disabled control doesn't hold on to the
    // mouse.
    ReleaseMouseCapture(this);
    if (disabled_) {
        return;
    }
    // The state flips and the picture is redrawn before the parent hears of it, so the parent
    // finds the new state in place.
    checked_ = checked_ != 0 ? 0 : 1;
    Redraw();
    if (Gump* parent = Parent()) {
        parent->OnChildChanged(this);
    }
}

void ToggleControl::OnRButtonUp(int32_t x, int32_t y) {
    ReleaseMouseCapture(this);
    if (Gump* parent = Parent()) {
        parent->OnRButtonUp(x, y);
    }
}

void ToggleControl::OnMouseHover(int32_t x, int32_t y) {
    // Hover calls can repeat while the pointer stays, so only the first one repaints, and only if
    // there is hover art. A disabled control still changes its look but doesn't pass the hover on
    // to Gump.
    if (!hovered_) {
        hovered_ = true;
        if (hoverArt_ > 0) {
            Redraw();
        }
    }
    if (!disabled_) {
        Gump::OnMouseHover(x, y);
    }
}

void ToggleControl::OnMouseLeave() {
    if (hovered_) {
        hovered_ = false;
        if (hoverArt_ > 0) {
            Redraw();
        }
    }
}
