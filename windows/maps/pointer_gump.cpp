/*
 * Keeps one arrow on the screen that points from the player to a world position. OpenPointerGump
 * creates it or gives the existing one a new target, and TheRememberedWindows holds the only
 * reference used to find it. Animate does the continuous work: it places the arrow, picks the
 * picture for the direction and makes it blink.
 */
#include "windows/maps/pointer_gump.h"

#include "windows/desktop/remembered_windows.h"

#include "core/angle_index.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "net/account_session.h"
#include "net/builders/extended_builders.h"
#include "resources/gump_art.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "view/game_area_gump.h"
#include "view/world_view_frame.h"
#include "windows/desktop/window_openers.h"
#include "world/game_session.h"
#include "world/player_mobile.h"
#include "world/world_model.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t DirectionCount = 8;
// Every kind of arrow the server can ask for shares one picture.
constexpr std::array<int32_t, 3> BaseArtByKind{PointerGump::BaseArt, PointerGump::BaseArt,
                                               PointerGump::BaseArt};

bool WorldViewWindowExists() {
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (gump->Is(GameAreaGump::kKind)) {
            return true;
        }
    }
    return false;
}

} // namespace

int32_t PointerArrowDirection(int32_t playerX, int32_t playerY, int32_t targetX, int32_t targetY) {
    // Each of the eight directions spans 32 steps of the angle, turned on by one. An angle of 64
    // gives 3, while 224 gives 8 and wraps to 0, so the result can be added to BaseArt.
    const int32_t direction = DirectionFromDelta(playerX, playerY, targetX, targetY) / 32 + 1;
    return direction >= DirectionCount || direction < 0 ? 0 : direction;
}

PointerGump::PointerGump(int32_t targetX, int32_t targetY, int32_t kind)
    : Gump(0, 0, nullptr, 1, 0, 0), targetX_(targetX), targetY_(targetY) {
    AddKind(GumpKind::PointerGump);
    AddKind(GumpKind::KeptByTransientClose);
    SetTypeName("pointer gump");
    SetClosedByCloseAll(false);
    shownArt_ = BaseArtByKind[static_cast<size_t>(std::clamp(kind, 0, 2))];
    int32_t width = 0, height = 0;
    GetGumpArtSize(shownArt_, &width, &height);
    SetRowStride(std::max(width, 1));
    // At least 1 by 1, even when the art has no size.
    SetBounds(0, 0, std::max(width, 1), std::max(height, 1));
    CreateLayerPicture(0);
    Paint(shownArt_, false);
    // The former arrow must be looked up before this one is remembered, or Open would return this
    // one and the former would stay.
    if (PointerGump* former = Open(); former != nullptr && former != this) {
        former->Close();
    }
    TheRememberedWindows().pointer = this;
}

PointerGump::~PointerGump() {
    OnClosing();
}

PointerGump* PointerGump::Open() {
    return TheRememberedWindows().pointer.Get();
}

void PointerGump::OnClosing() {
    if (Open() == this) {
        TheRememberedWindows().pointer.Reset();
    }
}

void PointerGump::Paint(int32_t art, bool blink) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The arrows of other directions may cover other pixels; none of the last one may stay.
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    Painter painter(picture->View());
    if (blink) {
        painter.SetHue(BlinkHue);
        DrawGumpArt(painter, Blit_HueKeyed, art, 0, 0);
    } else {
        DrawGumpArt(painter, Blit_Copy, art, 0, 0);
    }
}

void PointerGump::Animate() {
    // Blinks for a single call in each BlinkPeriod calls.
    blinked_ = ++blinkCounter_ >= BlinkPeriod;
    if (blinked_) {
        blinkCounter_ = 0;
    }
    int32_t x = 0, y = 0;
    WorldToScreen(targetX_, targetY_, x, y);
    if (WorldViewWindowExists()) {
        const Point offset = TheDisplayGeometry().GameAreaOffset;
        x += offset.x;
        y += offset.y;
        // Keeps the whole arrow inside the view. With an offset of 30, a view 800 wide and an
        // arrow 50 wide, x stays within 30 to 780. The max is applied last, so the left and top
        // edges win when the view is smaller than the arrow.
        x = std::max(offset.x, std::min(x, offset.x + GetViewWidth() - Width()));
        y = std::max(offset.y, std::min(y, offset.y + GetViewHeight() - Height()));
    }
    MoveBy(x - Left(), y - Top(), true);
    const PlayerMobile* player = ThePlayer();
    const int32_t direction =
        player != nullptr ? PointerArrowDirection(player->x, player->y, targetX_, targetY_) : 0;
    shownArt_ = BaseArt + direction;
    Paint(shownArt_, blinked_);
}

void PointerGump::Draw(Painter& painter) {
    if (TheGameSession().Active()) {
        Gump::Draw(painter);
    }
}

// The left button reports 0 and the right one 1; neither closes the arrow here.
void PointerGump::OnLButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    SendExtendedCommand07(0);
}

void PointerGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    SendExtendedCommand07(1);
}

void OpenPointerGump(int32_t x, int32_t y, uint8_t show) {
    if (PointerGump* arrow = PointerGump::Open()) {
        arrow->SetTarget(x, y);
        arrow->SetVisible(show != 0);
        return;
    }
    // The show value also serves as the kind, which the constructor limits to 0 to 2. With 0 the
    // arrow is created but hidden, and a later call can show it.
    auto* arrow = new PointerGump(x, y, show);
    arrow->SetVisible(show != 0);
    arrow->Link(nullptr);
}
