/*
 * Lets the player choose how much of a stack to lift, by slider or typed digits, and hands that
 * amount to the pick-up. The amount, its text and the slider position describe one number, so a
 * change to one has to be carried over to the others before the picture is redrawn. Background,
 * digits and caret are painted into layer 0, while the slider and the button are linked child
 * controls. Confirming closes the window before it lifts anything.
 */
#include "windows/containers/stack_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "world/dynamic_object.h"
#include "world/gump_owner.h"
#include "world/object_use.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t SliderX = 28, SliderY = 16, SliderEnd = 136;
constexpr int32_t SliderArt = 2117, SliderHeldArt = 2118;
constexpr int32_t OkX = 102, OkY = 37;
constexpr int32_t OkArt = 2141, OkPressedArt = 2142, OkHoverArt = 2076;
constexpr int32_t TextFont = 1;
constexpr int32_t TextHue = 902;
constexpr int32_t TextX = 29, TextY = 42;
constexpr int32_t CaretGap = 30;
constexpr int Backspace = 8;
constexpr int Enter = 13;
// Digits beyond the largest amount a stack can hold are refused anyway.
constexpr size_t MaxDigits = 15;

int32_t ArtWidthRoundedUp() {
    int32_t width = 0, height = 0;
    GetGumpArtSize(StackGump::Art, &width, &height);
    // Rounds up to a multiple of 8: 121 becomes 128, and 128 stays 128.
    return (width + 7) & ~7;
}

int32_t ArtHeight() {
    int32_t width = 0, height = 0;
    GetGumpArtSize(StackGump::Art, &width, &height);
    return height;
}

// Expects digits only, which OnKey and std::to_string of a non-negative amount provide. Empty text
// counts as 0.
int32_t ValueOf(const std::string& text) {
    int32_t value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

StackGump::StackGump(int32_t x, int32_t y, WorldObject* item)
    : Gump(x, y, item, 1, ArtWidthRoundedUp(), ArtHeight()) {
    AddKind(GumpKind::StackGump);
    SetTypeName("stack gump");
    CreateLayerPicture(0);
    // Without a server object the handle stays empty and the amount 0; a derived picker sets its
    // own figures through SetMaximum.
    if (DynamicObject* stack = AsServerObject(item)) {
        item_ = Weak<DynamicObject>(stack);
        amount_ = maximum_ = stack->amount;
        AttachGumpToObject(*stack, Weak<Gump>(this));
    }
    // A maximum of at least 1 keeps the slider from getting an empty range.
    if (maximum_ < 1) {
        maximum_ = 1;
    }
    text_ = std::to_string(amount_);
    SetKeyboardFocus(this);
    slider_ = new Thumb(SliderX, SliderY, false, SliderEnd, this, SliderArt);
    slider_->SetHoverArt(SliderHeldArt);
    slider_->Link(this);
    slider_->SetPosition(amount_, maximum_);
    // Confirm is virtual, so the button runs a derived picker's own action.
    ok_ = new Button(
        OkX, OkY, ButtonType::Push, 0, [](Gump* parent) { static_cast<StackGump*>(parent)->Confirm(); },
        OkArt, OkPressedArt, 0);
    ok_->SetHoverArt(OkHoverArt);
    ok_->Link(this);
    Redraw();
}

void StackGump::FollowPointer() {
    dragging_ = true;
    grabX_ = Width() / 2;
    grabY_ = Height() / 2;
}

void StackGump::SetMaximum(int32_t maximum) {
    amount_ = std::max(maximum, 0);
    maximum_ = std::max(maximum, 1);
    text_ = std::to_string(amount_);
    // The next key replaces this amount instead of adding to it.
    edited_ = false;
    if (slider_ != nullptr) {
        slider_->SetPosition(amount_, maximum_);
    }
    Redraw();
}

void StackGump::OnKeyboardFocusLost() {
    // The caret goes with the focus.
    Redraw();
}

StackGump::~StackGump() = default;

void StackGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Wiped first, or old digits could show through where the keyed copy of the background draws
    // nothing.
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, Art, 0, 0);
    int32_t width = 0, height = 0, baseline = 0;
    // Empty text still needs a baseline for the caret, so sample letters are measured in its
    // place.
    AsciiFont::MeasureText(TextFont, text_.empty() ? "Aq" : text_.c_str(), &width, &height, &baseline);
    const int32_t y = TextY + baseline;
    if (!text_.empty()) {
        AsciiFont::DrawText(painter, TextX, y, TextFont, TextHue, text_.c_str());
    }
    if (KeyboardFocusGump() == this) {
        const int32_t textWidth =
            text_.empty() ? 0
                          : AsciiFont::TextWidth(TextFont, static_cast<int32_t>(text_.size()), text_.c_str());
        // The gap is one more than TextX: text 20 wide ends at 49 and the caret stands at 50.
        AsciiFont::DrawText(painter, textWidth + CaretGap, y, TextFont, TextHue, "_");
    }
}

void StackGump::OnScroll(int32_t position, int32_t range, Gump*) {
    // An empty track leaves the amount where it is rather than dividing by nothing.
    if (range <= 0) {
        return;
    }
    // Multiplied in 64 bits, since position times maximum may not fit in 32. Position 40 of 100
    // with a maximum of 60000 gives 24000.
    amount_ = static_cast<int32_t>(static_cast<int64_t>(position) * maximum_ / range);
    text_ = std::to_string(amount_);
    Redraw();
}

void StackGump::OnKey(int key) {
    if (key == Enter) {
        Confirm();
        return;
    }
    const bool digit = key >= '0' && key <= '9';
    if (key != Backspace && !digit) {
        return;
    }
    // The first key starts afresh: with 50 shown, typing 3 gives 3, not 503, and Backspace clears
    // the whole number.
    if (!edited_) {
        text_.clear();
        edited_ = true;
    }
    if (key == Backspace) {
        if (!text_.empty()) {
            text_.pop_back();
        }
    } else if (!(key == '0' && text_.empty()) && text_.size() < MaxDigits) {
        text_.push_back(static_cast<char>(key));
        // The digit is tried and taken back if the result is too large: with a maximum of 60,
        // typing 7 and then 5 leaves 7.
        if (ValueOf(text_) > maximum_) {
            text_.pop_back();
        }
    }
    amount_ = ValueOf(text_);
    Redraw();
    slider_->SetPosition(amount_, maximum_);
}

void StackGump::Confirm() {
    // Amount and handle are copied before closing, because OnClosing resets the handle and the
    // window's members should not be relied on after that. An amount of 0 just closes the window.
    const int32_t amount = amount_;
    const Weak<DynamicObject> item = item_;
    OnRButtonUp(0, 0);
    if (DynamicObject* stack = item.Get(); stack != nullptr && amount != 0) {
        PickUpObject(stack, static_cast<uint16_t>(amount));
    }
}

bool StackGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void StackGump::OnLButtonDown(int32_t x, int32_t y) {
    grabX_ = x;
    grabY_ = y;
    dragging_ = true;
    BringToFront(false);
    SetKeyboardFocus(this);
    Redraw();
}

void StackGump::OnLButtonUp(int32_t, int32_t) {
    dragging_ = false;
    ReleaseMouseCapture(this);
}

void StackGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void StackGump::OnMouseDrag(int32_t x, int32_t y) {
    if (dragging_) {
        // The point is relative to the window, so its distance from the grab point is the move:
        // grabbed at 20 and now at 26, the window moves by 6 and the pointer is at 20 again. The
        // grab point therefore stays unchanged during a drag.
        MoveBy(x - grabX_, y - grabY_, true);
    }
}

void StackGump::OnClosing() {
    // With the stack gone, the owner link is cleared too.
    if (item_.Get() == nullptr) {
        SetOwnerObject(nullptr);
    }
    item_.Reset();
    slider_ = nullptr;
    ok_ = nullptr;
}
