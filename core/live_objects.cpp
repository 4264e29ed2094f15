/*
 * Tracks which objects are alive so that a pointer can be tested without reading what it points
 * to. Constructing a LiveObject takes a slot and destroying it gives the slot back, while pooled
 * objects park and revive in place. The generation rises at each start and end of a life, so a
 * handle from an earlier life stops matching even when slot and address are reused.
 */
#include "core/live_objects.h"

#include "core/memory.h"

LiveObject::LiveObject() {
    const auto handle = TheLiveObjects().Register(this);
    liveSlot_ = handle.slot;
    liveGeneration_ = handle.generation;
}

// A copy is an object of its own, so it registers under its own slot instead of taking the
// source's.
LiveObject::LiveObject(const LiveObject&) : LiveObject() {}

LiveObject::~LiveObject() {
    TheLiveObjects().Unregister(this, liveSlot_);
    liveTag_ = 0;
}

void LiveObject::LeaveRegistry() {
    TheLiveObjects().Park(liveSlot_);
    liveTag_ = 0;
}

void LiveObject::RejoinRegistry() {
    liveGeneration_ = TheLiveObjects().Revive(liveSlot_);
    liveTag_ = ObjectTag;
}

LiveObjectRegistry::Handle LiveObjectRegistry::Register(const LiveObject* object) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& entry = entries_[slot];
    entry.object = object;
    // A new slot's first object lives under 1; its end makes that 2, and the next life in the slot
    // gets 3.
    ++entry.generation;
    entry.live = true;
    ++liveCount_;
    byAddress_[object] = slot;
    return {slot, entry.generation};
}

void LiveObjectRegistry::Unregister(const LiveObject* object, uint32_t slot) {
    // Without the address check, a stale slot number would end the life of whichever object holds
    // that slot now.
    if (slot >= entries_.size() || entries_[slot].object != object) {
        return;
    }
    Entry& entry = entries_[slot];
    // A parked object already left the count in Park.
    if (entry.live) {
        --liveCount_;
    }
    entry.object = nullptr;
    ++entry.generation;
    entry.live = false;
    freeSlots_.push_back(slot);
    byAddress_.erase(object);
}

void LiveObjectRegistry::Park(uint32_t slot) {
    Entry& entry = entries_[slot];
    if (!entry.live) {
        return;
    }
    ++entry.generation;
    entry.live = false;
    --liveCount_;
}

uint32_t LiveObjectRegistry::Revive(uint32_t slot) {
    Entry& entry = entries_[slot];
    if (!entry.live) {
        ++entry.generation;
        entry.live = true;
        ++liveCount_;
    }
    return entry.generation;
}

bool LiveObjectRegistry::IsLive(const void* object) const {
    if (object == nullptr) {
        return false;
    }
    // A parked object is still found here, but its entry is not live. The address alone cannot
    // tell a new object from an earlier one at the same place; the overload with slot and
    // generation can.
    const auto found = byAddress_.find(object);
    return found != byAddress_.end() && entries_[found->second].live;
}

LiveObjectRegistry& TheLiveObjects() {
    // A static object that registers in its constructor is finished after this registry, so it is
    // destroyed first and can still unregister.
    static LiveObjectRegistry registry;
    return registry;
}

bool IsValidObject(const void* pointer, const char*, int) {
    return IsLivePointer(pointer) && TheLiveObjects().IsLive(pointer);
}
