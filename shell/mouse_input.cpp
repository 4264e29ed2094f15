#include "shell/mouse_input.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/game_area.h"
#include "display/view_hooks.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "settings/popup_help_settings.h"
#include "ui/gump.h"
#include "ui/gump_hit_test.h"
#include "ui/menu_window.h"
#include "ui/mouse_capture.h"
#include "ui/wheel_target.h"
#include "ui/window_list_state.h"
#include "view/object_picking.h"
#include "windows/help/object_help.h"
#include "windows/server/context_menu.h"

namespace {

constexpr uint32_t ObjectHelpAnswerWaitMs = 2000;
constexpr int64_t NearEllipseLimit = 409600;
constexpr size_t ObjectHelpPacketBytes = 16;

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

Gump* ModalGumpNow() {
    return TheWindowList().ModalGump.Get();
}

void SendObjectHelpRequest(uint32_t serial) {
    PacketWriter packet(ObjectHelpPacketBytes);
    BuildObjectHelpRequestPacket(packet, serial, 0);
    SendPacket(packet);
}

MouseNeighbours DefaultNeighbours() {
    return {FindGumpAtPoint,
            ModalGumpNow,
            GumpsFrontToBack,
            ObjectHelpGump,
            DeleteObjectHelpGump,
            ContainerItemSerialAt,
            ServerObjectSerialAtScreenPoint,
            PopupHelpCandidateAtScreenPoint,
            WorldObjectExists,
            SendObjectHelpRequest};
}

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

template <typename Call> void CallInLocal(Gump& gump, int32_t px, int32_t py, Call&& call) {
    gump.ScreenToLocal(px, py);
    call(gump, px, py);
}

void ViewCentreOffset(int32_t x, int32_t y, int64_t& dx, int64_t& dy) {
    dx = x - (GameAreaOffset.x + GetViewWidth() / 2);
    dy = y - (GameAreaOffset.y + GetViewHeight() / 2);
}

// The program's own neighbours until a test replaces them; a fresh process state has them again.
struct MouseNeighbourTable {
    MouseNeighbours neighbours = DefaultNeighbours();
};

} // namespace

MouseNeighbours& TheMouseNeighbours() {
    return ContextObject<MouseNeighbourTable>().neighbours;
}

void RestoreMouseNeighbours() {
    TheMouseNeighbours() = DefaultNeighbours();
}

void ResetMouseInput() {
    State() = MouseState{};
    TheWindowList().MouseCapture.Reset();
}

void OnLeftButtonDown(int x, int y) {
    MouseState& state = State();
    state.mouseDownSerial = 0;
    state.leftButtonDown = true;
    int32_t px = 0, py = 0;
    CommonSteps(x, y, px, py);
    CloseMenusMissedBy(px, py);
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    if (MouseCaptureGump() == nullptr) {
        SetMouseCapture(neighbours.findGumpAtPoint(px, py, nullptr, true));
    }
    Gump* capture = MouseCaptureGump();
    if (capture != nullptr) {
        CallInLocal(*capture, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnLButtonDown(lx, ly); });
    }
    state.lastDownX = px;
    state.lastDownY = py;
    capture = MouseCaptureGump();
    if (capture != nullptr) {
        if (capture->IsContainerGump()) {
            int32_t lx = px, ly = py;
            capture->ScreenToLocal(lx, ly);
            state.mouseDownSerial = neighbours.containerItemAt(capture, lx, ly);
        }
    } else {
        state.mouseDownSerial = neighbours.serverObjectAt(px, py);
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
    Gump* helpWindow = TheMouseNeighbours().objectHelpGump();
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
    TurnWheelOver(TheMouseNeighbours().findGumpAtPoint(px, py, nullptr, true), steps);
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
    Gump* helpWindow = neighbours.objectHelpGump();
    if (Gump* capture = MouseCaptureGump()) {
        if (helpWindow != nullptr && capture->Parent() == helpWindow) {
            TheWindowList().MouseCapture.Reset();
        } else {
            CallInLocal(*capture, px, py,
                        [](Gump& gump, int32_t lx, int32_t ly) { gump.OnRButtonUp(lx, ly); });
            // Most windows do nothing with the right button and so never let go of the pointer it
            // gave them: the next left click, wherever it landed, would go to them and be lost.
            if (!State().leftButtonDown) {
                ReleaseMouseCapture(capture);
            }
        }
    }
    helpWindow = neighbours.objectHelpGump();
    if (helpWindow != nullptr && IsStrictlyInside(*helpWindow, px, py)) {
        neighbours.deleteObjectHelpGump();
    }
}

Gump* FindGumpForRightClick(int32_t x, int32_t y) {
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    if (Gump* modal = neighbours.modalGump(); modal != nullptr && IsValidObject(modal)) {
        int32_t lx = x, ly = y;
        modal->ScreenToLocal(lx, ly);
        return modal->HitTest(lx, ly) ? modal->ChildAtPoint(lx, ly, nullptr) : nullptr;
    }
    for (Gump* gump : neighbours.gumpsFrontToBack()) {
        if (!IsValidObject(gump) || !gump->IsVisible()) {
            continue;
        }
        int32_t lx = x, ly = y;
        gump->ScreenToLocal(lx, ly);
        if (gump->HitTest(lx, ly) && (!gump->IsBarkGump() || gump->IsObjectInfoBarkGump())) {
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
    Gump* under = neighbours.findGumpAtPoint(px, py, nullptr, false);
    Gump* previous = neighbours.findGumpAtPoint(state.lastPointerX, state.lastPointerY, nullptr, true);
    if (previous != nullptr && previous != under && IsValidObject(previous) && previous->IsGenericGump()) {
        previous->OnMouseHover(-1, -1);
    }
    state.lastPointerX = px;
    state.lastPointerY = py;
    ClearObjectHighlightUnlessOver(under);
    if (!IsValidObject(under)) {
        under = nullptr;
    }
    Weak<Gump>& hovered = TheWindowList().HoveredGump;
    if (Gump* former = hovered.Get(); former != nullptr && former != under) {
        former->OnMouseLeave();
    }
    hovered = under;
    if (under != nullptr) {
        CallInLocal(*under, px, py, [](Gump& gump, int32_t lx, int32_t ly) { gump.OnMouseHover(lx, ly); });
        if (IsValidObject(under)) {
            under->OnIdle();
        }
    }
    if (Gump* capture = MouseCaptureGump()) {
        capture->OnIdle();
    }
}

void UpdatePopupHelp() {
    MouseState& mouse = State();
    PopupHelpState& help = mouse.popupHelp;
    const MouseNeighbours& neighbours = TheMouseNeighbours();
    const PopupHelpSettings& settings = ThePopupHelpSettings();
    const uint32_t now = CurrentTick();
    int32_t px = 0, py = 0;
    GetMousePosition(px, py);
    const uint32_t candidate = neighbours.popupHelpCandidateAt(px, py);
    if (candidate == 0) {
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
            if (neighbours.objectExists(help.candidate)) {
                neighbours.sendObjectHelpRequest(help.candidate);
            } else {
                help.candidate = 0;
            }
        }
        help.requestTime = now;
        help.state = 3;
        break;
    case 3:
        if (neighbours.objectHelpGump() != nullptr ||
            ElapsedTicks(now, help.requestTime) >= ObjectHelpAnswerWaitMs) {
            help.state = 4;
        }
        break;
    default:
        if (!settings.persistent) {
            help.state = 0;
        } else if (neighbours.objectHelpGump() == nullptr) {
            help.state = 0;
            return;
        }
        break;
    }
    Gump* helpWindow = neighbours.objectHelpGump();
    Gump* capture = MouseCaptureGump();
    if (helpWindow != nullptr && !IsStrictlyInside(*helpWindow, px, py) && !settings.sticky &&
        (capture == nullptr || capture->Parent() != helpWindow)) {
        neighbours.deleteObjectHelpGump();
    }
}

const PopupHelpState& ThePopupHelpState() {
    return State().popupHelp;
}

void GetMousePosition(int32_t& x, int32_t& y) {
    GetCursorPointerPosition(x, y);
}

int GetCursorDirection(bool anywhere) {
    int32_t x = 0, y = 0;
    GetMousePosition(x, y);
    const int32_t left = GameAreaOffset.x, top = GameAreaOffset.y;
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
    return 9 * dx * dx + 16 * dy * dy <= NearEllipseLimit;
}

void GetLastMouseDownPosition(int32_t& x, int32_t& y) {
    x = State().lastDownX;
    y = State().lastDownY;
}

uint32_t GetMouseDownObjectSerial() {
    return State().mouseDownSerial;
}

void GetLandTileAtPoint(int32_t x, int32_t y, int32_t& mapX, int32_t& mapY) {
    if (!LandTileAtScreenPoint(x, y, mapX, mapY)) {
        mapX = mapY = -1;
    }
}
