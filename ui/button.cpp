/*
 * Turns mouse and idle events into button states and callbacks, and draws the look that fits. A
 * press or release changes the layer, and Fire then reports to the parent window; auto-repeat
 * buttons also fire from OnIdle. Button draws its art directly on each call, while TextButton
 * keeps a finished picture and renders it again only when its look changes. Hover and flash flags
 * are set by their own events and read at the next Draw.
 */
#include "ui/button.h"

#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/mouse_capture.h"

#include <algorithm>

namespace {

// Draws one art keyed at the gump's screen place, greyed when asked, and leaves the painter's hue as
// it found it.
void DrawArtAt(Painter& painter, int32_t art, const Rect& screen, bool greyed) {
    if (!greyed) {
        DrawGumpArt(painter, Blit_CopyKeyed, art, screen.left, screen.top);
        return;
    }
    const uint16_t* previous = painter.Span().hueRamp;
    painter.SetHue(Button::GreyHue - 1);
    DrawGumpArt(painter, Blit_HueKeyed, art, screen.left, screen.top);
    painter.Span().hueRamp = previous;
}

bool MeetsClip(const Painter& painter, const Rect& screen) {
    return !Intersect(screen, painter.Clip()).IsEmpty();
}

} // namespace

Button::Button(int32_t x, int32_t y, ButtonType type, int32_t initialState, ButtonCallback callback,
               int32_t upArt, int32_t downArt, int32_t minimisedStateValue)
    : Gump(x, y, nullptr, 2, 0, 0), type_(type), downArt_(downArt), minimisedStateValue_(minimisedStateValue),
      callback_(callback) {
    AddKind(GumpKind::Button);
    SetTypeName("Button gump");
    SetArtId(upArt);
    int32_t width = 0, height = 0;
    // The up art gives the size; the down art is asked only when that fails, as for a button that
    // shows nothing until pressed.
    if (!GetGumpArtSize(upArt, &width, &height)) {
        GetGumpArtSize(downArt, &width, &height);
    }
    SetBounds(x, y, width, height);
    SetRowStride(width);
    SetState(initialState);
}

Button::Button(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ButtonType type, int32_t initialState,
               ButtonCallback callback, int32_t minimisedStateValue)
    : Gump(x1, y1, nullptr, 2, 0, 0), type_(type), minimisedStateValue_(minimisedStateValue),
      callback_(callback) {
    AddKind(GumpKind::Button);
    SetTypeName("Button gump");
    SetArtId(0);
    int32_t width = x2 - x1 + 1;
    // From x1 = 10 to x2 = 14 is 5 pixels and becomes 6; from 10 to 15 is 6 and stays.
    width += width & 1;
    SetBounds(x1, y1, width, y2 - y1 + 1);
    SetRowStride(width);
    SetState(initialState);
}

// The id is written before the callback runs, so the callback can read from the parent which
// button fired. Without a parent the callback gets null.
void Button::Fire() {
    Gump* parent = Parent();
    if (reportsId_ && parent != nullptr) {
        parent->buttonValue = id_;
    }
    if (callback_ != nullptr) {
        callback_(parent);
    }
}

// Works one way only: a button of the minimised form is not hidden here while its parent has its
// normal size.
bool Button::IsHiddenNow() const {
    return !IsVisible() || (Parent() != nullptr && Parent()->IsMinimised() && minimisedStateValue_ == 0);
}

// Within the bounds, a pixel-exact button is hit only where its up art has a non-zero pixel, even
// while the down art shows. Picture buttons and hot areas without art take the whole rectangle.
bool Button::HitTest(int32_t x, int32_t y) const {
    if (!IsVisible() || IsHitTestDisabled() || x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return false;
    }
    return !pixelExact_ || pictureMode_ || ArtId() <= 0 || GetGumpArtPixel(ArtId(), x, y) != 0;
}

void Button::Draw(Painter& painter) {
    if (IsHiddenNow()) {
        return;
    }
    const Rect screen = ScreenRect();
    if (!MeetsClip(painter, screen)) {
        return;
    }
    if (pictureMode_) {
        if (const Image16* picture = CurrentPicture()) {
            painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, Width(), Height()}), screen.left,
                               screen.top);
        }
        return;
    }
    // A pressed button without down art draws nothing and does not fall back to the up art.
    if (State() != 0) {
        if (downArt_ > 0) {
            DrawArtAt(painter, downArt_, screen, disabled_);
        }
        return;
    }
    // Hover art comes before the check for up art, so a button without up art can still appear
    // under the pointer. Flash art gives way to hover art.
    if (hovered_ && hoverArt_ > 0 && !disabled_) {
        DrawArtAt(painter, hoverArt_, screen, false);
    } else if (ArtId() <= 0) {
        return;
    } else if (flashState_ && flashArt_ > 0) {
        DrawArtAt(painter, flashArt_, screen, false);
    } else {
        DrawArtAt(painter, ArtId(), screen, disabled_);
    }
}

void Button::OnLButtonDown(int32_t, int32_t) {
    if (Gump* parent = Parent()) {
        if (!parent->Is(GumpKind::KeepsPlaceOnButtonPress)) {
            parent->BringToFront(false);
        }
        parent->buttonMarker = 0;
    }
    // Noted even for a disabled button; OnIdle checks disabled_ again before it repeats.
    pressed_ = true;
    if (disabled_) {
        return;
    }
    // Push only shows the down layer here and fires on release. AutoRepeat fires at once. Toggle
    // waits for the release to do anything.
    if (type_ == ButtonType::Push) {
        SetState(1);
    } else if (type_ == ButtonType::AutoRepeat) {
        SetState(1);
        repeatCountdown_ = RepeatDelay;
        Fire();
    }
}

void Button::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
    Gump* parent = Parent();
    if (parent != nullptr) {
        parent->buttonMarker = 0;
    }
    if (disabled_) {
        return;
    }
    // The state is set before Fire, so the callback already sees the new one. AutoRepeat has fired
    // on the press and only returns to the up layer.
    switch (type_) {
    case ButtonType::Push:
        SetState(0);
        Fire();
        break;
    case ButtonType::Toggle:
        SetState(State() == 0 ? 1 : 0);
        Fire();
        // The callback may have closed the window and this button with it.
        if (!IsClosed() && parent != nullptr && !parent->IsClosed()) {
            parent->OnChildChanged(this);
        }
        break;
    case ButtonType::AutoRepeat:
        SetState(0);
        break;
    }
}

void Button::OnIdle() {
    if (!pressed_ || disabled_ || type_ != ButtonType::AutoRepeat) {
        return;
    }
    // With a delay of 5, the first five idle calls count down to 0 and the sixth fires. The
    // countdown then stays at 0, so each later call fires until the release.
    if (repeatCountdown_ > 0) {
        --repeatCountdown_;
        return;
    }
    Fire();
}

void Button::OnRButtonDown(int32_t x, int32_t y) {
    if (Gump* parent = Parent()) {
        parent->OnRButtonDown(x, y);
    }
}

void Button::OnRButtonUp(int32_t x, int32_t y) {
    if (Gump* parent = Parent()) {
        parent->OnRButtonUp(x, y);
    }
}

void Button::OnMouseHover(int32_t x, int32_t y) {
    hovered_ = true;
    Gump::OnMouseHover(x, y);
}

void Button::OnMouseLeave() {
    hovered_ = false;
}

// With the default lengths 10 and 1, calls 1 to 10 leave the flash off and calls 11 and 12 show
// it; the twelfth also sets the counter back to 0.
void Button::Animate() {
    ++flashCounter_;
    flashState_ = false;
    if (flashCounter_ > flashOffLength_) {
        flashState_ = true;
        if (flashCounter_ > flashOffLength_ + flashOnLength_) {
            flashCounter_ = 0;
        }
    }
}

TextButton::TextButton(int32_t x, int32_t y, ButtonType type, int32_t initialState, ButtonCallback callback,
                       int32_t upArt, int32_t downArt, int32_t minimisedStateValue)
    : Button(x, y, type, initialState, callback, upArt, downArt, minimisedStateValue) {
    flashOffLength_ = 10;
    flashOnLength_ = 5;
    // The picture that Render draws into. It is made here because the base constructor has set the
    // button's size by now.
    CreateLayerPicture(0);
}

void TextButton::SetLabel(const WideString& text) {
    label_ = text;
    const int32_t previousFont = GetUnicodeFont();
    SetUnicodeFont(1);
    const int32_t textWidth = UnicodeTextWidth(label_.c_str());
    SetUnicodeFont(previousFont);
    // A 60-pixel text on a 100-pixel button starts at 20; a text wider than the button starts at 0
    // and not left of it.
    labelX_ = std::max(0, (Width() - textWidth) / 2);
    // Centres a line of 16 pixels and lifts it by one: height 40 gives 12 - 1 = 11, while height
    // 19 gives 1, which is below 2 and becomes 0.
    labelY_ = (Height() - 16) / 2 < 2 ? 0 : (Height() - 16) / 2 - 1;
    // Draw never asks for None, so this makes the next Draw render the new label.
    look_ = Look::None;
}

void TextButton::SetLabelCliloc(int32_t clilocId) {
    WideString text;
    GetCliloc(text, clilocId, 0);
    SetLabel(text);
}

void TextButton::Render(Look look) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Clears the last look, which would otherwise show through where the keyed art leaves pixels
    // out.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    int32_t art = ArtId();
    uint16_t colour = labelColour_;
    int32_t labelY = labelY_;
    if (look == Look::Down) {
        art = downArt_;
        colour = HighlightColour;
        labelY += 2;
    } else if (look == Look::Highlighted) {
        art = hoverArt_;
        colour = HighlightColour;
    }
    DrawGumpArt(painter, Blit_CopyKeyed, art, 0, 0);
    if (picture->layout == PixelLayout::Rgb565) {
        colour = Convert555To565(colour);
    }
    // The Unicode font is a shared setting, so the caller's choice is put back after drawing.
    const int32_t previousFont = GetUnicodeFont();
    SetUnicodeFont(1);
    DrawUnicodeText(painter, label_.c_str(), labelX_, labelY, colour);
    SetUnicodeFont(previousFont);
    look_ = look;
}

void TextButton::Draw(Painter& painter) {
    // Runs before the hidden and clip checks, so the flash keeps its rhythm while the button is
    // not drawn.
    Animate();
    if (IsHiddenNow()) {
        return;
    }
    const Rect screen = ScreenRect();
    if (!MeetsClip(painter, screen)) {
        return;
    }
    Look look = Look::Normal;
    if (State() != 0) {
        // Flashing shows the hover art, so without hover art a flashing button keeps its normal
        // look.
        look = Look::Down;
    } else if ((hovered_ || flashState_) && hoverArt_ > 0) {
        look = Look::Highlighted;
    }
    if (look != look_) {
        Render(look);
    }
    if (const Image16* picture = LayerPicture(0)) {
        painter.DrawBitmap(Blit_CopyKeyed, picture->View().Area({0, 0, Width(), Height()}), screen.left,
                           screen.top);
    }
}

void TextButton::Animate() {
    if (flashArt_ == 0) {
        flashState_ = false;
        // Parks the counter at the end of the off phase, so the first call after flashing is
        // switched on lights the button at once.
        flashCounter_ = flashOffLength_;
        return;
    }
    ++flashCounter_;
    const int32_t length = flashState_ ? flashOnLength_ : flashOffLength_;
    // With lengths 10 and 5 the button is lit for 6 calls and dark for 11, since the change comes
    // one call after the length is reached.
    if (flashCounter_ > length) {
        flashState_ = !flashState_;
        flashCounter_ = 0;
    }
}
