/*
 * Turns mouse input on the world view into game actions. A first left press only starts a wait: a
 * second press makes it a double click, moving beyond the threshold or holding makes it a drag,
 * and otherwise OnIdle or OnMouseLeave resolves it as a single click. The right button steps
 * towards the pointer while held and follows a path on a double click. Hovering keeps weak handles
 * to the mobile and the movable object under the pointer, which the drawing asks for through the
 * functions at the end. The window itself is kept as a weak handle per context.
 */
#include "view/game_area_gump.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/pointer_input.h"
#include "display/view_geometry.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/mouse_capture.h"
#include "view/game_area_edges.h"
#include "view/game_screen_services.h"
#include "view/house_customising.h"
#include "view/mobile_dragged_out.h"
#include "view/name_plate_actions.h"
#include "view/object_hovered.h"
#include "view/object_picking.h"
#include "view/path_follower.h"
#include "view/world_actions.h"
#include "view/world_view_services.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/object_view_requests.h"
#include "world/party_roster.h"
#include "world/placement_preview.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/walk_services.h"
#include "world/world_model.h"

#include <cstdlib>

namespace {

constexpr int TargetCursorKind = 19;
constexpr uint16_t MessageHue = 0;
constexpr uint16_t MessageFont = 3;
constexpr size_t SmallPacketBytes = 16;

struct GameAreaState {
    // The game area window while it exists.
    Weak<Gump> window;
};

Weak<Gump>& GameAreaWindow() {
    return ContextObject<GameAreaState>().window;
}

// Mobiles can pass this test too: DragObject casts what passes to DynamicObject and then asks
// whether it is a mobile.
bool IsServerObject(const WorldObject* object) {
    return object != nullptr && object->IsStaticObject() && object->IsTransient();
}

// Gives 0 for null and for objects that are not the server's, and the callers take 0 as nothing
// there.
uint32_t SerialOf(const WorldObject* object) {
    return IsServerObject(object) ? static_cast<const DynamicObject*>(object)->Serial() : 0;
}

bool IsPlayerInWarMode() {
    return CallHook(&PointerInput::isPlayerInWarMode);
}

bool IsTargeting() {
    return ThePlayerSession().TargetingActive;
}

uint32_t DoubleClickTime() {
    return platform::TheDisplay().DoubleClickTimeMs();
}

bool IsAltOnlyHeld() {
    const platform::Display& display = platform::TheDisplay();
    return display.IsKeyDown(platform::vk::Menu) && !display.IsKeyDown(platform::vk::Control);
}

// A press at (100, 100) is still a click at (104, 96) and becomes a drag at (105, 100), since a
// distance equal to the threshold does not count.
bool MovedBeyond(int32_t x, int32_t y, int32_t fromX, int32_t fromY) {
    return std::abs(x - fromX) > GameAreaGump::DragThreshold ||
           std::abs(y - fromY) > GameAreaGump::DragThreshold;
}

void SendSerialRequest(void (*build)(PacketWriter&, uint32_t), uint32_t serial) {
    PacketWriter packet(SmallPacketBytes);
    build(packet, serial);
    SendPacket(packet);
}

void Redraw(WorldObject* object) {
    if (IsValidObject(object)) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, object);
    }
}

void SayAbovePlayer(const char16_t* text) {
    if (PlayerMobile* player = ThePlayer()) {
        player->AddOverheadText(text, MessageHue, MessageFont, 0, false);
    }
}

// Clicking the player's own mobile ends following and stops a running path; clicking another
// starts it and keeps the distance of that moment. With the player at (100, 100) and the mobile at
// (103, 98) the offset is (-3, 2).
void ToggleFollowing(Mobile& clicked) {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    if (clicked.IsPlayer()) {
        SayAbovePlayer(player->following ? u"Stopped following." : u"Not following.");
        player->following = false;
        if (ThePathFollower().active) {
            StopPathFollower();
        }
        return;
    }
    SayAbovePlayer(u"Now following.");
    player->following = true;
    player->followedSerial = clicked.Serial();
    player->followOffsetX = player->x - clicked.x;
    player->followOffsetY = player->y - clicked.y;
}

class WorldViewPlateActions final : public NamePlateActions {
  public:
    void DragObject(WorldObject* object) const override {
        if (GameAreaGump* window = TheGameAreaGump()) {
            window->DragObject(object);
        }
    }
    // The leading :: picks the free functions; without it these members would call themselves
    // without end.
    void DoubleClickObject(WorldObject* object) const override { ::DoubleClickObject(object); }
    void DeliverTarget(WorldObject* object) const override { ::DeliverTarget(object); }
    void RequestContextMenu(uint32_t serial) const override { ::RequestContextMenu(serial); }
};

// Context menus come with the character list's flag, or from an editing server.
} // namespace

const NamePlateActions& GameAreaPlateActions() {
    static const WorldViewPlateActions actions;
    return actions;
}

GameAreaGump::GameAreaGump() : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(kKind);
    AddKind(GumpKind::KeptByTransientClose);
    SetTypeName("map gump");
    SetClosedByCloseAll(false);
    UseNamePlateActions(GameAreaPlateActions());
    // The strips are made and linked here, before CreateGameAreaGump links this window.
    if (GetBoolOption(u"AllowWindowResize")) {
        CreateGameAreaEdges();
    }
}

GameAreaGump::~GameAreaGump() {
    hoveredMobile_.Reset();
    hoveredObject_.Reset();
}

void GameAreaGump::OnClosing() {
    hoveredMobile_.Reset();
    hoveredObject_.Reset();
}

// The far edges are excluded: a view 800 wide takes x from 0 to 799.
bool GameAreaGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < GetViewWidth() && y < GetViewHeight();
}

WorldObject* GameAreaGump::HoveredMobile() {
    return hoveredMobile_.Get();
}

WorldObject* GameAreaGump::HoveredObject() {
    return hoveredObject_.Get();
}

void GameAreaGump::ClearHoveredMobile() {
    WorldObject* previous = hoveredMobile_.Get();
    // The handle is emptied before the redraw, so IsHoveredMobileInView no longer answers true
    // when the object is drawn again.
    hoveredMobile_.Reset();
    Redraw(previous);
}

void GameAreaGump::ClearHoveredObject() {
    WorldObject* previous = hoveredObject_.Get();
    hoveredObject_.Reset();
    Redraw(previous);
}

void GameAreaGump::Forget(const WorldObject* object) {
    if (object == nullptr) {
        return;
    }
    if (hoveredMobile_.Get() == object) {
        hoveredMobile_.Reset();
    }
    if (hoveredObject_.Get() == object) {
        hoveredObject_.Reset();
    }
}

// Works from the serial, since the object may have gone between the press and the moment the drag
// is decided.
WorldObject* GameAreaGump::PressObject() {
    if (mouseDownSerial != 0) {
        if (DynamicObject* object = FindObjectBySerial(mouseDownSerial)) {
            return object;
        }
    }
    return GetObjectAtScreenPoint(pressX, pressY);
}

void GameAreaGump::OnLButtonDown(int32_t x, int32_t y) {
    ClearKeyboardFocus();
    // A house designer's building tool places at every press and drag.
    if (CallHook(&HouseCustomising::pressTaken)) {
        // leftHeld must be set although no click starts: OnMouseDrag hands moves to the building
        // tool only while it is true.
        leftHeld = true;
        return;
    }
    if (PlacementPreview* preview = ThePlacementPreview(); preview != nullptr && preview->End()) {
        return;
    }
    leftHeld = true;
    const WorldObject* under = GetObjectAtScreenPoint(x, y);
    // The second press keeps pressedSerial and leftPressTime of the first, so a double click acts
    // on the object first pressed even if another now lies under the pointer. mouseDownSerial and
    // the press point take the newer press.
    if (leftClickState == 1) {
        leftClickState = 2;
    } else {
        leftClickState = 1;
        leftPressTime = CurrentTick();
        pressedSerial = SerialOf(under);
    }
    pressX = x;
    pressY = y;
    mouseDownSerial = SerialOf(under);
}

void GameAreaGump::OnLButtonUp(int32_t x, int32_t y) {
    leftHeld = false;
    // Shift is read now because the single click may run only later, from OnIdle.
    shiftAtRelease = platform::TheDisplay().IsKeyDown(platform::vk::Shift);
    if (dragging) {
        dragging = false;
        leftClickState = 0;
        clickConsumed = false;
        SetMouseCapture(nullptr);
        return;
    }
    if (leftClickState == 2) {
        leftClickState = 0;
        // The object may have gone since the first press; then whatever lies under the pointer now
        // takes the double click, and that may be nothing.
        WorldObject* object = pressedSerial != 0 ? FindObjectBySerial(pressedSerial) : nullptr;
        if (object == nullptr) {
            object = GetObjectAtScreenPoint(x, y);
        }
        pressedSerial = 0;
        DoubleClickObject(object);
        clickConsumed = false;
        SetMouseCapture(nullptr);
        return;
    }
    // A release in state 1 falls through and leaves the click waiting for the double-click time.
    // With the target cursor shown the click runs at once instead.
    if ((!clickConsumed && leftClickState == 0) || GetCursorKind() == TargetCursorKind) {
        leftClickState = 0;
        SingleClick(x, y);
        clickConsumed = false;
        SetMouseCapture(nullptr);
    }
}

void GameAreaGump::OnMouseDrag(int32_t x, int32_t y) {
    if (leftHeld && CallHook(&HouseCustomising::pressTaken)) {
        return;
    }
    // Moving away cancels a right double click, and with state 0 OnRButtonUp makes a still pending
    // step itself.
    if (rightHeld && rightClickState != 0 && MovedBeyond(x, y, rightPressX, rightPressY)) {
        rightClickState = 0;
    }
    if (leftHeld && leftClickState != 0 && MovedBeyond(x, y, pressX, pressY)) {
        // State 0 keeps OnIdle from resolving the same press again, and clickConsumed keeps the
        // release from counting as a click once DragObject has cleared dragging.
        leftClickState = 0;
        dragging = true;
        clickConsumed = true;
        if (WorldObject* object = PressObject()) {
            DragObject(object);
        }
    }
}

void GameAreaGump::ResolveWaitingClick() {
    pressedSerial = 0;
    if (leftHeld) {
        // Holding the button past the double-click time counts as a drag even without movement.
        dragging = true;
        clickConsumed = true;
        if (WorldObject* object = PressObject()) {
            DragObject(object);
        }
    } else {
        // The release came before the click was known to be single and left the capture here; kept,
        // it would take the next press away from whatever the click opens (a context menu).
        ReleaseMouseCapture(this);
        SingleClick(pressX, pressY);
    }
}

void GameAreaGump::OnIdle() {
    const uint32_t now = CurrentTick();
    // The pending flag gives a press and release between two idle calls its one step; while the
    // button stays down a step is requested at each call.
    if (rightHeld || rightStepPending) {
        rightStepPending = false;
        RequestWalkStep(CallHookOr(-1, &PointerInput::getCursorDirection, true), -1);
    }
    if (rightClickState == 1 && ElapsedTicks(now, rightPressTime) > DoubleClickTime()) {
        rightClickState = 0;
    }
    if (leftClickState == 1 && ElapsedTicks(now, leftPressTime) > DoubleClickTime()) {
        leftClickState = 0;
        ResolveWaitingClick();
    }
}

// The property window follows the server object under the pointer and hides when none is.
void GameAreaGump::ShowPropertiesOf(uint32_t serial) {
    // The event goes out at each hover over a server object, also when the serial is unchanged;
    // hiding is asked only once, when a shown serial gives way to 0.
    if (serial != 0) {
        ObjectHovered().Emit(serial);
    } else if (propertiesSerial_ != 0) {
        CallHook(&GameWindowKinds::hideItemProps);
    }
    propertiesSerial_ = serial;
}

void GameAreaGump::OnMouseLeave() {
    // With a hovered object the property window is hidden further down, after the highlight is
    // cleared; this test covers the others, such as objects that cannot be moved.
    if (propertiesSerial_ != 0 && hoveredObject_.Get() == nullptr) {
        CallHook(&GameWindowKinds::hideItemProps);
    }
    propertiesSerial_ = 0;
    ClearHoveredMobile();
    if (hoveredObject_.Get() != nullptr) {
        ClearHoveredObject();
        CallHook(&GameWindowKinds::hideItemProps);
    }
    // A waiting first click is resolved at once, as a drag if the button is still down; a second
    // press is just dropped.
    const uint32_t state = leftClickState;
    leftClickState = 0;
    if (state == 1) {
        ResolveWaitingClick();
    }
}

void GameAreaGump::OnRButtonDown(int32_t x, int32_t y) {
    rightHeld = true;
    if (rightClickState > 0) {
        rightClickState = 2;
    } else {
        rightClickState = 1;
        rightPressTime = CurrentTick();
    }
    rightPressX = x;
    rightPressY = y;
    rightStepPending = true;
}

void GameAreaGump::OnRButtonUp(int32_t x, int32_t y) {
    rightHeld = false;
    if (rightClickState == 2) {
        rightClickState = 0;
        // The second press's step towards the pointer would take the player off the path's start.
        rightStepPending = false;
        PathToClickedTile(x, y);
        return;
    }
    // State 0 here means the pointer moved or the wait ran out. While the walk queue cannot take a
    // step, the pending flag stays set and OnIdle requests the step later.
    if (rightStepPending && rightClickState == 0) {
        const WalkQueue& walk = TheWorldModel().walk;
        if (walk.locked || walk.resyncRequested || AreWalkRequestsPending()) {
            return;
        }
        rightStepPending = false;
        RequestWalkStep(CallHookOr(-1, &PointerInput::getCursorDirection, false), -1);
    }
    // A right release never drops a carried item.
    if (Gump* capture = MouseCaptureGump(); capture != nullptr && !capture->IsDragGump()) {
        SetMouseCapture(nullptr);
    }
}

void GameAreaGump::OnMouseHover(int32_t x, int32_t y) {
    if (!IsValidObject(hoveredMobile_.Get())) {
        hoveredMobile_.Reset();
    }
    SetCursorKind(IsTargeting() ? TargetCursorKind : 0);
    CallHook(&HouseCustomising::pointerMoved);
    WorldObject* under = GetObjectAtScreenPoint(x, y);
    // Outside targeting and war mode the old handle may stay; IsHoveredMobileInView tests the mode
    // again before using it.
    if (IsPlayerInWarMode() || IsTargeting()) {
        WorldObject* mobile = under != nullptr && under->IsMobile() && !under->IsPlayer() ? under : nullptr;
        if (mobile != hoveredMobile_.Get()) {
            WorldObject* previous = hoveredMobile_.Get();
            hoveredMobile_ = mobile;
            Redraw(previous);
            Redraw(mobile);
        }
    }
    ShowPropertiesOf(SerialOf(under));
    WorldObject* candidate = nullptr;
    if (IsServerObject(under) && static_cast<StaticObject*>(under)->IsMovable()) {
        candidate = under;
    }
    if (candidate != hoveredObject_.Get()) {
        WorldObject* previous = hoveredObject_.Get();
        hoveredObject_ = candidate;
        Redraw(previous);
        Redraw(candidate);
    }
}

void GameAreaGump::SingleClick(int32_t x, int32_t y) {
    if (IsTargeting()) {
        // The object under the press is preferred, so a target that walks on before the release is
        // still hit. Only without one is a pick made at the point, and its last argument is false
        // for a request of type 1.
        WorldObject* object = mouseDownSerial != 0 ? FindObjectBySerial(mouseDownSerial) : nullptr;
        if (object == nullptr) {
            const bool location = TheNetworkState().TargetRequest.type == 1;
            object = PickObjectAtViewPoint(x, y, !location);
        }
        DeliverTarget(object);
        return;
    }
    WorldObject* object = GetObjectAtScreenPoint(x, y);
    if (object == nullptr) {
        return;
    }
    if (IsAltOnlyHeld() && object->IsMobile()) {
        ToggleFollowing(static_cast<Mobile&>(*object));
        return;
    }
    if (!IsServerObject(object)) {
        if (object->IsStaticObject()) {
            ShowStaticObjectName(static_cast<StaticObject*>(object));
        }
        return;
    }
    const uint32_t serial = SerialOf(object);
    // The two flags must be equal: with the option on Shift must be held at the release, with it
    // off Shift must not be held.
    if (shiftAtRelease == TheOptionValues().shiftForContext && ContextMenusAllowed()) {
        RequestContextMenu(serial);
    }
    SendSerialRequest(BuildLookAtPacket, serial);
}

void GameAreaGump::DragObject(WorldObject* object) {
    if (!IsServerObject(object)) {
        return;
    }
    auto* server = static_cast<DynamicObject*>(object);
    const bool mobile = server->IsMobile();
    const bool partyMember = mobile && PartyRoster::Contains(server->Serial());
    const PlayerMobile* player = ThePlayer();
    // A ghost can pull out only party members; other objects end the drag here.
    if (player != nullptr && player->IsGhost() && !partyMember) {
        dragging = false;
        leftClickState = 0;
        return;
    }
    if (mobile) {
        // The status bar pulled off takes the press, and its release with it: the view's drag ends
        // here, or the next click in the view would be taken for that release and lost.
        dragging = false;
        leftClickState = 0;
        MobileDraggedOut().Emit(server);
        return;
    }
    // While a lift is still pending, or when the item cannot be moved, dragging stays true and the
    // release merely ends it.
    if (!TheWorldModel().ItemLiftPending && server->IsMovable()) {
        PickUpObject(server, 0);
        dragging = false;
        leftClickState = 0;
    }
}

GameAreaGump* TheGameAreaGump() {
    return gump_cast<GameAreaGump>(GameAreaWindow().Get());
}

void CreateGameAreaGump() {
    if (TheGameAreaGump() != nullptr) {
        return;
    }
    auto* window = new GameAreaGump();
    window->Link(nullptr);
    window->SetVisible(false);
    GameAreaWindow() = window;
}

void ShowGameAreaGump(bool shown) {
    if (GameAreaGump* window = TheGameAreaGump()) {
        window->SetVisible(shown);
    }
}

void ClearHighlightedObject() {
    if (GameAreaGump* window = TheGameAreaGump()) {
        window->ClearHoveredObject();
    }
}

bool IsHoveredMobileInView(const WorldObject* object) {
    GameAreaGump* window = TheGameAreaGump();
    return object != nullptr && window != nullptr && (IsTargeting() || IsPlayerInWarMode()) &&
           window->HoveredMobile() == object;
}

bool IsHoveredObjectInView(const WorldObject* object) {
    GameAreaGump* window = TheGameAreaGump();
    return object != nullptr && window != nullptr && window->HoveredObject() == object;
}

void ForgetObjectInView(const WorldObject* object) {
    if (GameAreaGump* window = TheGameAreaGump()) {
        window->Forget(object);
    }
}
