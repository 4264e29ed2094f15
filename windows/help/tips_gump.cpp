/*
 * Draws tips and notices in a window that can be scrolled, resized in height and minimised. Layer
 * 0 holds the full window and is painted again by RedrawText whenever the first line or the height
 * changes; layer 1 holds the minimised picture, painted once. The first shown line and the thumb
 * describe the same place, so a change to one is carried over to the other. A press is only noted
 * when it happens; idle calls then turn a held press into paging or dragging. Tips also have
 * arrows that ask the server for a neighbouring tip and a box whose state is saved on closing.
 */
#include "windows/help/tips_gump.h"

#include "core/hook_tables.h"
#include "core/report.h"
#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "settings/preferences.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/gump_strip.h"
#include "ui/height_resize_handle.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"
#include "ui/toggle_control.h"
#include "windows/server/server_requested_windows.h"

#include <algorithm>

namespace {

constexpr int32_t FrameArt = 2080;
constexpr int32_t RuleArt = 2091;
constexpr int32_t MinimiseArt = 2093;
constexpr int32_t ScrollUpArt = 2084;
constexpr int32_t ScrollDownArt = 2085;
constexpr int32_t ThumbArt = 31;
constexpr int32_t ThumbTop = 72;
constexpr int32_t TipHeadingArt = 2506, NoticeHeadingArt = 2514;
constexpr int32_t TipMinimisedArt = 2507, NoticeMinimisedArt = 2515;
constexpr int32_t LeftArrowArt = 2508, RightArrowArt = 2509;
constexpr int32_t UncheckedArt = 2510, CheckedArt = 2511;
constexpr int32_t BoxFont = 9, BoxHue = 648;
constexpr int32_t NoticeX = 20, NoticeY = 20;
constexpr int32_t MaxWindowHeight = 4096;

int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return width;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

// Rounds the frame up to a multiple of 8 and gives at least 8: 281 becomes 288, 280 stays and 0
// becomes 8.
int32_t FixedWidth() {
    return std::max((ArtWidth(FrameArt) + 7) / 8 * 8, 8);
}

constexpr uint8_t NextTipFlag = 1, PreviousTipFlag = 0;

// An arrow asks the server for the tip after (or before) the last one received and closes this one:
// the answer opens in its place, so that the arrows turn through the tips.
void TurnTip(Gump* window, uint8_t flag) {
    PacketWriter request(4);
    BuildTipRequestPacket(request, static_cast<uint16_t>(ThePreferenceState().lastTip), flag);
    SendPacket(request);
    if (window != nullptr) {
        window->Close();
    }
}

} // namespace

// Only a tip uses the position passed in; a notice opens at (20, 20).
TipsGump::TipsGump(int32_t x, int32_t y, std::span<const std::string> lines, bool isTip)
    : Gump(isTip ? x : NoticeX, isTip ? y : NoticeY, nullptr, 2, 0, 0), isTip_(isTip) {
    AddKind(GumpKind::TipsGump);
    SetTypeName("tips gump");
    // Lines past MaxLines are left out and longer lines are cut to MaxLineLength, so the texts
    // have a fixed upper bound.
    lineCount_ = std::min(lines.size(), MaxLines);
    for (size_t i = 0; i < lineCount_; ++i) {
        lines_[i] = lines[i].substr(0, MaxLineLength);
    }
    const int32_t width = FixedWidth();
    const int32_t minimisedArt = isTip ? TipMinimisedArt : NoticeMinimisedArt;
    // The stride is set before either picture is made and fits the wider of the full and minimised
    // ones.
    SetRowStride(std::max(width, ArtWidth(minimisedArt)));
    SetBounds(Left(), Top(), width, Height);
    SetMinimisedSize(ArtWidth(minimisedArt), ArtHeight(minimisedArt));
    if (Image16* minimised = CreateLayerPicture(1)) {
        Painter painter(minimised->View());
        DrawGumpArt(painter, Blit_CopyKeyed, minimisedArt, 0, 0);
    }
    CreateLayerPicture(0);
    // The text area's right and bottom edges hang on the window size. Resize sets them with the
    // same 49 and 78, so both places must change together.
    area_ = {38, 68, width - 49, Height - 78};

    const int32_t h = ArtHeight(HeightResizeHandle::Art);
    thumb_ = new Thumb(256, ThumbTop, true, Height - h - 56, this, ThumbArt);
    auto* minimise = new Button(
        137, 0, ButtonType::Push, 0, [](Gump* window) { window->Minimize(); }, MinimiseArt, MinimiseArt, 0);
    minimise->Link(this);
    auto* resize = new HeightResizeHandle(137, Height - h - 3, MinimumHeight);
    resize->Link(this);
    auto* up = new Button(249, 56, ButtonType::AutoRepeat, 0, nullptr, ScrollUpArt, ScrollUpArt, 0);
    up->Link(this);
    auto* down =
        new Button(249, Height - h - 52, ButtonType::AutoRepeat, 0, nullptr, ScrollDownArt, ScrollDownArt, 0);
    down->Link(this);
    // A notice gets neither arrows nor the box, so it has no preference to save when it closes.
    if (isTip) {
        right_ = new Button(
            251, Height - h - 24, ButtonType::Push, 0, [](Gump* window) { TurnTip(window, NextTipFlag); },
            RightArrowArt, RightArrowArt, 0);
        right_->Link(this);
        left_ = new Button(
            35, Height - h - 24, ButtonType::Push, 0, [](Gump* window) { TurnTip(window, PreviousTipFlag); },
            LeftArrowArt, LeftArrowArt, 0);
        left_->Link(this);
        // The box asks the opposite of the setting: it starts checked when tips are switched off.
        dontShow_ = new ToggleControl(96, Height - h - 27, UncheckedArt, CheckedArt, BoxFont, BoxHue,
                                      "Don't show again", !ThePreferenceState().showTips, 0, 0);
        dontShow_->Link(this);
    }
    RedrawText();
}

TipsGump::~TipsGump() {
    // Destroying a window that was never closed must still save the box.
    if (!IsClosed()) {
        OnClosing();
    }
}

void TipsGump::OnClosing() {
    if (!isTip_ || preferenceWritten_ || dontShow_ == nullptr) {
        return;
    }
    // Set before writing so that the preference is stored once, even if closing is handled again.
    preferenceWritten_ = true;
    const bool show = !dontShow_->IsChecked();
    ThePreferenceState().showTips = show;
    Preferences::WriteKey(PreferenceKey::ShowTips, show ? "yes" : "no");
}

void TipsGump::RedrawText() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // Clearing first removes the text of the earlier scroll position, which keyed drawing would
    // not cover everywhere.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    const int32_t a = ArtHeight(MinimiseArt);
    const int32_t h = ArtHeight(HeightResizeHandle::Art);
    DrawGumpStrip(FrameArt, 2, *picture, a - 1, h);
    Painter painter(picture->View());
    if (isTip_) {
        DrawGumpArt(painter, Blit_CopyKeyed, TipHeadingArt, 127, a + 9);
    } else {
        DrawGumpArt(painter, Blit_CopyKeyed, NoticeHeadingArt, 112, a + 11);
    }
    DrawGumpArt(painter, Blit_CopyKeyed, RuleArt, 30, a + 34);
    DrawGumpArt(painter, Blit_CopyKeyed, RuleArt, 31, Gump::Height() - h - 48);
    // The clip is set after the frame, heading and rules are drawn, so it limits only the text.
    // The last row may start inside the area and be cut at its lower edge.
    painter.SetClip(area_);
    const int32_t wrap = std::max(area_.Width(), 1);
    int32_t y = area_.top;
    // A negative first line is raised to 0 before the cast, since as a size_t it would be huge and
    // no line would be drawn.
    for (size_t line = static_cast<size_t>(std::max(firstLine_, 0)); line < lineCount_ && y <= area_.bottom;
         ++line, y += LineSpacing) {
        AsciiFont::DrawTextWrapped(painter, area_.left, y, TextFont, 0, lines_[line].c_str(), wrap, 0, false);
    }
}

int32_t TipsGump::LineAtThumb(int32_t position, int32_t range) const {
    const int32_t count = LineCount();
    if (count == 0 || position <= 1 || range <= 0) {
        return 0;
    }
    if (position >= range) {
        return count - 1;
    }
    return std::clamp(static_cast<int32_t>(static_cast<int64_t>(position) * count / range), 0, count - 1);
}

void TipsGump::OnScroll(int32_t position, int32_t range, Gump*) {
    firstLine_ = LineAtThumb(position, range);
    RedrawText();
}

void TipsGump::PageTowards(int32_t y) {
    // The thumb aims for a top edge 8 pixels above the pointer, and that decides the direction
    // too.
    const int32_t target = y - 8;
    const int32_t last = std::max(LineCount() - 1, 0);
    const bool backwards = target < thumb_->Top();
    firstLine_ = backwards ? std::max(firstLine_ - PageStep, 0) : std::min(firstLine_ + PageStep, last);
    thumb_->SetPosition(firstLine_, last);
    // The thumb stops at the pointer rather than pass it.
    const bool passed = backwards ? thumb_->Top() < target : thumb_->Top() > target;
    if (passed) {
        // The thumb goes back to the target but not above its track: a pointer at 75 gives a
        // target of 67, which is raised to 72.
        thumb_->MoveBy(0, std::max(target, ThumbTop) - thumb_->Top(), false);
        // The line is read back from the thumb so that the text agrees with where the thumb really
        // stopped.
        firstLine_ = LineAtThumb(thumb_->Position(), thumb_->Range());
    }
    RedrawText();
}

// Only the height is taken from the caller; the width comes from the frame art. The height is
// clamped before the shift is worked out, so pulling past a limit changes nothing further.
void TipsGump::Resize(int32_t, int32_t height, int32_t) {
    const int32_t width = FixedWidth();
    height = std::clamp(height, MinimumHeight, MaxWindowHeight);
    const int32_t shift = height - Gump::Height();
    if (shift == 0) {
        return;
    }
    // Children below the middle of the old height hang on the lower edge and move with it; the
    // others stay. At an old height of 300, a child at 160 moves and one at 140 does not. The
    // bounds must therefore change after this loop.
    const int32_t middle = Gump::Height() / 2;
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child == thumb_) {
            // The thumb itself is not shifted; only the end of its track moves.
            thumb_->MoveTrackEndBy(shift);
        } else if (child->Top() > middle) {
            child->MoveBy(0, shift, false);
        }
    }
    SetBounds(Left(), Top(), width, height);
    // The picture has the old size, so a new one is made before the text is drawn again.
    CreateLayerPicture(0);
    area_.right = width - 49;
    area_.bottom = height - 78;
    thumb_->SetPosition(firstLine_, std::max(LineCount() - 1, 0));
    RedrawText();
}

void TipsGump::OnLButtonDown(int32_t x, int32_t y) {
    press_ = {x, y};
    pressed_ = true;
    idleCalls_ = 0;
    BringToFront(false);
    // State 1 means a first press whose double-click time has not run out, since OnIdle clears it
    // after that. A press that still finds it is the second of a double click.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        clickTime_ = CurrentTick();
    }
}

void TipsGump::OnIdle() {
    // The press must lie in the strip right of the text. At a width of 288 that is 240 to 263,
    // while the text ends at 239.
    if (pressed_ && !dragging_ && press_.x >= Width() - 48 && press_.x <= Width() - 25 &&
        press_.y >= area_.top && press_.y < area_.bottom) {
        // Pages on the first call and then on every second one, which slows the repeat while the
        // button is held.
        if (idleCalls_ % 2 == 0) {
            PageTowards(press_.y);
        }
        ++idleCalls_;
    }
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), clickTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        clickState_ = 0;
        // A press still held after the double-click time becomes a drag; if the button is already
        // up, only the click state is cleared.
        dragging_ = pressed_;
    }
}

void TipsGump::OnMouseDrag(int32_t x, int32_t y) {
    if (dragging_) {
        // The press point stays fixed because coordinates are relative to the window, which
        // follows the pointer.
        MoveBy(x - press_.x, y - press_.y, true);
    }
}

void TipsGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
    } else if (clickState_ == 2 && IsMinimised()) {
        // A minimised window opens again when the second press is released, not when it is made.
        clickState_ = 0;
        Restore();
    }
    ReleaseMouseCapture(this);
}

void TipsGump::OnRButtonUp(int32_t, int32_t) {
    // The capture is given up before closing so that a closing window does not hold the mouse.
    ReleaseMouseCapture(this);
    Close();
}

void OpenTipsWindow(int32_t x, int32_t y, std::span<const std::string> lines, bool tip, bool outside) {
    // Each window is the server's word alone: past a few open at once, more are refused, so that a
    // server sending them without end cannot fill the screen and the memory.
    size_t open = 0;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        // A window that is closed but still in the list does not count towards the limit.
        open += gump_cast<TipsGump>(gump) != nullptr && !gump->IsClosed() ? 1 : 0;
    }
    if (open >= TipsGump::MaxOpenWindows) {
        struct RefusalReported {
            bool reported = false;
        };
        // The flag lives in the context object, so repeated refusals there report the error once.
        if (bool& reported = ContextObject<RefusalReported>().reported; !reported) {
            reported = true;
            ReportError("The server asked for more than %zu tip and notice windows at once; the rest "
                        "were not opened.\n",
                        TipsGump::MaxOpenWindows);
        }
        return;
    }
    auto* window = new TipsGump(x, y, lines, tip);
    window->Link(nullptr);
    if (outside) {
        window->PlaceOutsideGameView();
    }
}
