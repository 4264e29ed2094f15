/*
 * Runs the life of server objects: how they are created, held by an owner, worn on a layer, tied
 * to windows and removed. Heap and pooled objects both start in ResetServerObject, which links
 * them into the server object list, and both end in EndServerObject, which takes them off it. A
 * worn item is recorded twice, in its own owner and in the wearer's layers, so EquipOnLayer and
 * RemoveFromWorld have to change both. The detached flag records that an object has left the
 * world, and the views and windows are reached through hooks.
 */
#include "world/dynamic_object.h"
#include "core/call_hook.h"
#include "display/view_redraws.h"

#include "resources/tile_data.h"
#include "world/game_window_requests.h"
#include "world/item_events.h"
#include "world/multi_component_list.h"
#include "world/object_view_requests.h"
#include "world/party_roster.h"
#include "world/player_mobile.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <algorithm>

DynamicObject::DynamicObject() = default;

DynamicObject::DynamicObject(uint32_t serial, uint16_t graphic, int8_t increment) {
    ResetStaticFields();
    ResetServerObject(serial, graphic, increment);
}

DynamicObject* NewDynamicObject(uint32_t serial, uint16_t graphic, int8_t increment) {
    DynamicObject* object = TheWorldModel().serverObjectPool.Take();
    object->SetOrigin(ObjectOrigin::ServerObjectPool);
    object->ResetStaticFields();
    object->ResetServerObject(serial, graphic, increment);
    return object;
}

// Links to windows and to the owner are dropped here without closing or telling anything, so this
// suits an object at the start of its life, not one still in use.
void DynamicObject::ResetServerObject(uint32_t serial, uint16_t newGraphic, int8_t increment) {
    owner.Reset();
    statusBar.Reset();
    attachedWindow.Reset();
    secondWindow.Reset();
    namePlate.Reset();
    multiComponents.reset();
    multiId = -1;
    personalLight = 0;
    name.clear();
    shopPrice = 0;
    shopName.clear();
    statusFlags = 0;
    layer = 0;
    // Set before PushFront, because the list is also looked up by serial.
    serial_ = serial;
    SetGraphic(newGraphic);
    graphicIncrement = increment;
    TheWorldModel().serverObjects.PushFront(*this);
}

void DynamicObject::EndServerObject() {
    // An object that was taken out of the world earlier does not leave it a second time.
    if (!detached) {
        RemoveFromWorld();
    }
    name.clear();
    multiComponents.reset();
    // RemoveFromWorld leaves the windows of the player and of party members open, so these must
    // forget the object before it goes.
    CallHook(&GameWindowRequests::clearGumpOwnerIf, attachedWindow.Get(), this);
    CallHook(&GameWindowRequests::clearGumpOwnerIf, secondWindow.Get(), this);
    if (serverList != nullptr) {
        serverList->Remove(*this);
    }
}

// Inside a destructor the virtual RemoveFromWorld resolves to the version of this class, as the
// derived parts are already gone.
DynamicObject::~DynamicObject() {
    EndServerObject();
}

void DynamicObject::ReturnToPool() {
    EndServerObject();
    EndStaticObject();
    // EndServerObject skips RemoveFromWorld for a detached object, so the unlinking is done here
    // as well. Return comes last, since the object may be handed out again after it.
    ChildObjectList::Unlink(*this);
    TheWorldModel().serverObjectPool.Return(this);
}

void DynamicObject::SetSerial(uint32_t serial) {
    // The list still files the object under the old serial, which Rekey needs to find the entry.
    const uint32_t oldSerial = serial_;
    serial_ = serial;
    if (serverList != nullptr) {
        serverList->Rekey(*this, oldSerial);
    }
}

// Follows the owners outwards: for an item in a bag held by a mobile it gives the mobile. The step
// limit ends the walk even if owners formed a ring, with the object reached by then as the answer.
const StaticObject* DynamicObject::OutermostOwner() const {
    const StaticObject* outermost = this;
    const DynamicObject* current = this;
    for (int step = 0; step < MaxOwnerChainLength; ++step) {
        const Container* next = current->owner.Get();
        if (next == nullptr) {
            break;
        }
        outermost = next;
        current = next;
    }
    return outermost;
}

// Distance to a held item is measured to its outermost holder: inside a chest at 100, 200 the item
// answers 100, 200, whatever its own x and y say.
void DynamicObject::GetRangePosition(int32_t& atX, int32_t& atY) const {
    const StaticObject* outermost = OutermostOwner();
    atX = outermost->x;
    atY = outermost->y;
}

bool DynamicObject::IsWithin(int32_t range, int32_t atX, int32_t atY) const {
    // A multi reaches beyond its own position, so a range of 18 with an extent of 7 tests as 25.
    if (multiComponents != nullptr) {
        range += multiComponents->Extent();
    }
    return StaticObject::IsWithin(range, atX, atY);
}

void DynamicObject::GetOverheadAnchor(int32_t& anchorX, int32_t& anchorY) const {
    // An empty hook writes nothing, so the results need a value beforehand.
    anchorX = 0;
    anchorY = 0;
    CallHook(&ObjectViewRequests::overheadAnchor, this, anchorX, anchorY);
}

// Having a mobile as owner is not enough; one of its slots must name this very object.
bool DynamicObject::IsEquipped() const {
    const Container* holder = owner.Get();
    if (holder == nullptr || !holder->IsMobile()) {
        return false;
    }
    const auto& slots = static_cast<const Mobile*>(holder)->layers;
    return std::find(slots.begin(), slots.end(), this) != slots.end();
}

bool DynamicObject::IsMovable() const {
    // Without the flag the weight decides: 90 can still be moved, 91 cannot.
    return (statusFlags & ObjectStatus::Movable) != 0 || Tile().weight <= 90;
}

void DynamicObject::RemoveFromWorld() {
    const bool wasInWorld = !detached;
    LeaveGridAndLists();
    Container* holder = owner.Get();
    if (holder != nullptr) {
        if (holder->IsMobile()) {
            auto* wearer = static_cast<Mobile*>(holder);
            // Every slot is searched instead of relying on the item's layer field, so no slot
            // keeps a pointer to it.
            for (int32_t slot = 0; slot < Layer::Count; ++slot) {
                if (wearer->layers[static_cast<size_t>(slot)] == this) {
                    wearer->layers[static_cast<size_t>(slot)] = nullptr;
                    if (slot == Layer::OneHanded || slot == Layer::TwoHanded) {
                        wearer->armed = false;
                    } else if (slot == Layer::Mount) {
                        wearer->mounted = false;
                    }
                }
            }
            // Raised after the slots are cleared, so that subscribers find the wearer without the
            // item.
            EquipmentChanged().Emit(wearer);
        }
        if (holder->IsMobile() || holder->IsCorpse()) {
            CallHook(&ObjectViewRequests::invalidateWorldObject, holder);
        }
        if (holder->graphic == VendorSaleContainerGraphic) {
            VendorStockChanged().Emit(holder->Owner(), serial_);
        }
        // A corpse gets both this and the redraw above, since its contents show in the world and
        // in container windows.
        if (!holder->IsMobile()) {
            CallHook(&GameWindowRequests::invalidateItemInContainerWindows, holder, this);
        }
    } else if (wasInWorld && personalLight != 0) {
        // Only an object that was still in the world takes its light back, so it is not subtracted
        // twice. A global level of 10 less a personal light of 4 gives 6; 3 less 5 stays at 0.
        CallHook(&WorldViewRequests::setGlobalLightLevel,
                 std::clamp(CallHook(&WorldViewRequests::globalLightLevel) - personalLight, 0, 31));
        CallHook(&ViewRedraws::requestFullRedraw);
    }
    CallHook(&GameWindowRequests::closeMahjongTableOf, serial_);
    if (PartyRoster::Contains(serial_) || IsPlayer()) {
        // The party's and the player's status bars stay open while they are away.
    } else {
        CallHook(&GameWindowRequests::destroyGump, statusBar.Get());
        CallHook(&GameWindowRequests::destroyGump, attachedWindow.Get());
        CallHook(&GameWindowRequests::destroyGump, secondWindow.Get());
        CallHook(&GameWindowRequests::destroyGump, namePlate.Get());
    }
    ChildObjectList::Unlink(*this);
    detached = 1;
    // An item taken out of its holder is held by nothing until it is put somewhere again.
    owner.Reset();
}

bool DynamicObject::EquipOnLayer(DynamicObject* item, Mobile* mobile, int32_t layer) {
    if (item == nullptr || mobile == nullptr || layer < 0 || layer >= Layer::Count) {
        return false;
    }
    // Wearing an item that holds the wearer would close the chain of owners into a ring.
    if (item == mobile || mobile->IsInside(item)) {
        return false;
    }
    // A slot elsewhere that still names the item would outlive it.
    if (Container* previous = item->owner.Get(); previous != nullptr && previous->IsMobile()) {
        for (DynamicObject*& slot : static_cast<Mobile*>(previous)->layers) {
            if (slot == item) {
                slot = nullptr;
            }
        }
    }
    // Read after the loop above: an item put back on the slot it already fills on the same mobile
    // has just been cleared from it, and displaced is null.
    DynamicObject* const displaced = mobile->layers[static_cast<size_t>(layer)];
    item->layer = static_cast<uint8_t>(layer);
    mobile->layers[static_cast<size_t>(layer)] = item;
    item->owner = mobile;
    ChildObjectList::Unlink(*item);
    // A worn item counts as being in the world, so its end runs RemoveFromWorld, which clears the
    // slot.
    item->detached = 0;
    if (layer == Layer::OneHanded || layer == Layer::TwoHanded) {
        mobile->armed = true;
    }
    if (layer == Layer::Mount) {
        mobile->mounted = true;
        if (item->IsMobile()) {
            auto* mount = static_cast<Mobile*>(item);
            if (mount->actionState.running) {
                CallHook(&ObjectViewRequests::removeFromAnimationList, mount, false);
            }
        }
    }
    if (layer != 0) {
        // The inLightList flag keeps an item from being linked into the light list twice. Layer 0
        // is stored like the others but neither gives light nor raises the event.
        if (item->IsLightGiving() && !item->inLightList) {
            TheWorldModel().lightSources.PushFront(*item);
            item->inLightList = 1;
            CallHook(&ObjectViewRequests::invalidateLightArea, item);
        }
        EquipmentChanged().Emit(mobile);
    }
    // What the slot held before is worn no more and held by nothing else: it goes now (the item
    // has left it, even if it was inside it), or it would never be freed. The player is never
    // freed this way.
    if (displaced != nullptr && displaced != item && !displaced->IsPlayer()) {
        displaced->Release();
    }
    return true;
}

void SetObjectFlags(DynamicObject* object, uint8_t flags) {
    if (object == nullptr) {
        return;
    }
    if (object->IsMobile()) {
        auto* mobile = static_cast<Mobile*>(object);
        // Compares with the old flags, so it must run before they are overwritten. Going from 0x00
        // to 0x80 closes the windows; 0x80 to 0x80 does not.
        const bool becomesHidden =
            (flags & ObjectStatus::Hidden) != 0 && (object->statusFlags & ObjectStatus::Hidden) == 0;
        if (!mobile->IsPlayer() && becomesHidden) {
            CallHook(&GameWindowRequests::destroyGumpsOwnedBy, mobile);
        }
        mobile->warMode = (flags & ObjectStatus::WarMode) != 0 && !mobile->IsGhost();
    }
    object->statusFlags = flags;
}
