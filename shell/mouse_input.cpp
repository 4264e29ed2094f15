/*
 * Routes mouse buttons, wheel and pointer movement to the gumps, and runs the timed request for
 * object help. A press gives the capture to the gump under the pointer unless one already holds
 * it; drags and releases then go to the holder in its local coordinates. UpdatePointer does the
 * per-pass work: help timing first, then dragging, hover and leave notices, and idle calls.
 * Lookups go through TheMouseNeighbours(), while the button flags, last press and help progress
 * live in one MouseState per context. Handlers may change the capture or destroy gumps, so both
 * are looked up or checked again after calls.
 */
#include "shell/mouse_input.h"
#include "shell/mouse_neighbours.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "settings/popup_help_settings.h"
#include "ui/generic_gump.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/menu_window.h"
#include "ui/mouse_capture.h"
#include "ui/wheel_target.h"
#include "ui/window_list_state.h"
#include "view/object_picking.h"
#include "windows/containers/container_gump.h"
#include "windows/help/object_help.h"
#include "windows/properties/object_info_label.h"
#include "windows/server/context_menu.h"
#include "windows/view_overlays/bark_gump.h"

namespace {

constexpr uint32_t ObjectHelpAnswerWaitMs = 2000;
constexpr int64_t NearEllipseLimit = 409600;

struct MouseState {
    int32_t lastDownX = 0, lastDownY = 0;
    uint32_t mouseDownSerial = 0;
    int32_t lastPointerX = -1, lastPointerY = 1;
    PopupHelpState popupHelp;
    bool leftButtonDown = false, rightButtonDown = false;
};

MouseState& State() {
    return ContextObject<MouseState>();
}

// The left and top edges themselves count as outside: with Left 10 and Width 100, x from 11 to 109
// is inside.
bool IsStrictlyInside(const Gump& gump, int32_t x, int32_t y) {
    return x > gump.Left() && y > gump.Top() && x < gump.Left() + gump.Width() &&
           y < gump.Top() + gump.Height();
}

// Moves the cursor image to the reported point, reads the pointer back and closes a context menu
// the press missed.
void CommonSteps(int x, int y, int32_t& px, int32_t& py) {
    MoveCursorImage(x, y);
    GetMousePosition(px, py);
    if (IsContextMenuOpen() && !ContextMenuHitTest(px, py)) {
        CloseContextMenu();
    }
}

// Takes the point by value, so the conversion to local coordinates leaves the caller's screen
// position intact for later steps.
template <typename Call> void CallInLocal(Gump& gump, int32_t px, int32_t py, Call&& call) {
    gump.ScreenToLocal(px, py);
    call(gump, px, py);
}

void ViewCentreOffset(int32_t x, int32_t y, int64_t& dx, int64_t& dy) {
    dx = x - (TheDisplayGeometry().GameAreaOffset.x + GetViewWidth() / 2);
    dy = y - (TheDisplayGeometry().GameAreaOffset.y + GetViewHeight() / 2);
}

} // namespace

void ResetMouseInput() {
    State() = MouseState{};
    // The capture is kept in the window list, not in MouseState, and so needs its own reset.
    TheWindowList().MouseCapture.Reset();
}

void OnLeftButtonDown(int x, int y) {
    MouseState& state = State();
    // Cleared first, so that a press on a window other than a container leaves 0 rather than the
    // serial of an earlier press.
    state.mouseDownSerial = 0;
    state.leftButtonDown = true;
    int32_t px = 0, py = 0;
    CommonSteps(x, y, px, py);
    CloseMenusMissedBy(px, py);
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    // An existing holder keeps the capture, so this press goes to it even when the pointer is over
    // another gump.
    if (MouseCaptureGump() == nullptr) {
        SetMouseCapture(neighbours.FindGumpAtPoint(px, py, nullptr, true));
    }
    Gump* capture = MouseCaptureGump();
    if (capture != nullptr) {
        CallInLocal(*capture, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnLButtonDown(lx, ly); });
    }
    state.lastDownX = px;
    state.lastDownY = py;
    // Asked again because OnLButtonDown may have released or moved the capture. With no holder
    // left, the serial is looked up in the world view instead.
    capture = MouseCaptureGump();
    if (capture != nullptr) {
        if (capture->Is(ContainerGump::kKind)) {
            int32_t lx = px, ly = py;
            capture->ScreenToLocal(lx, ly);
            state.mouseDownSerial = neighbours.ContainerItemAt(capture, lx, ly);
        }
    } else {
        state.mouseDownSerial = neighbours.ServerObjectAt(px, py);
    }
}

void OnLeftButtonUp(int x, int y) {
    State().leftButtonDown = false;
    int32_t px = 0, py = 0;
    CommonSteps(x, y, px, py);
    Gump* capture = MouseCaptureGump();
    if (capture == nullptr) {
        return;
    }
    Gump* helpWindow = TheMouseNeighbours().ObjectHelpGump();
    // A press on a child of the help window ends here, and the capture is dropped on its behalf.
    // For other gumps this function does not release it.
    if (helpWindow != nullptr && capture->Parent() == helpWindow) {
        capture->OnLButtonUp(px, py);
        TheWindowList().MouseCapture.Reset();
        return;
    }
    CallInLocal(*capture, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnLButtonUp(lx, ly); });
}

void OnMouseWheel(int steps) {
    int32_t px = 0, py = 0;
    GetMousePosition(px, py);
    // The wheel ignores the capture: it goes by the gump under the pointer even while another one
    // is being dragged.
    TurnWheelOver(TheMouseNeighbours().FindGumpAtPoint(px, py, nullptr, true), steps);
}

void OnRightButtonDown(int x, int y) {
    State().rightButtonDown = true;
    int32_t px = 0, py = 0;
    CommonSteps(x, y, px, py);
    CloseMenusMissedBy(px, py);
    if (MouseCaptureGump() == nullptr) {
        SetMouseCapture(FindGumpForRightClick(px, py));
    }
    if (Gump* capture = MouseCaptureGump()) {
        CallInLocal(*capture, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnRButtonDown(lx, ly); });
    }
}

void OnRightButtonUp(int x, int y) {
    State().rightButtonDown = false;
    int32_t px = 0, py = 0;
    CommonSteps(x, y, px, py);
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    Gump* helpWindow = neighbours.ObjectHelpGump();
    if (Gump* capture = MouseCaptureGump()) {
        if (helpWindow != nullptr && capture->Parent() == helpWindow) {
            TheWindowList().MouseCapture.Reset();
        } else {
            CallInLocal(*capture, px, py,
                        [](Gump& gump, int32_t lx, int32_t ly) { gump.OnRButtonUp(lx, ly); });
            // Most windows do nothing with the right button and so never let go of the pointer it
            // gave them: the next left click, wherever it landed, would go to them and be lost.
            if (!State().leftButtonDown) {
                // While the left button is still down the capture belongs to that press, and
                // releasing it here would cut off a drag.
                ReleaseMouseCapture(capture);
            }
        }
    }
    // Fetched anew, since the right-button handler may have removed the help window in the
    // meantime.
    helpWindow = neighbours.ObjectHelpGump();
    if (helpWindow != nullptr && IsStrictlyInside(*helpWindow, px, py)) {
        neighbours.DeleteObjectHelpGump();
    }
}

Gump* FindGumpForRightClick(int32_t x, int32_t y) {
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    // A valid modal gump takes the whole search: a point that misses it gives null, and the gumps
    // behind it are not tried.
    if (Gump* modal = neighbours.ModalGump(); modal != nullptr && IsValidObject(modal)) {
        int32_t lx = x, ly = y;
        modal->ScreenToLocal(lx, ly);
        return modal->HitTest(lx, ly) ? modal->ChildAtPoint(lx, ly, nullptr) : nullptr;
    }
    for (Gump* gump : neighbours.GumpsFrontToBack()) {
        if (!IsValidObject(gump) || !gump->IsVisible()) {
            continue;
        }
        int32_t lx = x, ly = y;
        gump->ScreenToLocal(lx, ly);
        // Barks are transparent to the right button, so the search goes on to what lies behind
        // them; ObjectInfoBarkGump is the exception and can be hit.
        if (gump->HitTest(lx, ly) && (!gump->Is(BarkGump::kKind) || gump->Is(ObjectInfoBarkGump::kKind))) {
            return gump->ChildAtPoint(lx, ly, nullptr);
        }
    }
    return nullptr;
}

void UpdatePointer() {
    UpdatePopupHelp();
    MouseState& state = State();
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    int32_t px = 0, py = 0;
    GetMousePosition(px, py);
    if (Gump* capture = MouseCaptureGump()) {
        CallInLocal(*capture, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnMouseDrag(lx, ly); });
    }
    Gump* under = neighbours.FindGumpAtPoint(px, py, nullptr, false);
    // Looks up what lies at the old pointer position now, so the result can differ from the gump
    // that was hovered in the last pass.
    Gump* previous = neighbours.FindGumpAtPoint(state.lastPointerX, state.lastPointerY, nullptr, true);
    if (previous != nullptr && previous != under && IsValidObject(previous) &&
        previous->Is(GenericGump::kKind)) {
        previous->OnMouseHover(-1, -1);
    }
    state.lastPointerX = px;
    state.lastPointerY = py;
    ClearObjectHighlightUnlessOver(under);
    if (!IsValidObject(under)) {
        under = nullptr;
    }
    // The former gump may have been destroyed since the last pass; the reference then yields null
    // and no leave call is made.
    Weak<Gump>& hovered = TheWindowList().HoveredGump;
    if (Gump* former = hovered.Get(); former != nullptr && former != under) {
        former->OnMouseLeave();
    }
    hovered = under;
    if (under != nullptr) {
        CallInLocal(*under, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnMouseHover(lx, ly); });
        // OnMouseHover may destroy the gump, so it is checked again before the idle call.
        if (IsValidObject(under)) {
            under->OnIdle();
        }
    }
    if (Gump* capture = MouseCaptureGump()) {
        capture->OnIdle();
    }
}

// Advances at most one state per call: 0 waits for a new candidate, 1 for the pointer to rest, 2
// sends the request, 3 waits for the help window or for ObjectHelpAnswerWaitMs to pass, and 4
// holds until the cycle may restart. The closing check after the switch runs in nearly every pass,
// whatever the state.
void UpdatePopupHelp() {
    MouseState& mouse = State();
    PopupHelpState& help = mouse.popupHelp;
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    const PopupHelpSettings& settings = ThePopupHelpSettings();
    const uint32_t now = CurrentTick();
    int32_t px = 0, py = 0;
    GetMousePosition(px, py);
    const uint32_t candidate = neighbours.PopupHelpCandidateAt(px, py);
    if (candidate == 0) {
        // Forgetting the candidate over empty ground lets the same object be asked about again;
        // state 0 skips a candidate equal to the last one.
        help.candidate = 0;
    }
    switch (help.state) {
    case 0:
        help.startTime = now;
        if (candidate != 0 && candidate != help.candidate) {
            help.candidate = candidate;
            help.state = 1;
        }
        break;
    case 1:
        // Movement updates the position but does not restart the clock. With a delay of 500, a
        // pointer that moves until 700 ms advances on the first later pass that finds it where the
        // pass before left it.
        if (px == help.lastX && py == help.lastY &&
            ElapsedTicks(now, help.startTime) >= static_cast<uint32_t>(settings.delay)) {
            help.state = 2;
        } else {
            help.lastX = px;
            help.lastY = py;
        }
        break;
    case 2:
        if (help.candidate != 0 && settings.enabled) {
            if (neighbours.ObjectExists(help.candidate)) {
                neighbours.SendObjectHelpRequest(help.candidate);
            } else {
                help.candidate = 0;
            }
        }
        // Reached even when nothing was sent, so state 3 then simply runs out its wait.
        help.requestTime = now;
        help.state = 3;
        break;
    case 3:
        if (neighbours.ObjectHelpGump() != nullptr ||
            ElapsedTicks(now, help.requestTime) >= ObjectHelpAnswerWaitMs) {
            help.state = 4;
        }
        break;
    default:
        if (!settings.persistent) {
            help.state = 0;
        } else if (neighbours.ObjectHelpGump() == nullptr) {
            help.state = 0;
            return;
        }
        break;
    }
    Gump* helpWindow = neighbours.ObjectHelpGump();
    Gump* capture = MouseCaptureGump();
    // The window goes once the pointer leaves it, unless it is sticky or one of its children holds
    // the capture, as during a drag that strays outside.
    if (helpWindow != nullptr && !IsStrictlyInside(*helpWindow, px, py) && !settings.sticky &&
        (capture == nullptr || capture->Parent() != helpWindow)) {
        neighbours.DeleteObjectHelpGump();
    }
}

const PopupHelpState& ThePopupHelpState() {
    return State().popupHelp;
}

void GetMousePosition(int32_t& x, int32_t& y) {
    GetCursorPointerPosition(x, y);
}

// Splits the plane into eight sectors along lines of slope 2 and 1/2, doubling instead of dividing
// to stay exact. For dx 100, dy -30: -30 is not below -200, -60 is not below -100, but -60 is
// below 100, so the result is 2, right. The exact centre gives 0.
int GetCursorDirection(bool anywhere) {
    int32_t x = 0, y = 0;
    GetMousePosition(x, y);
    const int32_t left = TheDisplayGeometry().GameAreaOffset.x, top = TheDisplayGeometry().GameAreaOffset.y;
    if (!anywhere && (x < left || x >= left + GetViewWidth() || y < top || y >= top + GetViewHeight())) {
        return -1;
    }
    int64_t dx = 0, dy = 0;
    ViewCentreOffset(x, y, dx, dy);
    if (dx > 0) {
        if (dy < -2 * dx) {
            return 0;
        }
        if (2 * dy < -dx) {
            return 1;
        }
        if (2 * dy < dx) {
            return 2;
        }
        return dy < 2 * dx ? 3 : 4;
    }
    if (dy > -2 * dx) {
        return 4;
    }
    if (2 * dy > -dx) {
        return 5;
    }
    if (2 * dy > dx) {
        return 6;
    }
    return dy > 2 * dx ? 7 : 0;
}

bool IsMouseNearViewCenter() {
    int32_t x = 0, y = 0;
    GetMousePosition(x, y);
    int64_t dx = 0, dy = 0;
    ViewCentreOffset(x, y, dx, dy);
    // An ellipse wider than it is high: straight sideways it reaches 213 pixels (9 * 213² =
    // 408321), straight up or down 160 (16 * 160² = 409600, still inside).
    return 9 * dx * dx + 16 * dy * dy <= NearEllipseLimit;
}

void GetLastMouseDownPosition(int32_t& x, int32_t& y) {
    x = State().lastDownX;
    y = State().lastDownY;
}

// Stays set after the button is released, until the next left press or a reset; right presses do
// not touch it.
uint32_t GetMouseDownObjectSerial() {
    return State().mouseDownSerial;
}

void GetLandTileAtPoint(int32_t x, int32_t y, int32_t& mapX, int32_t& mapY) {
    if (!LandTileAtScreenPoint(x, y, mapX, mapY)) {
        mapX = mapY = -1;
    }
}
