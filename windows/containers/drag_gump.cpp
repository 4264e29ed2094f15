/*
 * Shows the lifted item as a small window that follows the pointer and decides what a release of
 * the button does with it. Constructing the window registers it as the drag window, takes the
 * mouse capture, paints it and centres it on the pointer. Each drag recentres it and works out
 * which paperdoll to highlight, and that highlight later decides whether a release there equips
 * the item. A left release finds the window beneath and routes the item to the world, a paperdoll,
 * a name plate, a container or a spellbook. An accepted drop closes the window, while a refused
 * one leaves it open. What is carried is read from the world model's lifted-item record, not kept
 * here.
 */
#include "windows/containers/drag_gump.h"

#include "core/call_hook.h"
#include "display/cursor.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/art_entries.h"
#include "resources/gump_art.h"
#include "resources/hues.h"
#include "resources/tile_data.h"
#include "settings/options.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "view/game_area_gump.h"
#include "view/name_plate_gump.h"
#include "windows/books/spellbook_gump.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/containers/container_gump.h"
#include "windows/desktop/remembered_windows.h"
#include "world/censor_graphics.h"
#include "world/dynamic_object.h"
#include "world/equipment_layers.h"
#include "world/gump_owner.h"
#include "world/land_tiles.h"
#include "world/mobile.h"
#include "world/object_graphics.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/sound_requests.h"
#include "world/static_object.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t ArtBase = 0x4000;
constexpr int32_t FleshArt = 0x6127;
// These graphics are shown with gump art instead of tile art, at the graphic minus the offset:
// 13700 becomes 2331 and 13729 becomes 2360.
constexpr int32_t BoardPieceFirst = 13700, BoardPieceLast = 13729;
constexpr int32_t BoardArtOffset = 11369;
constexpr int32_t StackShift = 5;
constexpr uint32_t Wearable = 0x400000;
constexpr int32_t DropRange = 3;
constexpr int32_t EyeHeight = 12;
constexpr int32_t GroundOffset = 22;
// Sent as both x and y when the item goes into a mobile, a container or a spellbook, where no spot
// was chosen.
constexpr uint16_t NoPosition = 0xFFFF;
// Takes the place of the container serial when the item is laid on a cell.
constexpr uint32_t Ground = 0xFFFFFFFFu;
constexpr int32_t WornLayerCount = Layer::Count;

// A reference to the live record, so each call sees its current contents and not a copy from when
// the drag began.
const LiftedItemRecord& Dragged() {
    return TheWorldModel().LiftedItemState;
}

void Refuse() {
    CallHook(&SoundRequests::playSound, DragGump::RefusalSound, 0, 0, 0, 0, 0);
}

// A drop onto the world that is refused says why (out of reach and out of sight in the words of the
// server's lift refusals); the item stays on the pointer for another try.
void RefuseWithReason(const char* reason) {
    Refuse();
    ShowSystemMessage(0, 3, reason);
}

constexpr const char* TooFarAway = "That is too far away.";
constexpr const char* OutOfSight = "That is out of sight.";
constexpr const char* NoPlaceForIt = "You can not put that there.";

// An item the carried one would join: same graphic and hue, both stackable, neither amount 0.
bool IsStackPartner(const DynamicObject& target) {
    const LiftedItemRecord& dragged = Dragged();
    // Hues are compared after normalizing, so raw values that normalize to the same hue still
    // match.
    return target.amount != 0 && (target.GetTileFlags() & TileFlags::Stackable) != 0 && dragged.amount != 0 &&
           (dragged.tileFlags & TileFlags::Stackable) != 0 && target.graphic == dragged.graphic &&
           NormalizeHue(target.hue) == NormalizeHue(dragged.hue);
}

void SendDrop(uint16_t x, uint16_t y, int8_t z, uint32_t container) {
    PacketWriter packet(14);
    // The signed height travels as its raw byte, so -5 goes out as 251.
    BuildDropItemPacket(packet, Dragged().serial, x, y, static_cast<uint8_t>(z), container);
    SendPacket(packet);
}

int8_t ClampedZ(int32_t z) {
    // Clamping comes before the cast because a bare cast would wrap: 130 becomes 127 here instead
    // of -126.
    return static_cast<int8_t>(std::clamp(z, -128, 127));
}

Mobile* PaperdollMobile(const Gump& paperdoll) {
    // Looked up by serial on every call, so the result can be null once the mobile is gone;
    // callers test for that.
    return AsMobile(FindObjectBySerial(ObjectSerial(paperdoll.OwnerObject())));
}

// The top-left of the window's picture under the pointer at (x, y) (screen coordinates).
void CentreOnPointer(Gump& window, int32_t pointerX, int32_t pointerY) {
    window.MoveTo(pointerX - window.Width() / 2, pointerY - window.Height() / 2, false);
}

// The game area under the pointer, past the dragged item, told of the hover first; x and y become
// the point in its own coordinates.
Gump* HoveredGameArea(Gump* dragged, int32_t& x, int32_t& y) {
    GetCursorPointerPosition(x, y);
    // The dragged window is passed so that the search skips it; lying under the pointer, it would
    // otherwise be the one found.
    Gump* target = FindGumpAtPoint(x, y, dragged, true);
    if (target == nullptr || !target->Is(GameAreaGump::kKind)) {
        return nullptr;
    }
    // From here x and y are local to the game area. On the null return above they are still screen
    // coordinates.
    target->ScreenToLocal(x, y);
    target->OnMouseHover(x, y);
    return target;
}

} // namespace

// Without the new equipment layers, a few animation ids override the layer in the tile record: 923
// gives 5 whatever the record says, 926 gives 23 and 529 gives 24. The result is not range
// checked, so it must be tested before it indexes a mobile's layers.
int32_t EquipLayerOf(uint16_t graphic) {
    const StaticTileRecord& tile = StaticTileOf(graphic);
    if (!UsesNewEquipmentLayers()) {
        if (tile.animationId >= 921 && tile.animationId <= 925) {
            return 5;
        }
        if (tile.animationId == 926) {
            return 23;
        }
        if (tile.animationId == 529) {
            return 24;
        }
    }
    return tile.layer;
}

DragGump* TheDragGump() {
    return gump_cast<DragGump>(TheRememberedWindows().dragWindow.Get());
}

bool IsDragInProgress() {
    return TheDragGump() != nullptr;
}

void DeleteDragGump() {
    if (DragGump* window = TheDragGump()) {
        window->Close();
    }
}

DragGump::DragGump() : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::DragGump);
    SetTypeName("drag gump");
    TheRememberedWindows().dragWindow = Weak<Gump>(this);
    SetMouseCapture(this);
    // Painting has to precede the centring, because the window starts at size 0 by 0 and gets its
    // real bounds in Paint.
    Paint();
    int32_t pointerX = 0, pointerY = 0;
    GetCursorPointerPosition(pointerX, pointerY);
    CentreOnPointer(*this, pointerX, pointerY);
    Link(nullptr);
    RestoreDefaultCursor(0);
    // The window is centred already, so this first drag is there to highlight a paperdoll that
    // lies under the pointer from the start.
    int32_t localX = pointerX, localY = pointerY;
    ScreenToLocal(localX, localY);
    OnMouseDrag(localX, localY);
}

// Picks the art, sizes the window to it and draws it into layer 0. It also sets stack_, which both
// the size and the second copy depend on.
void DragGump::Paint() {
    const LiftedItemRecord& dragged = Dragged();
    const int32_t shown = dragged.displayedGraphic;
    const bool boardPiece = shown >= BoardPieceFirst && shown <= BoardPieceLast;
    const RleImage* art = nullptr;
    int32_t width = 0, height = 0;
    // Only a board piece whose gump art has a size is drawn as one. Otherwise it falls back to the
    // first tile picture below.
    const bool board = boardPiece && GetGumpArtSize(shown - BoardArtOffset, &width, &height);
    if (!board) {
        int32_t id = shown + ArtBase;
        if (boardPiece) {
            id = ArtBase;
        } else if (IsPileGraphic(static_cast<uint16_t>(shown))) {
            // Piles have three pictures in a row: an amount of 1 uses the first, 2 to 5 the second
            // and 6 or more the third. A pile shows its amount this way, so it is not also drawn
            // twice as a stack.
            id += dragged.amount <= 1 ? 0 : dragged.amount <= 5 ? 1 : 2;
        } else {
            if (GetBoolOption(u"CensorFlesh") && IsFleshGraphic(shown)) {
                id = FleshArt;
            }
            stack_ = dragged.amount > 1 && (dragged.tileFlags & TileFlags::Stackable) != 0;
        }
        art = GetArtEntry(id);
        if (art == nullptr) {
            art = GetArtEntry(ArtBase);
        }
        if (art != nullptr) {
            width = art->Width();
            height = art->Height();
        }
    }
    // The second copy needs room, so stacked art of 44 by 44 gets a window of 49 by 49. The bounds
    // are set before the layer picture is created.
    const int32_t extra = stack_ ? StackShift : 0;
    SetBounds(Left(), Top(), width + extra, height + extra);
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    if (board) {
        DrawGumpArt(painter, Blit_CopyKeyed, shown - BoardArtOffset, 0, 0);
        return;
    }
    SpanRoutine routine = Blit_Copy;
    // A draw hue other than 0 takes precedence over the item's own hue.
    const uint16_t hue = NormalizeHue(dragged.drawHue != 0 ? dragged.drawHue : dragged.hue);
    // Tested before the hue, so censored blood is darkened and its hue is ignored.
    if (GetBoolOption(u"CensorBlood") && IsBloodGraphic(shown)) {
        routine = Blit_Darken;
    } else if (hue != 0) {
        // Hue 0 means unhued, so hue numbers start at 1 while the painter counts from 0: hue 1
        // selects entry 0.
        painter.SetHue(hue - 1);
        routine = (StaticTileOf(shown).flags & TileFlags::PartialHue) != 0 ? SpanRoutine{Blit_HueGrey}
                                                                           : SpanRoutine{Blit_HueAll};
    }
    painter.DrawRle(routine, art, 0, 0);
    if (stack_) {
        painter.DrawRle(routine, art, StackShift, StackShift);
    }
}

void DragGump::OnMouseDrag(int32_t x, int32_t y) {
    // x and y are local to the window, so their distance from its middle is the move that
    // recentres it: with a width of 44 and x at 30 it moves 8 to the right.
    MoveBy(x - Width() / 2, y - Height() / 2, true);
    int32_t pointerX = 0, pointerY = 0;
    // Read again in screen coordinates, because x and y referred to the window's place before the
    // move.
    GetCursorPointerPosition(pointerX, pointerY);
    Gump* target = FindGumpAtPoint(pointerX, pointerY, this, true);

    Gump* highlight = nullptr;
    const int32_t layer = EquipLayerOf(Dragged().graphic);
    // A paperdoll qualifies only if the item is wearable and the layer it would take is in range
    // and empty. The range test must come before the array access.
    if (target != nullptr && target->Is(PaperdollGump::kKind) && (Dragged().tileFlags & Wearable) != 0) {
        const Mobile* mobile = PaperdollMobile(*target);
        if (mobile != nullptr && layer >= 0 && layer < WornLayerCount &&
            mobile->layers[static_cast<size_t>(layer)] == nullptr) {
            highlight = target;
        }
    }
    Gump* previous = highlightedPaperdoll_.Get();
    // Paperdolls are told only when the highlight changes, the old one being cleared before the
    // new one is lit. A previous paperdoll that has closed reads as null and is skipped.
    if (previous != highlight) {
        if (previous != nullptr) {
            SetPaperdollHighlightedLayer(previous, -1);
        }
        if (highlight != nullptr) {
            SetPaperdollHighlightedLayer(highlight, layer);
        }
        highlightedPaperdoll_ = Weak<Gump>(highlight);
    }
    // With the right button held, the game area beneath gets the drag too, in its own coordinates,
    // as if the carried item were not in between.
    if (rightHeld_ && target != nullptr && target->Is(GameAreaGump::kKind)) {
        int32_t viewX = pointerX, viewY = pointerY;
        target->ScreenToLocal(viewX, viewY);
        target->OnMouseDrag(viewX, viewY);
    }
}

void DragGump::OnMouseHover(int32_t x, int32_t y) {
    SetMouseCapture(this);
    OnMouseDrag(x, y);
}

void DragGump::OnRButtonDown(int32_t, int32_t) {
    // Set whether or not a game area is under the pointer, so a drag that later reaches one is
    // passed on to it.
    rightHeld_ = true;
    int32_t pointerX = 0, pointerY = 0;
    if (Gump* target = HoveredGameArea(this, pointerX, pointerY)) {
        target->OnRButtonDown(pointerX, pointerY);
    }
}

void DragGump::OnRButtonUp(int32_t, int32_t) {
    // Cleared even when the release is over another window; otherwise later drags would still be
    // forwarded to the game area.
    rightHeld_ = false;
    int32_t pointerX = 0, pointerY = 0;
    if (Gump* target = HoveredGameArea(this, pointerX, pointerY)) {
        target->OnRButtonUp(pointerX, pointerY);
    }
}

void DragGump::OnIdle() {
    // Idle time reaching this window is handed to the first game area in the list, and to that one
    // alone.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (gump->Is(GameAreaGump::kKind)) {
            gump->OnIdle();
            return;
        }
    }
}

void DragGump::DropAndClose(uint16_t x, uint16_t y, int8_t z, uint32_t container) {
    SendDrop(x, y, z, container);
    Close();
}

// True means the matter is settled, by a drop or by a refusal. False means the object does not
// decide it, and DropOnWorld goes on to try the cell.
bool DragGump::DropOntoObject(WorldObject* object) {
    if (object == nullptr) {
        return false;
    }
    if (object->IsLand()) {
        return false;
    }
    if (!object->IsStaticObject()) {
        RefuseWithReason(NoPlaceForIt);
        return true;
    }
    auto* placed = static_cast<StaticObject*>(object);
    if (!placed->IsReachable()) {
        RefuseWithReason(TooFarAway);
        return true;
    }
    if (placed->IsTransient()) {
        auto* item = static_cast<DynamicObject*>(placed);
        // Tested before the surface flag below, so a container that is also a surface takes the
        // item inside instead of on top.
        if (item->IsMobile() || item->IsContainer()) {
            DropAndClose(NoPosition, NoPosition, 0, item->Serial());
            return true;
        }
        if (IsStackPartner(*item)) {
            // Joining a stack sends the partner's own position, with its serial in the container
            // field.
            DropAndClose(static_cast<uint16_t>(item->x), static_cast<uint16_t>(item->y), ClampedZ(item->z),
                         item->Serial());
            return true;
        }
    }
    // A surface such as a table is left to the caller, which works out the height of its top.
    if ((placed->GetTileFlags() & TileFlags::Surface) != 0) {
        return false;
    }
    RefuseWithReason(NoPlaceForIt);
    return true;
}

void DragGump::DropOnWorld(int32_t x, int32_t y) {
    if (DropOntoObject(GetObjectAtScreenPoint(x, y))) {
        return;
    }
    // The item lands where its picture stands: items are drawn centred on their cell's column with
    // their foot on the cell's bottom corner, so the cell is the one half a cell above the foot of the
    // picture under the pointer.
    WorldObject* tile =
        CallHook(&WorldViewRequests::pickObjectAtScreen, x, y + Height() / 2 - GroundOffset, false);
    if (tile == nullptr) {
        return;
    }
    const TerrainPosition& centre = TerrainCentre();
    const PlayerMobile* player = ThePlayer();
    // The range is a square around the terrain centre: 3 cells off on both axes is accepted, 4 on
    // either is refused. A missing player is refused here as well, since the sight test below
    // dereferences it.
    if (std::abs(tile->x - centre.x) > DropRange || std::abs(tile->y - centre.y) > DropRange ||
        player == nullptr) {
        RefuseWithReason(TooFarAway);
        return;
    }
    if (!IsPathClear(player->x, player->y, player->z + EyeHeight, tile->x, tile->y, 0,
                     TileFlags::Impassable)) {
        RefuseWithReason(OutOfSight);
        return;
    }
    int32_t z = 0;
    // Walks the cell from the picked object through cellPrevious until land or a surface gives the
    // height. Statics that are neither surface nor impassable are passed over.
    for (const WorldObject* object = tile; object != nullptr; object = object->cellPrevious) {
        if (object->IsLand()) {
            const std::array<int32_t, 4> corners = GetLandCornerHeights(object->x, object->y);
            // Integer mean of two of the four corners: heights 10 and 5 give 7.
            z = (corners[1] + corners[3]) / 2;
            break;
        }
        if (!object->IsStaticObject()) {
            continue;
        }
        const auto* placed = static_cast<const StaticObject*>(object);
        const uint32_t flags = placed->GetTileFlags();
        // The surface test precedes the impassable one, so an object with both flags still takes
        // items: at z 5 with height 6 the item lands at 11.
        if ((flags & TileFlags::Surface) != 0) {
            z = placed->z + placed->GetHeight();
            break;
        }
        if ((flags & TileFlags::Impassable) != 0) {
            RefuseWithReason(NoPlaceForIt);
            return;
        }
    }
    DropAndClose(static_cast<uint16_t>(tile->x), static_cast<uint16_t>(tile->y), ClampedZ(z), Ground);
}

// Tries a container worn on the layer under the pointer first, then equipping, and refuses when
// neither applies.
void DragGump::DropOnPaperdoll(Gump& paperdoll, int32_t x, int32_t y) {
    const int32_t layer = PaperdollLayerAt(&paperdoll, x, y);
    const Mobile* mobile = PaperdollMobile(paperdoll);
    if (mobile != nullptr && layer >= 0 && layer < WornLayerCount) {
        const DynamicObject* worn = mobile->layers[static_cast<size_t>(layer)];
        if (worn != nullptr && worn->IsContainer()) {
            ClearHighlight();
            DropAndClose(NoPosition, NoPosition, 0, worn->Serial());
            return;
        }
    }
    // The wearable and empty-layer tests are not repeated here; OnMouseDrag made them when it set
    // the highlight. The layer sent is the item's own, not the one under the pointer.
    if (mobile != nullptr && highlightedPaperdoll_.Get() == &paperdoll) {
        ClearHighlight();
        PacketWriter packet(10);
        BuildEquipRequestPacket(packet, Dragged().serial,
                                static_cast<uint8_t>(EquipLayerOf(Dragged().graphic)), mobile->Serial());
        SendPacket(packet);
        Close();
        return;
    }
    Refuse();
}

void DragGump::OnLButtonUp(int32_t, int32_t) {
    int32_t pointerX = 0, pointerY = 0;
    GetCursorPointerPosition(pointerX, pointerY);
    Gump* target = FindGumpAtPoint(pointerX, pointerY, this, false);
    // Over nothing, or over a window that takes no drops, the release is ignored without a sound
    // and the item stays on the pointer.
    if (target == nullptr || !target->AcceptsDrop()) {
        return;
    }
    int32_t localX = pointerX, localY = pointerY;
    target->ScreenToLocal(localX, localY);
    if (target->Is(GameAreaGump::kKind)) {
        DropOnWorld(localX, localY);
        return;
    }
    if (target->Is(PaperdollGump::kKind)) {
        DropOnPaperdoll(*target, localX, localY);
        return;
    }
    if (target->Is(NamePlateGump::kKind)) {
        if (DynamicObject* object = FindObjectBySerial(ObjectSerial(target->OwnerObject()))) {
            DropOntoObject(object);
        }
        return;
    }
    if (auto* container = gump_cast<ContainerGump>(target)) {
        const DynamicObject* owner = container->Owner();
        // The owner is held weakly and may be gone, so it is tested before its reach, and DropItem
        // runs only when both hold. The window closes only if the container accepted the item.
        if (owner != nullptr && owner->IsReachable() && container->DropItem(localX, localY)) {
            Close();
            return;
        }
        Refuse();
        return;
    }
    if (target->Is(SpellbookGump::kKind)) {
        // Anything but a scroll falls through to the refusal at the end.
        if (IsScrollGraphic(Dragged().graphic)) {
            DropAndClose(NoPosition, NoPosition, 0, ObjectSerial(target->OwnerObject()));
            ReleaseMouseCapture(this);
            return;
        }
    }
    Refuse();
}

void DragGump::HighlightPaperdoll(Gump& paperdoll, int32_t layer) {
    // Only one paperdoll is lit at a time. The same paperdoll is not cleared first and simply gets
    // the new layer.
    if (highlightedPaperdoll_.Get() != &paperdoll) {
        ClearHighlight();
    }
    highlightedPaperdoll_ = Weak<Gump>(&paperdoll);
    SetPaperdollHighlightedLayer(&paperdoll, layer);
}

void DragGump::ClearHighlight() {
    if (Gump* paperdoll = highlightedPaperdoll_.Get()) {
        SetPaperdollHighlightedLayer(paperdoll, -1);
    }
    highlightedPaperdoll_.Reset();
}

void DragGump::OnClosing() {
    // Forgets the remembered window only if it is this one, so a newer drag window that has taken
    // its place stays registered.
    if (TheRememberedWindows().dragWindow.Get() == this) {
        TheRememberedWindows().dragWindow.Reset();
    }
    ReleaseMouseCapture(this);
    // Without this the paperdoll would stay lit after the drag has ended.
    ClearHighlight();
}

// Lights a paperdoll from outside the drag's own mouse handling and does nothing without a drag.
// The next OnMouseDrag works the highlight out afresh and may replace it.
void SetDragHighlightedPaperdoll(Gump* paperdoll) {
    DragGump* drag = TheDragGump();
    if (drag == nullptr || paperdoll == nullptr) {
        return;
    }
    drag->HighlightPaperdoll(*paperdoll, EquipLayerOf(Dragged().graphic));
}
