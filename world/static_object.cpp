/*
 * Carries a static object from the pool into the world and back. NewStaticObject clears a pooled
 * object and gives it its seasonal graphic; PlaceAt enters it in the grid and in the lists its
 * tile calls for; RemoveFromWorld undoes that, and ReturnToPool ends its use. The detached flag
 * tells whether it is placed, while inCell tells whether it is in the grid, and a placed object
 * can be out of the grid. The queries at the end cover tile data, pictures, range and reach.
 */
#include "world/static_object.h"

#include "core/call_hook.h"
#include "display/view_redraws.h"
#include "resources/art_entries.h"
#include "resources/def_tables.h"
#include "resources/tile_data.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "world/container.h"
#include "world/object_graphics.h"
#include "world/object_view_requests.h"
#include "world/player_mobile.h"
#include "world/seasons.h"
#include "world/surroundings_changed.h"
#include "world/terrain_services.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint16_t GraphicMask = 0x3FFF;
// Static art and its definition entries are numbered from here: static 5 is entry 0x4005.
constexpr int32_t StaticArtBase = 0x4000;

bool IsTreeCanopyExempt(uint16_t graphic) {
    return graphic == 1 || (graphic >= 0x3E3F && graphic <= 0x3EEC);
}

} // namespace

const StaticTileRecord& StaticTileOf(int32_t graphic) {
    // The mask wraps the index into 0 to 0x3FFF, so a graphic plus increment that runs past either
    // end still gives an index in that range: 0x4001 reads record 1.
    return StaticTileData[static_cast<size_t>(graphic) & GraphicMask];
}

bool IsLightGraphic(uint16_t graphic) {
    return (graphic >= 0x3E02 && graphic <= 0x3E0B) || (graphic >= 0x3914 && graphic <= 0x3929);
}

StaticObject* NewStaticObject(uint16_t graphic) {
    StaticObject* object = TheWorldModel().staticPool.Take();
    object->SetOrigin(ObjectOrigin::StaticPool);
    // Must come before the graphic is set, since it zeroes the graphic, hue and amount that a
    // reused object may still hold.
    object->ResetStaticFields();
    const uint16_t seasonal = SeasonRemapStatic(graphic);
    object->SetGraphicFromTile(seasonal);
    object->amount = static_cast<uint16_t>(StaticTileOf(seasonal).value & 0xFFFF);
    return object;
}

void StaticObject::ResetStaticFields() {
    x = -1;
    y = -1;
    z = 0;
    bounds = {};
    graphic = displayedGraphic = amount = hue = drawHue = 0;
    graphicIncrement = 0;
    siblingLinks = {};
    lightLinks = {};
    animatedLinks = {};
    foliageLinks = {};
    multiComponentLinks = {};
    overheadTexts.clear();
    detached = 1;
    inLightList = direction = coversPlayer = multiComponentFlags = 0;
    animationOffset = 0;
    drawMode = DrawModes::Normal;
}

void StaticObject::SetGraphicFromTile(uint16_t newGraphic) {
    // Goes first because the lines below read the masked graphic it stores.
    SetGraphic(newGraphic);
    const uint16_t tileHue = StaticTileOf(graphic).hue;
    hue = tileHue;
    drawHue = tileHue;
    const DefTable* artDef = DefTables::Get(DefTableSlot::Art);
    if (const DefEntry* entry = artDef != nullptr ? artDef->Find(graphic + StaticArtBase) : nullptr) {
        // The tile's own hue wins over the definition entry. With tile hue 0 and an entry value of
        // 33, hue stays 0 and only drawHue becomes 33.
        drawHue = tileHue != 0 ? tileHue : static_cast<uint16_t>(entry->value);
    }
}

// Two numbers are kept: graphic selects the tile data, displayedGraphic the picture. An art
// definition replaces only the latter, and the mask strips the base, so an answer of 0x4010 is
// stored as 0x10.
void StaticObject::SetGraphic(uint16_t newGraphic) {
    graphic = newGraphic & GraphicMask;
    displayedGraphic = graphic;
    const DefTable* artDef = DefTables::Get(DefTableSlot::Art);
    if (artDef != nullptr && artDef->Find(static_cast<uint16_t>(graphic + StaticArtBase)) != nullptr) {
        displayedGraphic = artDef->Lookup(static_cast<uint16_t>(graphic + StaticArtBase), 0) & GraphicMask;
    }
}

StaticObject::~StaticObject() {
    if (!detached) {
        // Derived parts are already destroyed at this point, so the base version is named
        // outright.
        StaticObject::RemoveFromWorld();
    }
    EndStaticObject();
    IntrusiveList<StaticObject, &StaticObject::siblingLinks>::Unlink(*this);
}

// The object leaves the world before the pool takes it back, so that no world list still holds it
// when it is handed out again.
void StaticObject::ReturnToPool() {
    if (!detached) {
        RemoveFromWorld();
    }
    EndStaticObject();
    TheWorldModel().staticPool.Return(this);
}

void StaticObject::EndStaticObject() {
    DestroyOverheadTexts();
    MultiComponentObjectList::Unlink(*this);
    multiComponentFlags = 0;
}

// Follows graphicIncrement, so flags and height belong to the graphic currently shown; BaseTile
// ignores the increment.
const StaticTileRecord& StaticObject::Tile() const {
    return StaticTileOf(graphic + graphicIncrement);
}

const StaticTileRecord& StaticObject::BaseTile() const {
    return StaticTileOf(graphic);
}

uint32_t StaticObject::GetTileFlags() const {
    return Tile().flags;
}

bool StaticObject::IsLightGiving() const {
    return (GetTileFlags() & TileFlags::LightSource) != 0 || IsLightGraphic(graphic);
}

// Expects a detached object; MoveTo removes a placed one first.
void StaticObject::PlaceAt(int32_t atX, int32_t atY, int32_t atZ) {
    WorldModel& model = TheWorldModel();
    model.placedObjects.PushFront(*this);
    x = static_cast<int16_t>(atX);
    y = static_cast<int16_t>(atY);
    z = static_cast<int16_t>(atZ);
    detached = 0;
    AddToGrid();
    // Tests the base tile, so the current increment does not decide whether the object is
    // animated.
    if ((BaseTile().flags & TileFlags::Animated) != 0) {
        model.animatedObjects.PushFront(*this);
    }
    if ((GetTileFlags() & TileFlags::Foliage) != 0) {
        model.foliage.PushFront(*this);
        // With tree canopies switched off, foliage in seasons 3 and 4 leaves the grid again but
        // stays placed and in the foliage list.
        if ((model.CurrentSeason == 3 || model.CurrentSeason == 4) && !TheOptionValues().treeCanopies &&
            !IsTreeCanopyExempt(graphic)) {
            RemoveFromGrid();
        }
    }
    if (IsLightGiving() && !inLightList) {
        model.lightSources.PushFront(*this);
        inLightList = 1;
        CallHook(&ObjectViewRequests::invalidateLightArea, this);
    }
    if (IsPlayer()) {
        const auto* player = static_cast<const PlayerMobile*>(this);
        // A player placed with a personal light adds it to the global level, held to 31: 28 plus 6
        // gives 31, not 34.
        if (player->personalLight != 0) {
            CallHook(
                &WorldViewRequests::setGlobalLightLevel,
                std::clamp(CallHook(&WorldViewRequests::globalLightLevel) + player->personalLight, 0, 31));
            SurroundingsChanged().Emit();
            CallHook(&ViewRedraws::requestFullRedraw);
        }
    }
}

void StaticObject::MoveTo(int32_t atX, int32_t atY, int32_t atZ) {
    if (!detached) {
        RemoveFromWorld();
    }
    PlaceAt(atX, atY, atZ);
}

void StaticObject::LeaveGridAndLists() {
    // Foliage that PlaceAt took out of the grid is still placed, so being placed is not enough to
    // call RemoveFromGrid.
    if (inCell) {
        RemoveFromGrid();
    }
    AnimatedObjectList::Unlink(*this);
    // The flag limits the light repaint to objects that were really listed as lights.
    if (inLightList) {
        LightSourceList::Unlink(*this);
        inLightList = 0;
        CallHook(&ObjectViewRequests::invalidateLightArea, this);
    }
    FoliageList::Unlink(*this);
}

void StaticObject::RemoveFromWorld() {
    LeaveGridAndLists();
    IntrusiveList<StaticObject, &StaticObject::siblingLinks>::Unlink(*this);
    detached = 1;
}

// The mark and the list entry outlast a move, since RemoveFromWorld leaves them alone;
// EndStaticObject clears both.
void StaticObject::MarkMultiComponent() {
    multiComponentFlags |= 1;
    TheWorldModel().multiComponentObjects.PushFront(*this);
}

int32_t StaticObject::GetHeight() const {
    return Tile().height;
}

// Returns the record's lightId, not its value field, which NewStaticObject uses for the amount.
int32_t StaticObject::GetTileValue() const {
    return Tile().lightId;
}

bool StaticObject::IsPileGraphic() const {
    return ::IsPileGraphic(graphic);
}

bool StaticObject::IsStack() const {
    return (GetTileFlags() & TileFlags::Stackable) != 0 && !IsPileGraphic() && amount > 1;
}

const RleImage* StaticObject::GetArt() const {
    if (displayedGraphic > StaticArtBase) {
        return nullptr;
    }
    if (IsPileGraphic()) {
        // A pile has three pictures in a row: amounts 0 and 1 show the first, 2 to 5 the second, 6
        // and more the third.
        const int32_t pileStep = amount < 2 ? 0 : amount <= 5 ? 1 : 2;
        return GetArtEntry(StaticArtBase + displayedGraphic + pileStep);
    }
    // A negative increment must not reach into the land art below the static art.
    return GetArtEntry(StaticArtBase + ((displayedGraphic + graphicIncrement) & GraphicMask));
}

void StaticObject::GetRangePosition(int32_t& atX, int32_t& atY) const {
    atX = x;
    atY = y;
}

void StaticObject::GetAxisDistances(int32_t atX, int32_t atY, int32_t& dx, int32_t& dy) const {
    int32_t fromX = 0;
    int32_t fromY = 0;
    GetRangePosition(fromX, fromY);
    dx = std::abs(atX - fromX);
    dy = std::abs(atY - fromY);
}

// Range is a square, not a circle: with range 3, an object 3 tiles away on both axes is within.
// The player counts as within any range.
bool StaticObject::IsWithin(int32_t range, int32_t atX, int32_t atY) const {
    if (IsPlayer()) {
        return true;
    }
    int32_t dx = 0;
    int32_t dy = 0;
    GetAxisDistances(atX, atY, dx, dy);
    return dx <= range && dy <= range;
}

bool StaticObject::IsInside(const StaticObject* container) const {
    if (container == nullptr || !IsTransient()) {
        return false;
    }
    const StaticObject* owner = static_cast<const DynamicObject*>(this)->owner.Get();
    // Climbs from owner to owner, so nested containers count but the object itself does not. The
    // step limit ends the walk if owners form a loop.
    for (int step = 0; owner != nullptr && step < MaxOwnerChainLength; ++step) {
        if (owner == container) {
            return true;
        }
        owner = static_cast<const DynamicObject*>(owner)->owner.Get();
    }
    return false;
}

bool StaticObject::IsReachable() const {
    const PlayerMobile* player = ThePlayer();
    if (player == nullptr || !IsInRange(3)) {
        return false;
    }
    const StaticObject* target = this;
    if (IsTransient()) {
        // A carried object is judged by where its outermost owner stands.
        target = static_cast<const DynamicObject*>(this)->OutermostOwner();
    }
    // The path ends 12 above the player's z, so a player at z 5 is tested at 17.
    return IsPathClear(target->x, target->y, target->z, player->x, player->y, player->z + 12,
                       TileFlags::Impassable);
}
