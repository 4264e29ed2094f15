/*
 * Shows a container's contents as a window and turns pointer input into lifting, dropping, using,
 * looking at and targeting items. The items stay in the container's child list, which the window
 * reaches through a weak handle; RedrawItems paints them into a layer picture and ItemAt finds
 * them again. The button, drag and idle handlers share a small click state that tells a click, a
 * double click, a long press and a drag apart. Closing unties window and container. The hooks
 * installed at the end let other code reach these windows, and close those out of reach when the
 * player moves.
 */
#include "windows/containers/container_gump.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/random_number.h"
#include "core/ticks.h"
#include "display/cursor.h"
#include "display/pointer_input.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/game_requests.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/art_entries.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "resources/tile_data.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/button.h"
#include "ui/container_art.h"
#include "ui/game_window_kinds.h"
#include "ui/gump_hit_test.h"
#include "ui/mouse_capture.h"
#include "ui/panel_tiling.h"
#include "view/target_answers.h"
#include "view/world_actions.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/play_windows.h"
#include "windows/desktop/remembered_windows.h"
#include "windows/help/object_help.h"
#include "windows/properties/item_properties.h"
#include "windows/view_overlays/bark_gump.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/game_window_requests.h"
#include "world/object_lookup.h"
#include "world/object_use.h"
#include "world/object_view_requests.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/player_moved.h"
#include "world/player_session.h"
#include "world/sound_requests.h"
#include "world/world_model.h"

#include <algorithm>

namespace {

constexpr int32_t BoardArt = 2330;
constexpr int32_t SecondBoardArt = 2350;
// On a board the items are drawn with gump art numbered by their graphic less this offset, so
// graphic 11400 is drawn with gump art 31.
constexpr int32_t BoardArtOffset = 11369;
constexpr int32_t BoardRaise = 20;
constexpr int32_t PouchArt = 60;
constexpr int32_t PouchMinimisedArt = 80;
constexpr int32_t AnimatedArt = 9;
constexpr int32_t AnimationArt = 69;
constexpr int32_t AnimationX = 45, AnimationY = 30;
constexpr int32_t BankLayer = 29;
constexpr int32_t FleshArt = 0x6127;
// A stack is drawn twice, the second time this many pixels to the right and down; its size and hit
// test follow the same shift.
constexpr int32_t StackShift = 5;
constexpr int32_t HoverHue = 53;
constexpr uint32_t Wearable = 0x400000;
// Sent for both coordinates when the item is dropped onto another container instead of at a point
// in this window.
constexpr uint16_t NoPosition = 0xFFFF;

// The count of Animate calls at which the picture changes; it starts at 20 and is drawn anew at
// each change.
struct ContainerAnimation {
    int32_t threshold = 20;
};

int32_t& AnimationThreshold() {
    return ContextObject<ContainerAnimation>().threshold;
}

// Hair and beards stay out of a container's picture (a corpse holds them).
bool IsHiddenHair(const DynamicObject& item) {
    // Graphics 0 and 1 are left out as well. Those from 0x4000 up are shown without a look at the
    // tile table, so only 2 to 0x3FFF are judged by flag and layer.
    if (item.graphic < 2) {
        return true;
    }
    if (item.graphic >= 0x4000) {
        return false;
    }
    const StaticTileRecord& tile = StaticTileOf(item.graphic);
    return (tile.flags & Wearable) != 0 && (tile.layer == 11 || tile.layer == 16);
}

// Asks the server to put the lifted item into the container. Nothing is changed locally here.
void SendDrop(uint16_t x, uint16_t y, uint32_t container) {
    PacketWriter packet(14);
    BuildDropItemPacket(packet, TheWorldModel().LiftedItemState.serial, x, y, 0, container);
    SendPacket(packet);
}

// Both items need an amount and the stackable flag, the same graphic and the same hue once
// normalised. The lifted item is judged by its own record.
bool IsStackPartnerOfDragged(const DynamicObject& target) {
    const LiftedItemRecord& dragged = TheWorldModel().LiftedItemState;
    return target.amount != 0 && (target.GetTileFlags() & TileFlags::Stackable) != 0 && dragged.amount != 0 &&
           (dragged.tileFlags & TileFlags::Stackable) != 0 && target.graphic == dragged.graphic &&
           NormalizeHue(target.hue) == NormalizeHue(dragged.hue);
}

bool PlayerIsGhost() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && player->IsGhost();
}

// Item art is stored as 555 and the plain copies write it as it is; on a 565 picture these copies
// convert it, as the hue painters and the gump art drawer do.
void CopyConvertedTo565(SpanState&, uint16_t* destination, const uint16_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        destination[i] = Convert555To565(source[i]);
    }
}

void CopyKeyedConvertedTo565(SpanState&, uint16_t* destination, const uint16_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (source[i] != 0) {
            destination[i] = Convert555To565(source[i]);
        }
    }
}

// Swaps only the two plain copies, and only on a 565 picture; other routines come back unchanged.
SpanRoutine InPainterLayout(Painter& painter, SpanRoutine routine) {
    if (painter.Span().layout != PixelLayout::Rgb565) {
        return routine;
    }
    if (routine == SpanRoutine{Blit_Copy}) {
        return CopyConvertedTo565;
    }
    return routine == SpanRoutine{Blit_CopyKeyed} ? SpanRoutine{CopyKeyedConvertedTo565} : routine;
}

} // namespace

// Null when no bank box window is remembered or it has gone.
ContainerGump* TheBankBoxGump() {
    return gump_cast<ContainerGump>(TheRememberedWindows().bankBox.Get());
}

// Builds the window around the container and paints it once. The pouch gets two layers whatever
// the caller asks for, as the second holds its minimised picture. A board of art 2330 is made 20
// pixels taller, and its background is drawn that much lower.
ContainerGump::ContainerGump(int32_t x, int32_t y, Gump* parent, WorldObject* container, int32_t layerCount,
                             int32_t width, int32_t height, int32_t gumpArt, int32_t wholeRectangleHit)
    : Gump(x, y, container, gumpArt == PouchArt ? 2 : layerCount, width,
           height + (gumpArt == BoardArt ? BoardRaise : 0)),
      boardOffset_(gumpArt == BoardArt ? BoardRaise : 0), wholeRectangleHit_(wholeRectangleHit != 0) {
    AddKind(GumpKind::ContainerGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("container gump");
    SetArtId(gumpArt);
    (void)parent;
    if (container != nullptr && container->IsContainer()) {
        auto* owner = static_cast<Container*>(container);
        owner_ = Weak<Container>(owner);
        // Container and window point at each other through weak handles, so neither keeps the
        // other alive. OnClosing clears both ends.
        owner->window = Weak<Gump>(this);
        SetOwnerSerial(owner->Serial());
    }
    CreateLayerPicture(0);
    if (gumpArt == PouchArt) {
        int32_t minimisedWidth = 0, minimisedHeight = 0;
        GetGumpArtSize(PouchMinimisedArt, &minimisedWidth, &minimisedHeight);
        SetMinimisedSize(minimisedWidth, minimisedHeight);
        if (Image16* minimised = CreateLayerPicture(1, minimisedWidth, minimisedHeight)) {
            Painter painter(minimised->View());
            DrawGumpArt(painter, Blit_CopyKeyed, PouchMinimisedArt, 0, 0);
        }
        auto* minimise = new Button(
            103, 161, 123, 180, ButtonType::Push, 0, [](Gump* window) { window->Minimize(); }, 0);
        minimise->Link(this);
    }
    // The first painting needs owner_ and the picture of layer 0, so it comes after both.
    RedrawItems({0, 0, Width(), Height()});
    const Container* owner = owner_.Get();
    // Only the player's own box is remembered. The test of ThePlayer() for null matters because a
    // container without an owner would otherwise match a player who does not exist.
    if (owner != nullptr && owner->layer == BankLayer && owner->Owner() == ThePlayer() &&
        ThePlayer() != nullptr) {
        bankBox_ = true;
        TheRememberedWindows().bankBox = Weak<Gump>(this);
    }
    if (const int32_t sound = GetContainerGumpSound(gumpArt, true); sound != 0) {
        CallHook(&SoundRequests::playSound, sound, 0, 0, 0, 0, 0);
    }
}

ContainerGump::~ContainerGump() = default;

bool ContainerGump::IsBoard() const {
    return ArtId() == BoardArt || ArtId() == SecondBoardArt;
}

// The replacement for censored flesh is chosen here for drawing, size and hit test alike, so the
// shape that is seen is the shape that can be clicked.
const RleImage* ContainerGump::ItemPicture(const DynamicObject& item) const {
    if (GetBoolOption(u"CensorFlesh") && item.IsFlesh()) {
        return GetArtEntry(FleshArt);
    }
    return item.GetArt();
}

// The area an item covers in window coordinates, used to repaint only its place. A stack with a 30
// by 20 picture covers 35 by 25; an item without a picture covers nothing.
Rect ContainerGump::ItemRect(const DynamicObject& item) const {
    int32_t width = 0, height = 0;
    if (IsBoard()) {
        GetGumpArtSize(item.graphic - BoardArtOffset, &width, &height);
    } else if (const RleImage* picture = ItemPicture(item)) {
        width = picture->Width();
        height = picture->Height();
        if (item.IsStack()) {
            width += StackShift;
            height += StackShift;
        }
    }
    return {item.x, item.y, item.x + width, item.y + height};
}

// Paints one item, twice for a stack. The hover highlight replaces the item's own hue, so the
// result depends on hovered_ at the moment of drawing.
void ContainerGump::DrawItem(Painter& painter, const DynamicObject& item) {
    const bool hovered = hovered_.Get() == &item;
    const int32_t x = item.x, y = item.y;
    const bool blood = GetBoolOption(u"CensorBlood") && item.IsBlood();
    const bool hued = item.hue != 0 || hovered;
    if (hued) {
        // The cases are tried in order. Hovering wins, a hue above 60000 becomes 1, a mobile uses
        // its low 14 bits less 1, and any other item its hue less 1, so 33 is painted as 32.
        painter.SetHue(hovered            ? HoverHue
                       : item.hue > 60000 ? 1
                       : item.IsMobile()  ? (item.hue & 0x3FFF) - 1
                                          : item.hue - 1);
    }
    if (IsBoard()) {
        DrawGumpArt(painter, hued ? SpanRoutine{Blit_HueKeyed} : SpanRoutine{Blit_CopyKeyed},
                    item.graphic - BoardArtOffset, x, y);
        return;
    }
    const RleImage* picture = ItemPicture(item);
    if (picture == nullptr) {
        return;
    }
    // The first routine paints the item, the second only the shifted copy of a stack.
    SpanRoutine routine = Blit_Copy;
    SpanRoutine second = Blit_Copy;
    if (blood) {
        routine = Blit_Darken;
        second = hued ? SpanRoutine{Blit_Darken} : SpanRoutine{Blit_Copy};
    } else if (hued) {
        // A partly hued item keeps that treatment only while it is not hovered; the highlight
        // colours the whole picture.
        if (!hovered && (item.GetTileFlags() & TileFlags::PartialHue) != 0) {
            routine = second = Blit_HueGrey;
        } else {
            second = Blit_HueAll;
            routine = !hovered && item.IsMobile() && (item.hue & 0x4000) != 0 ? SpanRoutine{Blit_CopyKeyed}
                                                                              : SpanRoutine{Blit_HueAll};
        }
    }
    painter.DrawRle(InPainterLayout(painter, routine), picture, x, y);
    if (item.IsStack()) {
        painter.DrawRle(InPainterLayout(painter, second), picture, x + StackShift, y + StackShift);
    }
}

// Repaints background and items within an area of the window. It does nothing once the window is
// closed or when the area misses the picture, as that of an item without art does.
void ContainerGump::RedrawItems(const Rect& area) {
    Image16* surface = LayerPicture(0);
    if (surface == nullptr || IsClosed()) {
        return;
    }
    Painter painter(surface->View());
    const Rect clip = Intersect(area, {0, 0, surface->width, surface->height});
    if (clip.IsEmpty()) {
        return;
    }
    if (boardOffset_ != 0) {
        std::fill(surface->pixels.begin(), surface->pixels.end(), uint16_t{0});
    } else {
        painter.FillRect(clip, 0);
    }
    painter.SetClip(clip);
    DrawGumpArt(painter, Blit_CopyKeyed, ArtId(), 0, boardOffset_);
    const Container* owner = owner_.Get();
    if (owner == nullptr) {
        return;
    }
    // Painting runs from the back of the list to the front, so the front item ends up on top.
    // ItemAt searches the other way and must stay the opposite of this.
    for (const StaticObject* child = owner->children.Back(); child != nullptr;
         child = Container::Children::Previous(*child)) {
        const auto& item = static_cast<const DynamicObject&>(*child);
        if (!IsHiddenHair(item)) {
            DrawItem(painter, item);
        }
    }
}

// Returns the topmost item with a visible pixel at the point, or null. A transparent pixel lets
// the search go on to the items beneath, and hair left out of the picture is skipped here too.
DynamicObject* ContainerGump::ItemAt(int32_t x, int32_t y) const {
    const Container* owner = owner_.Get();
    if (owner == nullptr || x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return nullptr;
    }
    for (StaticObject* child = owner->children.Front(); child != nullptr;
         child = Container::Children::Next(*child)) {
        auto& item = static_cast<DynamicObject&>(*child);
        if (IsHiddenHair(item)) {
            continue;
        }
        if (IsBoard()) {
            int32_t width = 0, height = 0;
            GetGumpArtSize(item.graphic - BoardArtOffset, &width, &height);
            // The bounds are tested first, so the pixel is read only for points within the art.
            if (x >= item.x && y >= item.y && x < item.x + width && y < item.y + height &&
                GetGumpArtPixel(item.graphic - BoardArtOffset, x - item.x, y - item.y) != 0) {
                return &item;
            }
            continue;
        }
        const RleImage* picture = ItemPicture(item);
        if (picture == nullptr) {
            continue;
        }
        // A stack can be hit on either of its two copies.
        if (FindRleRowPixel(picture, x - item.x, y - item.y) != 0 ||
            (item.IsStack() &&
             FindRleRowPixel(picture, x - item.x - StackShift, y - item.y - StackShift) != 0)) {
            return &item;
        }
    }
    return nullptr;
}

// Moves an item inside the area its window allows and repaints its old and new places. An item
// without art keeps its position, as its size is not known.
void ContainerGump::PlaceItem(DynamicObject* item) {
    if (item == nullptr) {
        return;
    }
    int32_t width = 0, height = 0;
    if (IsBoard()) {
        if (!GetGumpArtSize(item->graphic - BoardArtOffset, &width, &height)) {
            return;
        }
    } else if (const RleImage* picture = ItemPicture(*item)) {
        width = picture->Width();
        height = picture->Height();
    } else {
        return;
    }
    const Rect area = GetContainerDropArea(ArtId());
    // Taken before the position changes; afterwards the old place could no longer be found and
    // would keep a stale picture.
    const Rect before = ItemRect(*item);
    int32_t x = item->x, y = item->y;
    // The left and top limits are exclusive. In an area from 40 to 100, an item 20 wide at x 40
    // moves to 41, and one at 95 moves to 100 - 20 = 80. The right and bottom limits are applied
    // last and win for an item too large to fit.
    if (x <= area.left) {
        x = area.left + 1;
    }
    if (x + width - 1 >= area.right) {
        x = area.right - width;
    }
    if (y <= area.top) {
        y = area.top + 1;
    }
    if (y + height - 1 >= area.bottom) {
        y = area.bottom - height;
    }
    item->x = static_cast<int16_t>(x);
    item->y = static_cast<int16_t>(y);
    CallHook(&ObjectViewRequests::invalidateWorldObject, item);
    // A whole contents packet redraws the window once when it is through.
    if (ThePlayState().ContainerContentsBatch) {
        return;
    }
    RedrawItems(before);
    RedrawItems(ItemRect(*item));
}

// Sends the lifted item to the item under the point if that is a container or can stack with it,
// and otherwise to this window's own container. False means that no drop was sent, so the caller
// still has a lifted item to deal with.
bool ContainerGump::DropItem(int32_t x, int32_t y) {
    (Parent() != nullptr ? Parent() : this)->BringToFront(false);
    DragGump* drag = TheDragGump();
    if (drag != nullptr) {
        // Raising this window would cover the picture being dragged, so that one is raised after
        // it.
        drag->BringToFront(false);
    }
    const Container* owner = owner_.Get();
    if (owner == nullptr || drag == nullptr) {
        return false;
    }
    const int32_t width = static_cast<uint16_t>(drag->Width());
    const int32_t height = static_cast<uint16_t>(drag->Height());
    if (const DynamicObject* target = ItemAt(x, y)) {
        if (target->IsContainer()) {
            // The dragged picture has to fit the drop area of the target's own window, or the drop
            // is refused.
            const Rect area = GetContainerDropArea(GetContainerGumpArt(target->graphic));
            if (area.Width() < width || area.Height() < height) {
                return false;
            }
            SendDrop(NoPosition, NoPosition, target->Serial());
            return true;
        }
        // For a stack, the other item's serial is sent as the destination, together with its
        // position.
        if (IsStackPartnerOfDragged(*target)) {
            PacketWriter packet(14);
            BuildDropItemPacket(packet, TheWorldModel().LiftedItemState.serial,
                                static_cast<uint16_t>(target->x), static_cast<uint16_t>(target->y),
                                static_cast<uint8_t>(target->z), target->Serial());
            SendPacket(packet);
            return true;
        }
    }
    const Rect area = GetContainerDropArea(GetContainerGumpArt(owner->graphic));
    // The picture is centred on the pointer and then pushed into the area: x 100 with a width of
    // 40 gives 80, and a right edge of 110 brings it to 70. Left and top are applied last, so a
    // picture too large for the area starts at its upper left corner.
    int32_t dropX = x - width / 2;
    int32_t dropY = y - height / 2;
    if (dropX + width > area.right) {
        dropX = area.right - width;
    }
    if (dropY + height > area.bottom) {
        dropY = area.bottom - height;
    }
    dropX = std::max(dropX, area.left);
    dropY = std::max(dropY, area.top);
    SendDrop(static_cast<uint16_t>(dropX), static_cast<uint16_t>(dropY), owner->Serial());
    return true;
}

void ContainerGump::Draw(Painter& painter) {
    // The minimised picture is used only if there is one; otherwise the normal layer stays.
    // HitTest makes the same choice, so clicks match what is drawn.
    SetCurrentLayer(IsMinimised() && LayerPicture(1) != nullptr ? 1 : 0);
    Gump::Draw(painter);
}

bool ContainerGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = LayerPicture(IsMinimised() && LayerPicture(1) != nullptr ? 1 : 0);
    if (picture == nullptr || x < 0 || y < 0 || x >= picture->width || y >= picture->height) {
        return false;
    }
    // Transparent pixels let the pointer through unless the window was made to answer over its
    // whole rectangle.
    return wholeRectangleHit_ || picture->PixelAt(x, y) != 0;
}

// Changes the highlighted item and tells whether it was a change, so that callers can skip work
// while the pointer stays on the same item.
bool ContainerGump::SetHovered(DynamicObject* item) {
    DynamicObject* old = hovered_.Get();
    if (old == item) {
        return false;
    }
    // The handle changes before the repainting, because DrawItem compares each item with it; in
    // the other order the old item would be painted highlighted again.
    hovered_ = Weak<DynamicObject>(item);
    if (old != nullptr) {
        RedrawItems(ItemRect(*old));
    }
    if (item != nullptr) {
        RedrawItems(ItemRect(*item));
    }
    return true;
}

void ContainerGump::OnLButtonDown(int32_t x, int32_t y) {
    (Parent() != nullptr ? Parent() : this)->BringToFront(false);
    held_ = true;
    // State 0 is no click pending, 1 a first press and 2 a second press. Only the first press sets
    // the time, from which OnIdle measures the wait for a second one.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
    press_ = {x, y};
    // A minimised window has no item under the pointer, so a drag then moves the window.
    hovered_.Reset();
    if (!IsMinimised()) {
        hovered_ = Weak<DynamicObject>(ItemAt(x, y));
    }
}

// The serial recorded at the press comes first, since the pointer may have moved to another item
// by the time the click is resolved. The hovered item is used when there is no serial or its
// object is gone.
DynamicObject* ContainerGump::PressedItem() const {
    if (const uint32_t serial = CallHook(&PointerInput::getMouseDownObjectSerial); serial != 0) {
        if (DynamicObject* pressed = FindObjectBySerial(serial)) {
            return pressed;
        }
    }
    return hovered_.Get();
}

// Does nothing while another drag is under way or the player is a ghost, and then leaves the click
// state alone. After a lift the press is over, so the state is cleared here.
void ContainerGump::PickUp() {
    DynamicObject* item = PressedItem();
    if (item == nullptr || IsDragInProgress() || PlayerIsGhost()) {
        return;
    }
    PickUpObject(item, 0);
    held_ = dragged_ = false;
    clickState_ = 0;
}

// While a target is awaited, the click only answers it. Otherwise the item is looked at, with its
// context menu requested first if the shift key at release matches the option.
void ContainerGump::SingleClick() {
    DynamicObject* item = PressedItem();
    if (item == nullptr) {
        return;
    }
    if (ThePlayerSession().TargetingActive) {
        SendTargetReplyForObject(item);
        return;
    }
    if (shiftAtRelease_ == TheOptionValues().shiftForContext && ContextMenusAllowed()) {
        RequestContextMenu(item->Serial());
    }
    PacketWriter packet(5);
    BuildLookAtPacket(packet, item->Serial());
    SendPacket(packet);
}

// Decides a first press that no second one followed: a button still held lifts the item, a
// released one counts as a single click. The state is cleared first so that the press is resolved
// once.
void ContainerGump::ResolvePendingClick() {
    if (clickState_ != 1) {
        return;
    }
    clickState_ = 0;
    if (held_) {
        PickUp();
    } else {
        SingleClick();
    }
}

void ContainerGump::OnMouseDrag(int32_t x, int32_t y) {
    // A press on an item never moves the window; it lifts the item once the pointer is further
    // than the threshold on either axis.
    if (hovered_.Get() != nullptr && held_ && clickState_ != 0) {
        if (std::abs(x - press_.x) > DragThreshold || std::abs(y - press_.y) > DragThreshold) {
            // Set before PickUp, which clears it on success. If the lift is refused it stays set,
            // and the release then ends the drag without counting as a click.
            dragged_ = true;
            clickState_ = 0;
            PickUp();
        }
        return;
    }
    // A press on empty background drags the window, or its parent when it has one.
    if (hovered_.Get() == nullptr && held_) {
        (Parent() != nullptr ? Parent() : this)->MoveBy(x - press_.x, y - press_.y, true);
    }
}

void ContainerGump::OnIdle() {
    // The wait must exceed the double-click time, so that a second press can still turn the state
    // to 2.
    if (clickState_ == 1 &&
        ElapsedTicks(CurrentTick(), pressTime_) > platform::TheDisplay().DoubleClickTimeMs()) {
        ResolvePendingClick();
    }
}

void ContainerGump::OnLButtonUp(int32_t, int32_t) {
    held_ = false;
    // The key is read now because the single click may be resolved only later from OnIdle, when
    // shift may have been let go.
    shiftAtRelease_ = platform::TheDisplay().IsKeyDown(platform::vk::Shift);
    if (dragged_) {
        dragged_ = false;
        clickState_ = 0;
    } else if (clickState_ == 2) {
        clickState_ = 0;
        if (!ThePlayerSession().TargetingActive) {
            if (IsMinimised()) {
                Restore();
            } else if (!PlayerIsGhost()) {
                UseObject(hovered_.Get());
            }
        }
    } else if (clickState_ == 0) {
        SingleClick();
    }
    ReleaseMouseCapture(this);
}

void ContainerGump::OnMouseHover(int32_t x, int32_t y) {
    SetCursorKind(ThePlayerSession().TargetingActive && !IsMinimised() ? 19 : 0);
    // The properties are updated only when the item under the pointer changes, not on each move.
    if (IsMinimised() || !SetHovered(ItemAt(x, y))) {
        return;
    }
    if (const DynamicObject* item = hovered_.Get()) {
        ItemProps::OnHover(item->Serial(), 0, 1);
    } else {
        CallHook(&GameWindowKinds::hideItemProps);
    }
}

void ContainerGump::OnMouseLeave() {
    SetHovered(nullptr);
    CallHook(&GameWindowKinds::hideItemProps);
    // A pending click is settled at once. The highlight is already cleared here, so its item is
    // found only by the serial recorded at the press.
    ResolvePendingClick();
}

void ContainerGump::OnRButtonUp(int32_t x, int32_t y) {
    // A window inside another hands the click to its parent, with the point converted through
    // screen coordinates, and does not close by itself.
    if (Parent() != nullptr) {
        LocalToScreen(x, y);
        Parent()->ScreenToLocal(x, y);
        Parent()->OnRButtonUp(x, y);
        return;
    }
    ReleaseMouseCapture(this);
    Close();
}

// Alternates two pictures, 69 and 70, in a window of art 9. The threshold is drawn at random after
// each change, so the intervals are uneven.
void ContainerGump::Animate() {
    if (ArtId() != AnimatedArt || ++animationCounter_ != AnimationThreshold()) {
        return;
    }
    AnimationThreshold() = RandomBelow(20) + 5;
    animationCounter_ = 0;
    animationFrame_ ^= 1;
    if (Image16* surface = LayerPicture(0)) {
        Painter painter(surface->View());
        DrawGumpArt(painter, Blit_CopyKeyed, AnimationArt + animationFrame_, AnimationX, AnimationY);
    }
}

WorldObject* ContainerGump::ObjectAtPoint(int32_t x, int32_t y) {
    return ItemAt(x, y);
}

// Takes the window apart: attached texts, handles, the container's link, then its contents. The
// container pointer is taken before the handles are cleared, as the steps after that still need
// it.
void ContainerGump::OnClosing() {
    CloseTextsAttachedTo(this);
    Container* owner = owner_.Get();
    owner_.Reset();
    hovered_.Reset();
    // The back pointer is looked after here, with the container known to be alive.
    SetOwnerObject(nullptr);
    if (owner != nullptr) {
        // The container may already point at a newer window, and that link must stay.
        if (owner->window.Get() == this) {
            owner->window.Reset();
        }
        // A corpse keeps its children when its window closes; other containers give theirs up.
        if (!owner->IsCorpse()) {
            Container::ReleaseAllChildren(owner);
        }
    }
    // The bank box goes away with its window. Releasing it comes after the other uses of owner,
    // which must not be touched after this.
    if (bankBox_ && TheRememberedWindows().bankBox.Get() == this) {
        TheRememberedWindows().bankBox.Reset();
        if (owner != nullptr) {
            owner->Release();
        }
    }
    if (const int32_t sound = GetContainerGumpSound(ArtId(), false); sound != 0) {
        CallHook(&SoundRequests::playSound, sound, 0, 0, 0, 0, 0);
    }
}

// Repaints the full window; windows of other kinds are ignored.
void RedrawContainerItems(Gump* window) {
    if (auto* container = gump_cast<ContainerGump>(window)) {
        container->RedrawItems({0, 0, container->Width(), container->Height()});
    }
}

// Gives 0 when the window is of another kind or has no item at the point.
uint32_t ContainerItemSerialAt(Gump* window, int32_t x, int32_t y) {
    auto* container = gump_cast<ContainerGump>(window);
    const DynamicObject* item = container != nullptr ? container->ItemAt(x, y) : nullptr;
    return item != nullptr ? item->Serial() : 0;
}

// A close can take other windows with it, so the list is read again from its front after each one.
void CloseUnreachableContainerWindows() {
    for (bool closedOne = true; closedOne;) {
        closedOne = false;
        for (Gump* gump : GumpsFrontToBack()) {
            auto* window = gump_cast<ContainerGump>(gump);
            const Container* container = window != nullptr ? window->Owner() : nullptr;
            // Closed windows are skipped; one still in the list would otherwise be found after
            // each restart, and the loop would not end.
            if (container != nullptr && !window->IsClosed() && !container->IsReachable()) {
                window->Close();
                closedOne = true;
                break;
            }
        }
    }
}

// Fills in the requests through which other code reaches container windows without knowing their
// class, and subscribes to the player's moves. Windows of other kinds are tolerated by each
// request.
void InstallContainerWindowHooks() {
    TheGameWindowRequests().isContainerWindow = [](const Gump* window) {
        return gump_cast<ContainerGump>(window) != nullptr;
    };
    TheGameWindowRequests().placeItemInContainerWindow = [](Gump* window, DynamicObject* item) {
        if (auto* container = gump_cast<ContainerGump>(window)) {
            container->PlaceItem(item);
        }
    };
    // The item is not used: the container's whole window is repainted.
    TheGameWindowRequests().invalidateItemInContainerWindows = [](const Container* holder,
                                                                  const DynamicObject*) {
        if (holder != nullptr) {
            RedrawContainerItems(holder->window.Get());
        }
    };
    TheGameWindowRequests().destroyContainerWindow = [](Gump* window) {
        if (auto* container = gump_cast<ContainerGump>(window)) {
            // This must come before Close, since OnClosing unlinks and empties whatever container
            // the window still holds.
            container->ForgetOwner();
            container->Close();
        } else if (window != nullptr) {
            window->Close();
        }
    };
    TheGameWindowRequests().createDragWindow = [] { new DragGump(); };
    PlayerMoved().Subscribe([] {
        // A move closes the bank box whatever the distance; other container windows close only
        // when their container is no longer reachable.
        if (ContainerGump* bank = TheBankBoxGump()) {
            bank->Close();
        }
        CloseUnreachableContainerWindows();
    });
}
