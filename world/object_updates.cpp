/*
 * Applies server descriptions of items, mobiles and container contents to the world model, and
 * releases what lies out of range. An update shifts the position across the map seam, separates
 * multi ids from graphics, finds or creates the object, updates it, keeps the player following it
 * and checks its range last. Items take their new position at once, while mobiles queue it as a
 * step unless their queue is full. One release can take other objects along, so weak handles are
 * used wherever a pointer has to outlast one.
 */
#include "world/object_updates.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "display/system_lines.h"
#include "resources/hues.h"
#include "resources/tile_data.h"
#include "world/container.h"
#include "world/game_window_requests.h"
#include "world/kept_overhead_texts.h"
#include "world/map_item.h"
#include "world/object_graphics.h"
#include "world/object_hues.h"
#include "world/object_lookup.h"
#include "world/player_mobile.h"
#include "world/terrain_services.h"
#include "world/walk_services.h"
#include "world/world_model.h"

#include <vector>

namespace {

// Serials with this bit belong to items, those without it to mobiles.
constexpr uint32_t ItemSerialBit = 0x40000000u;
constexpr uint16_t FirstMultiGraphic = 0x4000;
// Takes the place of the graphic while the multi's id travels separately.
constexpr uint16_t MultiStandInGraphic = 1;
// Objects this close to an edge of the map, seen from a player this close to the opposite edge,
// lie across the seam.
constexpr int32_t WrapMargin = 18;
constexpr int32_t MultiComponentRange = 18;
constexpr int32_t FollowRange = 3;
constexpr uint8_t RunningBit = 0x80;
// Together with the running bit this splits the direction byte: 0x83 is direction 3, running.
constexpr uint8_t DirectionBits = 0x7F;

// The object's graphic must be set before this is called, because the draw hue is looked up by it.
void SetHues(DynamicObject& object, uint16_t hue) {
    object.hue = NormalizeHue(hue);
    object.drawHue = ServerObjectDrawHue(object.graphic, object.hue);
}

DynamicObject* CreateItemByGraphic(uint32_t serial, uint16_t graphic, int8_t increment) {
    // The order of the tests matters, as the first match wins: a spellbook whose tile also has the
    // container flag must be recognised before the container test.
    if (graphic == Corpse::Graphic) {
        return new Corpse(serial, graphic);
    }
    if (IsMapGraphic(graphic)) {
        return new MapItem(serial, graphic, increment, true);
    }
    // If the hook returns no spellbook, the graphic goes on to the container test and may end as a
    // plain item.
    if (IsSpellbookGraphic(graphic)) {
        if (Container* spellbook =
                CallHook(&GameWindowRequests::createSpellbook, serial, graphic, increment)) {
            return spellbook;
        }
    }
    if (IsContainerGraphic(graphic)) {
        return new Container(serial, graphic, increment, true);
    }
    return NewDynamicObject(serial, graphic, increment);
}

// Fills in the state that SameAsLastStep compares, since UpdateMobile runs on the new mobile
// straight afterwards with the same description.
Mobile* CreateMobile(const ObjectDescription& description, uint16_t body, int32_t atX, int32_t atY) {
    auto* mobile = new Mobile(description.serial, body, description.graphicIncrement);
    mobile->direction = description.direction & DirectionBits;
    mobile->running = (description.direction & RunningBit) != 0;
    mobile->drawOffsetX = 0;
    mobile->drawOffsetY = 0;
    SetHues(*mobile, description.hue);
    mobile->PlaceAt(atX, atY, description.z);
    SetObjectFlags(mobile, description.flags);
    // With this cleared, UpdateMobile does not take the new mobile out of the grid and put it
    // back.
    mobile->idle = false;
    return mobile;
}

void UpdateItem(DynamicObject& item, const ObjectDescription& description, uint16_t graphic, int32_t multiId,
                int32_t atX, int32_t atY) {
    item.graphicIncrement = description.graphicIncrement;
    // An item keeps the whole byte; only mobiles split off the running bit.
    item.direction = description.direction;
    item.amount = description.amount;
    SetObjectFlags(&item, description.flags);
    item.hue = NormalizeHue(description.hue);
    // The position is taken by placing or moving, so that a multi can tell whether it moved.
    if (multiId < 0) {
        item.SetGraphic(graphic);
        item.MoveTo(atX, atY, description.z);
    } else {
        item.SetMulti(atX, atY, description.z, multiId);
    }
    // Comes last because the lookup needs the graphic the item has after SetGraphic or SetMulti.
    item.drawHue = ServerObjectDrawHue(item.graphic, item.hue);
}

bool SameAsLastStep(const Mobile& mobile, const StepRecord& next) {
    // A new step is compared with the end of the queue, because that is where the mobile will be
    // once it has caught up.
    if (mobile.stepCount > 0) {
        const StepRecord& last = mobile.steps[static_cast<size_t>(mobile.stepCount - 1)];
        return last.x == next.x && last.y == next.y && last.z == next.z && last.direction == next.direction &&
               last.graphic == next.graphic && last.flags == next.flags;
    }
    // The mobile stores direction and running apart, so the byte is split the same way: 0x83
    // matches a mobile running in direction 3.
    return mobile.x == next.x && mobile.y == next.y && mobile.z == next.z &&
           mobile.direction == (next.direction & DirectionBits) &&
           mobile.running == ((next.direction & RunningBit) != 0) && mobile.graphic == next.graphic &&
           mobile.statusFlags == next.flags;
}

void UpdateMobile(Mobile& mobile, const ObjectDescription& description, uint16_t body, int32_t atX,
                  int32_t atY) {
    mobile.lastUpdateTick = CurrentTick();
    // Step coordinates are signed, so a position shifted across the seam, such as -10, keeps its
    // value.
    const StepRecord next{static_cast<int16_t>(atX),
                          static_cast<int16_t>(atY),
                          description.z,
                          description.direction,
                          static_cast<uint16_t>(body & 0x3FFF),
                          description.flags};
    // This test also guards the write further down: past it, stepCount is a valid index into
    // steps.
    if (mobile.stepCount >= static_cast<int32_t>(Mobile::MaxSteps)) {
        // Too far behind: the mobile jumps to where it is now.
        const bool wasInCell = mobile.inCell;
        // The mobile leaves the grid while its coordinates still name the old cell, and enters
        // again once the new ones are set.
        if (wasInCell) {
            mobile.RemoveFromGrid();
        }
        mobile.x = next.x;
        mobile.y = next.y;
        mobile.z = next.z;
        mobile.direction = next.direction & DirectionBits;
        mobile.SetGraphic(next.graphic);
        // Follows SetGraphic so that the draw hue is that of the new graphic.
        SetHues(mobile, description.hue);
        mobile.stepFramesLeft = 1;
        // Dropping the whole queue makes the next update compare itself with the position set
        // here.
        mobile.stepCount = 0;
        SetObjectFlags(&mobile, next.flags);
        mobile.idle = false;
        // A mobile that stood in no cell before the jump stays out of the grid.
        if (wasInCell) {
            mobile.AddToGrid();
        }
        return;
    }
    // An idle mobile wakes on any update, even one that repeats its present state and queues no
    // step.
    if (mobile.idle) {
        if (mobile.inCell) {
            mobile.RemoveFromGrid();
            mobile.AddToGrid();
        }
        mobile.idle = false;
    }
    if (!SameAsLastStep(mobile, next)) {
        mobile.steps[static_cast<size_t>(mobile.stepCount++)] = next;
    }
    // A new hue shows at once; it is no part of the walk.
    SetHues(mobile, description.hue);
}

// Where a walking mobile is headed: its last queued step, else where it stands.
TerrainPosition Destination(const DynamicObject& object) {
    if (object.IsMobile()) {
        const auto& mobile = static_cast<const Mobile&>(object);
        if (mobile.stepCount > 0) {
            const StepRecord& last = mobile.steps[static_cast<size_t>(mobile.stepCount - 1)];
            return {last.x, last.y, last.z};
        }
    }
    return {object.x, object.y, object.z};
}

// False when following failed and the update ends.
bool KeepFollowing(const DynamicObject& object) {
    PlayerMobile* player = ThePlayer();
    // Passes at once unless the player is following this very object and it is farther away than
    // the follow range.
    if (player == nullptr || !player->following || player->followedSerial != object.Serial() ||
        object.IsInRange(FollowRange)) {
        return true;
    }
    // The path leads to where the mobile will end up, as its current cell may be several steps
    // behind.
    const TerrainPosition goal = Destination(object);
    if (StartFollowPath(goal.x, goal.y, goal.z)) {
        return true;
    }
    ShowSystemMessage(0, 3, "Can't get there (follow)");
    // Switched off so that the next update of this object neither tries the path nor shows the
    // message again.
    player->following = false;
    return false;
}

} // namespace

int32_t WrapAcrossSeam(int32_t value, int32_t centre, int32_t size) {
    // A centre off the map lies near neither edge, so the value stays as it is.
    if (centre < 0 || centre >= size) {
        return value;
    }
    // On a map of size 1000 with the centre at 5, the value 990 is above 982 and becomes -10, just
    // beyond the low edge.
    if (centre < WrapMargin && value > size - WrapMargin) {
        return value - size;
    }
    // The mirror case: with the centre at 990, the value 7 becomes 1007, just beyond the high
    // edge.
    if (centre >= size - WrapMargin && value <= WrapMargin) {
        return value + size;
    }
    return value;
}

DynamicObject* CreateObjectByGraphic(uint32_t serial, uint16_t graphic, int8_t increment) {
    // The serial decides before the graphic does: without the item bit even a container graphic
    // gives a mobile.
    if ((serial & ItemSerialBit) == 0) {
        return new Mobile(serial, graphic, increment);
    }
    return CreateItemByGraphic(serial, graphic, increment);
}

bool UpdateWorldObject(const ObjectDescription& description) {
    const MapSize map = TerrainMapSize();
    const TerrainPosition& centre = TerrainCentre();
    // Both coordinates are shifted before anything is placed, so objects across the seam get
    // positions next to the centre.
    const int32_t atX = WrapAcrossSeam(description.x, centre.x, map.width);
    const int32_t atY = WrapAcrossSeam(description.y, centre.y, map.height);
    uint16_t graphic = description.graphic;
    int32_t multiId = -1;
    if (graphic >= FirstMultiGraphic) {
        multiId = graphic - FirstMultiGraphic;
        graphic = MultiStandInGraphic;
    }

    DynamicObject* object = FindObjectBySerial(description.serial);
    const bool isNew = object == nullptr;
    if (isNew) {
        if ((description.serial & ItemSerialBit) != 0) {
            object = CreateItemByGraphic(description.serial, graphic, description.graphicIncrement);
            object->direction = description.direction;
            SetHues(*object, description.hue);
            object->amount = description.amount;
            SetObjectFlags(object, description.flags);
        } else {
            object = CreateMobile(description, graphic, atX, atY);
        }
    } else if (!object->IsMobile() && object->multiComponents == nullptr) {
        // A plain item leaves the world under its old position before UpdateItem gives it the new
        // one. An item with multi components is left in place, because SetMulti has to see whether
        // it moved.
        object->RemoveFromWorld();
    }

    if (object->IsMobile()) {
        UpdateMobile(static_cast<Mobile&>(*object), description, graphic, atX, atY);
    } else {
        UpdateItem(*object, description, graphic, multiId, atX, atY);
    }

    // The object was already updated before the attempt to follow it, so a failed path still
    // answers true.
    if (!KeepFollowing(*object)) {
        return true;
    }
    if (isNew) {
        RestoreKeptOverheadTexts(object);
    }
    if (!object->IsInUpdateRange() && !object->IsMultiComponent()) {
        // The pointer is not to be used after this, and false tells the caller that the object is
        // gone.
        object->Release();
        return false;
    }
    return true;
}

bool AddItemToContainer(const ContainerItemDescription& description) {
    WorldModel& model = TheWorldModel();
    PlayerMobile* player = ThePlayer();
    Container* found = nullptr;
    // The player is matched by serial first because it is held outside the lookup in the server
    // object list.
    if (player != nullptr && player->Serial() == description.containerSerial) {
        found = player;
    } else {
        found = AsContainer(model.serverObjects.Find(description.containerSerial));
    }
    if (found == nullptr) {
        return false;
    }
    // Releasing the previous object below may destroy the container as well, which a plain pointer
    // would not show.
    const Weak<Container> container(found);
    if (DynamicObject* previous = FindObjectBySerial(description.serial)) {
        // Replacing the container, the player or what holds the container would pull the container
        // out from under the new item.
        if (previous == found || previous == player || found->IsInside(previous)) {
            // Refused before anything has changed: the old object stays and no new one is made.
            return false;
        }
        previous->Release();
    }
    // Empty when the container went together with the released object.
    if (container.Get() == nullptr) {
        return false;
    }
    // Created only after every check has passed, so no early return leaves an item without a
    // container.
    DynamicObject* item =
        CreateObjectByGraphic(description.serial, description.graphic, description.graphicIncrement);
    SetHues(*item, description.hue);
    item->amount = description.amount;
    Container::InsertChild(item, container.Get(), description.x, description.y, 0);
    return true;
}

void TrimObjectsToUpdateRange() {
    WorldModel& model = TheWorldModel();
    for (StaticObject& component : model.multiComponentObjects) {
        const bool near = component.IsInRange(MultiComponentRange);
        // Components are detached and placed again, not released, and one already in the right
        // state is left alone.
        if (near && component.detached) {
            // A detached component keeps its coordinates, so it returns to the same spot.
            component.PlaceAt(component.x, component.y, component.z);
        } else if (!near && !component.detached) {
            component.RemoveFromWorld();
        }
    }
    // A release can take other listed objects with it (children, worn items), so the walk works on
    // handles taken first.
    std::vector<Weak<DynamicObject>> topLevel;
    for (DynamicObject& object : model.serverObjects.Objects()) {
        // Contents and worn items are skipped, as they go or stay with their owner.
        if (object.Owner() == nullptr) {
            topLevel.emplace_back(&object);
        }
    }
    for (const Weak<DynamicObject>& handle : topLevel) {
        DynamicObject* object = handle.Get();
        // Tested again, because an earlier release in this loop may have destroyed the object or
        // changed its owner.
        if (object != nullptr && object->Owner() == nullptr && !object->IsInUpdateRange()) {
            object->Release();
        }
    }
}
