/*
 * Keeps a container's children in order and its open window in step with them. InsertChild
 * detaches the item from its old place, links it at a position chosen by the kind of container,
 * sets its new owner and coordinates, and only then tells the window. The destructor leaves the
 * world first, then releases the owned objects, the window and finally the children.
 */
#include "world/container.h"

#include "core/call_hook.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "world/game_window_requests.h"
#include "world/item_events.h"
#include "world/world_model.h"

#include <vector>

Container::Container(uint32_t serial, uint16_t graphic, int8_t increment, bool keepListed)
    : DynamicObject(serial, graphic, increment) {
    // Unless keepListed is set, the object is not left in serverObjects once it is constructed.
    if (!keepListed) {
        TheWorldModel().serverObjects.Remove(*this);
    }
}

Container::~Container() {
    if (!detached) {
        RemoveFromWorld();
    }
    // The list is moved out first, so releases that reach back to this container cannot change the
    // vector being walked. The references are weak, and objects already gone are skipped.
    std::vector<Weak<StaticObject>> owned = std::move(ownedObjects);
    for (const Weak<StaticObject>& object : owned) {
        if (StaticObject* alive = object.Get()) {
            alive->Release();
        }
    }
    CallHook(&GameWindowRequests::destroyContainerWindow, window.Get());
    ReleaseAllChildren(this);
}

void Container::ReleaseAllChildren(Container* container) {
    // Each release takes the child out of the list; one that stays would be released again.
    while (StaticObject* child = container->children.Front()) {
        container->children.Remove(*child);
        child->Release();
    }
}

namespace {

// The first child before which the item goes, or null for the end.
template <class GoesBefore> StaticObject* FindPlace(const Container& container, GoesBefore goesBefore) {
    // The cast relies on children being DynamicObjects, which is what InsertChild takes.
    for (StaticObject& child : container.children) {
        if (goesBefore(static_cast<DynamicObject&>(child))) {
            return &child;
        }
    }
    return nullptr;
}

void InsertAt(Container& container, DynamicObject& item, StaticObject* before) {
    if (before != nullptr) {
        container.children.InsertBefore(*before, item);
    } else {
        container.children.PushBack(item);
    }
}

void AskForBulletinSummary(const Container& board, const DynamicObject& message) {
    PacketWriter packet(32);
    BuildBulletinRequestPacket(packet, 4, board.Serial(), message.Serial());
    SendPacket(packet);
}

} // namespace

void Container::InsertChild(DynamicObject* item, Container* container, int32_t atX, int32_t atY,
                            int32_t atZ) {
    // Refusing a container that lies inside the item keeps the ownership free of cycles.
    if (item == nullptr || container == nullptr || item == container || container->IsInside(item)) {
        return;
    }
    // The sibling links live in the item itself, so it must leave its old list before it joins
    // another.
    if (!item->detached) {
        item->RemoveFromWorld();
    }
    Gump* containerWindow = container->window.Get();
    const bool isVendorStock = container->graphic == VendorSaleContainerGraphic;
    const bool isOrderedByY = container->graphic == BulletinOrderedContainerGraphic;
    if (isVendorStock) {
        // Ascending by x, a new item going before its equals: with children at 1, 3 and 5, an item
        // at 3 lands between 1 and the old 3.
        InsertAt(*container, *item,
                 FindPlace(*container, [atX](const DynamicObject& child) { return child.x >= atX; }));
    } else if (isOrderedByY) {
        // Here the order is descending by y, again ahead of equals.
        InsertAt(*container, *item,
                 FindPlace(*container, [atY](const DynamicObject& child) { return child.y <= atY; }));
    } else if (container->IsSpellbook()) {
        // Spellbook children are sorted by amount, ascending.
        const uint16_t spell = item->amount;
        InsertAt(*container, *item, FindPlace(*container, [spell](const DynamicObject& child) {
            return child.amount >= spell;
        }));
    } else {
        // Other containers have no sort order; the newest item comes first.
        container->children.PushFront(*item);
    }
    item->owner = container;
    item->x = static_cast<int16_t>(atX);
    item->y = static_cast<int16_t>(atY);
    item->z = static_cast<int16_t>(atZ);
    item->detached = 0;

    if (isVendorStock || isOrderedByY) {
        if (containerWindow != nullptr) {
            CallHook(&GameWindowRequests::placeItemInContainerWindow, containerWindow, item);
        }
        if (isVendorStock) {
            // Sent whether or not a window is open.
            VendorStockChanged().Emit(container->Owner(), item->Serial());
        }
    } else if (CallHook(&GameWindowRequests::isSpellbookWindow, containerWindow)) {
        CallHook(&GameWindowRequests::rebuildSpellbookWindow, containerWindow);
    } else if (!container->IsSpellbook()) {
        if (CallHook(&GameWindowRequests::isContainerWindow, containerWindow)) {
            CallHook(&GameWindowRequests::placeItemInContainerWindow, containerWindow, item);
        } else if (CallHook(&GameWindowRequests::isBulletinBoardWindow, containerWindow)) {
            // A board's window is not given the item directly; the server is asked for the
            // message's summary instead.
            AskForBulletinSummary(*container, *item);
        }
    }
    // Only a corpse lying in a grid cell is taken out and added again, so that the grid places it
    // anew with its changed contents.
    if (container->IsCorpse() && container->Owner() == nullptr && container->inCell) {
        container->RemoveFromGrid();
        container->AddToGrid();
    }
}

Corpse::Corpse(uint32_t serial, uint16_t graphic) : Container(serial, graphic, 0, true) {}
