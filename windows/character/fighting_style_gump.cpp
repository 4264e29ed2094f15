/*
 * Shows the window that picks between a plain fighting style and an adjustable one with two
 * levels. The constructor fills it from the three style bytes in the player session. Toggles,
 * thumbs and step areas then change only the window, until Apply or ApplyAndClose stores the bytes
 * and sends them through SendFightingStyle. One window is remembered at a time, and a new one
 * closes the former.
 */
#include "windows/character/fighting_style_gump.h"

#include "windows/desktop/remembered_windows.h"

#include "core/ticks.h"
#include "net/game_requests.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "world/player_services.h"
#include "world/player_session.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t AdjustableStyle = 1;
constexpr int32_t PlainStyle = 0;
constexpr int32_t FirstRow = 107;
constexpr int32_t SecondRow = 150;
constexpr int32_t ThumbArt = 2117;
constexpr int32_t ThumbHoverArt = 2118;

// The pressed picture is taken to be the one right after the normal picture: art 2114 is pressed
// as 2115, with 2116 passed apart for hovering.
Button* AddButton(Gump* window, int32_t x, int32_t y, ButtonType type, int32_t state, ButtonCallback callback,
                  int32_t art, int32_t hoverArt) {
    auto* button = new Button(x, y, type, state, callback, art, art + 1, 0);
    button->SetHoverArt(hoverArt);
    button->Link(window);
    return button;
}

// A button without art, given by two corners, for places already painted in the window's picture.
void AddArea(Gump* window, int32_t x1, int32_t y1, int32_t x2, int32_t y2, ButtonType type,
             ButtonCallback callback) {
    auto* area = new Button(x1, y1, x2, y2, type, 0, callback, 0);
    area->Link(window);
}

// The level a thumb stands for: 0 at the track's start, 100 at its end.
int32_t LevelOf(const Thumb* thumb) {
    // Whole-number division rounds down: position 50 in a range of 120 is level 41. A track
    // without length gives 0 instead of dividing by zero.
    const int32_t range = thumb->Range();
    return range > 0 ? std::clamp(thumb->Position() * 100 / range, 0, 100) : 0;
}

Thumb* AddThumb(Gump* window, int32_t y, int32_t level) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(ThumbArt, &width, &height);
    // The track's end is moved out by the thumb's own width, so that its left edge can travel as
    // far as TrackEnd.
    auto* thumb = new Thumb(FightingStyleGump::TrackStart, y, false, FightingStyleGump::TrackEnd + width,
                            window, ThumbArt);
    thumb->SetHoverArt(ThumbHoverArt);
    thumb->SetPosition(level, 100);
    return thumb;
}

} // namespace

// Stores the style before sending it, so a window opened later starts from these values. The
// request also carries the war flag, which is passed on as it stands now. Each value is cut to one
// byte, so callers keep to 0 to 100; 300 would become 44.
void SendFightingStyle(int32_t style, int32_t first, int32_t second) {
    std::array<uint8_t, 3>& stored = ThePlayerSession().FightingStyleBytes;
    stored = {static_cast<uint8_t>(style), static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
    SendWarModeRequest(IsPlayerWarFlagSet() ? 1 : 0, stored);
}

FightingStyleGump::FightingStyleGump(int32_t x, int32_t y) : Gump(x, y, nullptr, 2, 0, 0) {
    AddKind(GumpKind::FightingStyleGump);
    SetTypeName("fightingstyle gump");
    // The former window must be found and closed before the remembered slot is overwritten, as the
    // slot is the only way to it here.
    if (FightingStyleGump* former = Open(); former != nullptr && former != this) {
        former->Close();
    }
    TheRememberedWindows().fightingStyle = this;
    int32_t width = 0, height = 0, minimisedWidth = 0, minimisedHeight = 0;
    GetGumpArtSize(NormalArt, &width, &height);
    GetGumpArtSize(MinimisedArt, &minimisedWidth, &minimisedHeight);
    SetBounds(x, y, width, height);
    // Both layers use one row stride, so it takes the wider of the two pictures.
    SetRowStride(std::max(width, minimisedWidth));
    SetMinimisedSize(minimisedWidth, minimisedHeight);
    GumpSlots::PaintArtLayer(*this, 0, NormalArt);
    GumpSlots::PaintArtLayer(*this, 1, MinimisedArt);

    const std::array<uint8_t, 3>& style = ThePlayerSession().FightingStyleBytes;
    const bool adjustable = style[0] == AdjustableStyle;
    plain_ = AddButton(this, 85, 64, ButtonType::Toggle, adjustable ? 0 : 1, nullptr, 2114, 2116);
    adjustable_ = AddButton(this, 151, 64, ButtonType::Toggle, adjustable ? 1 : 0, nullptr, 2111, 2113);
    // A stored byte can be as high as 255, while the thumb is set on a scale of 100.
    first_ = AddThumb(this, FirstRow, std::min<int32_t>(style[1], 100));
    second_ = AddThumb(this, SecondRow, std::min<int32_t>(style[2], 100));
    first_->SetVisible(adjustable);
    second_->SetVisible(adjustable);
    AddArea(this, 81, 108, 91, 121, ButtonType::AutoRepeat, StepFirstDown);
    AddArea(this, 198, 108, 206, 121, ButtonType::AutoRepeat, StepFirstUp);
    AddArea(this, 81, 150, 91, 164, ButtonType::AutoRepeat, StepSecondDown);
    AddArea(this, 198, 150, 206, 164, ButtonType::AutoRepeat, StepSecondUp);
    AddArea(this, 254, 20, 277, 44, ButtonType::Push, [](Gump* window) { window->Minimize(); });
    AddButton(
        this, 25, 177, ButtonType::Push, 0, [](Gump* window) { window->Close(); }, 2119, 2121);
    AddButton(this, 88, 178, ButtonType::Push, 0, Apply, 2122, 2124);
    AddButton(this, 151, 177, ButtonType::Push, 0, SelectPlainStyle, 2125, 2127);
    AddButton(this, 213, 177, ButtonType::Push, 0, ApplyAndClose, 2128, 2130);
}

FightingStyleGump::~FightingStyleGump() {
    OnClosing();
}

FightingStyleGump* FightingStyleGump::Open() {
    return TheRememberedWindows().fightingStyle.Get();
}

// Clears the slot only while it still names this window, so a late destructor cannot make the
// program forget a newer one. That also lets closing and destruction both run it.
void FightingStyleGump::OnClosing() {
    if (Open() == this) {
        TheRememberedWindows().fightingStyle.Reset();
    }
}

bool FightingStyleGump::AdjustableChosen() const {
    return adjustable_->State() != 0;
}

// Both levels are sent with the plain style too, read from the hidden thumbs, so they are still
// there when the adjustable style is chosen again.
void FightingStyleGump::StoreAndSend() {
    SendFightingStyle(AdjustableChosen() ? AdjustableStyle : PlainStyle, LevelOf(first_), LevelOf(second_));
}

void FightingStyleGump::Apply(Gump* window) {
    if (auto* style = gump_cast<FightingStyleGump>(window)) {
        style->StoreAndSend();
    }
}

void FightingStyleGump::ApplyAndClose(Gump* window) {
    if (auto* style = gump_cast<FightingStyleGump>(window)) {
        style->StoreAndSend();
        style->Close();
    }
}

// Setting the state from code is followed by a direct call to OnChildChanged, which releases the
// other toggle and hides the thumbs. Nothing is sent until one of the apply buttons is pressed.
void FightingStyleGump::SelectPlainStyle(Gump* window) {
    if (auto* style = gump_cast<FightingStyleGump>(window)) {
        style->plain_->SetState(1);
        style->OnChildChanged(style->plain_);
    }
}

void FightingStyleGump::Step(Gump* window, bool second, int32_t direction) {
    auto* style = gump_cast<FightingStyleGump>(window);
    if (style == nullptr) {
        return;
    }
    Thumb* thumb = second ? style->second_ : style->first_;
    // The step areas stay in place under the plain style, so a hidden thumb must ignore them.
    if (!thumb->IsVisible()) {
        return;
    }
    // A step is one position on the track, not one level, so on a track longer than 100 a single
    // step may leave the level the same. At either end the thumb stays put.
    const int32_t position = std::clamp(thumb->Position() + direction, 0, thumb->Range());
    thumb->SetPosition(position, thumb->Range());
}

void FightingStyleGump::StepFirstDown(Gump* window) {
    Step(window, false, -1);
}
void FightingStyleGump::StepFirstUp(Gump* window) {
    Step(window, false, 1);
}
void FightingStyleGump::StepSecondDown(Gump* window) {
    Step(window, true, -1);
}
void FightingStyleGump::StepSecondUp(Gump* window) {
    Step(window, true, 1);
}

void FightingStyleGump::OnChildChanged(Gump* child) {
    auto* button = gump_cast<Button>(child);
    if (button != nullptr && button->State() == 0) {
        // A toggle cannot be released by clicking it again.
        button->SetState(1);
        return;
    }
    // With plain on, a click on adjustable arrives here with both toggles on; releasing the one
    // that was not clicked leaves a single choice. The thumbs then follow it.
    for (Button* toggle : {plain_, adjustable_}) {
        if (toggle != child) {
            toggle->SetState(0);
        }
    }
    const bool adjustable = AdjustableChosen();
    first_->SetVisible(adjustable);
    second_->SetVisible(adjustable);
}

void FightingStyleGump::Draw(Painter& painter) {
    GumpSlots::DrawTwoPictureWindow(*this, painter);
}

bool FightingStyleGump::HitTest(int32_t x, int32_t y) const {
    return GumpSlots::HitTestTwoPictureWindow(*this, x, y);
}

void FightingStyleGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    // A second press while the first is still pending is a double click, which restores the
    // minimised window. Clearing click_ keeps that press from starting a drag or counting towards
    // another double click.
    if (IsMinimised() && click_.clickPending && !click_.dragging) {
        click_ = {};
        Restore();
        return;
    }
    click_.pressed = true;
    click_.clickPending = true;
    click_.dragging = false;
    click_.pressTime = CurrentTick();
    click_.pressX = x;
    click_.pressY = y;
}

// The pending click is left set on purpose, since the next press needs it to be seen as the second
// of a pair.
void FightingStyleGump::OnLButtonUp(int32_t, int32_t) {
    click_.pressed = false;
    click_.dragging = false;
    ReleaseMouseCapture(this);
}

void FightingStyleGump::OnRButtonUp(int32_t, int32_t) {
    GumpSlots::CloseOnRightRelease(*this);
}

void FightingStyleGump::OnMouseDrag(int32_t x, int32_t y) {
    GumpSlots::DragMove(*this, click_, x, y);
}

void FightingStyleGump::OnIdle() {
    GumpSlots::IdleClickTimer(click_);
}
