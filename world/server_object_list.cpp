/*
 * Keeps the server objects in a linked list and an index by serial in step. Objects get a growing
 * sequence number when linked, which orders those that share a serial. After a linked object's
 * serial changes, Rekey must be called with the old one, because Remove looks under the current
 * serial.
 */
#include "world/server_object_list.h"

#include <algorithm>

void ServerObjectList::PushFront(DynamicObject& object) {
    // An object already linked is taken out first, so it gets a new sequence number and moves to
    // the front.
    if (links_.Contains(object)) {
        Remove(object);
    }
    object.linkSequence = nextSequence_++;
    links_.PushFront(object);
    object.serverList = this;
    AddToIndex(object);
}

void ServerObjectList::Remove(DynamicObject& object) {
    if (!links_.Contains(object)) {
        return;
    }
    RemoveFromIndex(object, object.Serial());
    links_.Remove(object);
    object.serverList = nullptr;
}

void ServerObjectList::Rekey(DynamicObject& object, uint32_t oldSerial) {
    if (!links_.Contains(object)) {
        return;
    }
    RemoveFromIndex(object, oldSerial);
    AddToIndex(object);
}

DynamicObject* ServerObjectList::Find(uint32_t serial) const {
    const auto found = bySerial_.find(serial);
    return found != bySerial_.end() && !found->second.empty() ? found->second.back() : nullptr;
}

DynamicObject* ServerObjectList::FindByWalk(uint32_t serial) const {
    for (DynamicObject& object : links_) {
        if (object.Serial() == serial) {
            return &object;
        }
    }
    return nullptr;
}

void ServerObjectList::AddToIndex(DynamicObject& object) {
    std::vector<DynamicObject*>& objects = bySerial_[object.Serial()];
    // Inserting by sequence keeps the newest last even after a Rekey: 6 joining 4 and 9 goes
    // between them, and Find still answers 9.
    const auto place = std::upper_bound(
        objects.begin(), objects.end(), object.linkSequence,
        [](uint64_t sequence, const DynamicObject* other) { return sequence < other->linkSequence; });
    objects.insert(place, &object);
}

void ServerObjectList::RemoveFromIndex(DynamicObject& object, uint32_t serial) {
    const auto found = bySerial_.find(serial);
    if (found == bySerial_.end()) {
        return;
    }
    std::erase(found->second, &object);
    if (found->second.empty()) {
        bySerial_.erase(found);
    }
}
