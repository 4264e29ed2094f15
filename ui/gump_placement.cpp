/*
 * Moves gumps, holds them inside the game area or their parent, and raises them among their
 * siblings. MoveTo turns its target into a step for MoveBy, which measures the displacement left
 * after clamping and hands it on to the barks anchored to the gump. ClampToScreen, ClampToParent
 * and PlaceOutsideGameView set the position directly instead. BringToFront relinks the gump first
 * and then raises what belongs with it, anchored barks and a shop companion, so that these end up
 * in front of it.
 */
#include "core/call_hook.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "gfx/geometry.h"
#include "resources/gump_art.h"
#include "ui/game_window_kinds.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/hue_control.h"
#include "ui/overhead_text_rules.h"
#include "ui/tooltips.h"

#include <algorithm>

namespace {

// At least this much of each dimension of a moved gump stays inside the game area.
constexpr int32_t KeptOnScreen = 50;
constexpr int32_t StatusBarMargin = 51;
constexpr int32_t ViewGap = 5;

// A negative id skips the lookup, and a failed lookup gives 0 x 0, whatever it may have written
// into the size.
Size ArtSize(int32_t artId) {
    Size size;
    if (artId < 0 || !GetGumpArtSize(artId, &size.width, &size.height)) {
        return {};
    }
    return size;
}

// The size ClampToScreen keeps inside the game area.
Size ClampSize(const Gump& gump) {
    // These kinds are held to fixed sizes, whatever their art measures; the art's size counts only
    // for kinds not named here.
    if (gump.IsOptionsGump() || gump.IsPartyGump()) {
        return {500, 400};
    }
    if (gump.Is(HueControl::kKind)) {
        return {290, 170};
    }
    if (gump.IsChatGump()) {
        return {300, 200};
    }
    if (gump.IsContextHelpGump()) {
        return {400, 300};
    }
    if (gump.IsItemPropsGump()) {
        return {gump.Width(), gump.Height()};
    }
    const Size art = ArtSize(gump.ArtId());
    // A gump without art would otherwise count as 0 x 0 and could be left wholly off screen.
    return art.width > 0 && art.height > 0 ? art : Size{gump.Width(), gump.Height()};
}

// Limits a step, not a position: highPart + step stays at or below area - 51, and lowPart + step
// at or above 50 - extent. With area 800 and highPart 700 a step of 100 becomes 49; with extent 60
// and lowPart 10 a step of -30 becomes -20. The lower limit is applied last, so it wins when the
// two conflict.
int32_t ClampedStatusStep(int32_t step, int32_t lowPart, int32_t highPart, int32_t extent, int32_t area) {
    step = std::min(step, area - StatusBarMargin - highPart);
    return std::max(step, KeptOnScreen - extent - lowPart);
}

} // namespace

void Gump::MoveBy(int32_t dx, int32_t dy, bool keepOnScreen) {
    const int32_t oldX = x_, oldY = y_;
    // Bar parts have positions of their own, so they limit the step in place of the gump's corner:
    // parts 0 and 1 limit x, parts 2 and 3 limit y.
    if (keepOnScreen && IsStatusGump() && CallHook(&GameWindowKinds::statusHasBarParts, this)) {
        dx = ClampedStatusStep(dx, CallHook(&GameWindowKinds::statusBarPartPosition, this, 0).x,
                               CallHook(&GameWindowKinds::statusBarPartPosition, this, 1).x, ShownWidth(),
                               TheDisplayGeometry().GameAreaSize.width);
        dy = ClampedStatusStep(dy, CallHook(&GameWindowKinds::statusBarPartPosition, this, 2).y,
                               CallHook(&GameWindowKinds::statusBarPartPosition, this, 3).y, ShownHeight(),
                               TheDisplayGeometry().GameAreaSize.height);
        x_ = BoundedGumpCoordinate(int64_t{x_} + dx);
        y_ = BoundedGumpCoordinate(int64_t{y_} + dy);
    } else {
        // Added in 64 bits, so that a large step cannot overflow before the bound is applied.
        x_ = BoundedGumpCoordinate(int64_t{x_} + dx);
        y_ = BoundedGumpCoordinate(int64_t{y_} + dy);
        if (keepOnScreen) {
            // A gump smaller than 50 is kept whole. In an area 800 wide, a width of 200 allows x
            // from -150 to 750, and a width of 30 allows 0 to 770.
            const int32_t keptWidth = std::min(ShownWidth(), KeptOnScreen);
            const int32_t keptHeight = std::min(ShownHeight(), KeptOnScreen);
            x_ = std::max(std::min(x_, TheDisplayGeometry().GameAreaSize.width - keptWidth),
                          keptWidth - ShownWidth());
            y_ = std::max(std::min(y_, TheDisplayGeometry().GameAreaSize.height - keptHeight),
                          keptHeight - ShownHeight());
        }
    }
    // The barks get the displacement that clamping left, not the one asked for; otherwise they
    // would drift away from a gump stopped at an edge.
    const int32_t movedX = x_ - oldX, movedY = y_ - oldY;
    if (movedX == 0 && movedY == 0) {
        return;
    }
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (gump->IsBarkGump() && CallHook(&OverheadTextRules::barkAnchorGump, gump) == this) {
            // Unclamped, so that a bark keeps its offset to the gump. The call repeats this search
            // for the bark itself, which carries along barks anchored to it.
            gump->MoveBy(movedX, movedY, false);
        }
    }
}

void Gump::MoveTo(int32_t x, int32_t y, bool keepOnScreen) {
    // Both within the bound, so the step fits.
    MoveBy(BoundedGumpCoordinate(x) - x_, BoundedGumpCoordinate(y) - y_, keepOnScreen);
}

void Gump::ClampToScreen() {
    // The size comes from ClampSize and can differ from the gump's own. An options gump counts as
    // 500 wide, so at x = 400 in an area 800 wide it moves to 300.
    const Size size = ClampSize(*this);
    if (x_ < 0) {
        x_ = 0;
    } else if (x_ + size.width > TheDisplayGeometry().GameAreaSize.width) {
        x_ = TheDisplayGeometry().GameAreaSize.width - size.width;
    }
    if (y_ < 0) {
        y_ = 0;
    } else if (y_ + size.height > TheDisplayGeometry().GameAreaSize.height) {
        y_ = TheDisplayGeometry().GameAreaSize.height - size.height;
    }
}

void Gump::ClampToParent() {
    if (parent_ != nullptr) {
        if (x_ + width_ > parent_->width_) {
            x_ = parent_->width_ - width_;
        }
        if (y_ + height_ > parent_->height_) {
            y_ = parent_->height_ - height_;
        }
    }
    // Done after the far edges, so a gump larger than its parent ends at 0 with its excess on the
    // right or bottom. Without a parent this is the sole limit.
    x_ = std::max(x_, 0);
    y_ = std::max(y_, 0);
}

void Gump::PlaceOutsideGameView() {
    const int32_t right = GetViewWidth() + ViewGap;
    const int32_t bottom = GetViewHeight() + ViewGap;
    const Size art = ArtSize(artId_);
    // Compares how far the art's centre is from each line and takes the nearer one, the right one
    // on a tie. With lines at 805 and 605, art of 100 x 100 at (600, 100) is 155 and 455 away, so
    // x becomes 805.
    if (right - art.width / 2 - x_ > bottom - art.height / 2 - y_) {
        y_ = bottom;
    } else {
        x_ = right;
    }
    ClampToScreen();
}

void Gump::BringToFront(bool keepFocus) {
    if (IsCharCreationGump() || RefusesBringToFront()) {
        return;
    }
    // A window that takes the keys itself (a screen whose Enter plays) keeps them when one of its
    // controls is clicked.
    if (!keepFocus) {
        if (Gump* focus = KeyboardFocusGump(); focus != nullptr && focus != this && focus->Parent() != this) {
            ClearKeyboardFocus();
        }
    }
    Gump* const front = parent_ != nullptr ? parent_->firstChild_ : GumpList().front;
    if (front != this) {
        Link(parent_);
        if (!IsBarkGump()) {
            Gump* gump = GumpList().back;
            while (gump != nullptr && gump != this) {
                // Read before the bark is raised, because raising relinks it. Going from the back
                // keeps the barks' order among themselves, and for a top-level gump the walk ends
                // at the gump itself, before the barks already raised.
                Gump* const forward = gump->PreviousSibling();
                if (gump->IsBarkGump() && CallHook(&OverheadTextRules::barkAnchorGump, gump) == this) {
                    gump->BringToFront(false);
                }
                gump = forward;
            }
        }
    }
    if (IsShopGump()) {
        if (Gump* companion = CallHook(&GameWindowKinds::shopCompanion, this)) {
            companion->BringToFront(false);
        }
    }
}

WideString Gump::GetTooltipText(int32_t, int32_t) {
    // The art id stands in for a missing tooltip id; with neither, the text is empty.
    const int32_t id = tooltipId_ != NoTooltipId ? tooltipId_ : artId_;
    if (id == NoTooltipId || id == NoArtId) {
        return WideString();
    }
    return GetGumpArtTooltip(id);
}
