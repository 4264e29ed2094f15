#include "core/live_objects.h"

#include "core/memory.h"

LiveObject::LiveObject() {
    const auto handle = TheLiveObjects().Register(this);
    liveSlot_ = handle.slot;
    liveGeneration_ = handle.generation;
}

LiveObject::LiveObject(const LiveObject&) : LiveObject() {}

LiveObject::~LiveObject() {
    TheLiveObjects().Unregister(this, liveSlot_);
    liveTag_ = 0;
}

void LiveObject::LeaveRegistry() {
    TheLiveObjects().Unregister(this, liveSlot_);
    liveTag_ = 0;
}

void LiveObject::RejoinRegistry() {
    if (TheLiveObjects().IsLive(this, liveSlot_, liveGeneration_)) {
        return;
    }
    const auto handle = TheLiveObjects().Register(this);
    liveSlot_ = handle.slot;
    liveGeneration_ = handle.generation;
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
    ++entry.generation;
    byAddress_[object] = slot;
    return {slot, entry.generation};
}

void LiveObjectRegistry::Unregister(const LiveObject* object, uint32_t slot) {
    if (slot >= entries_.size() || entries_[slot].object != object) {
        return;
    }
    entries_[slot].object = nullptr;
    ++entries_[slot].generation;
    freeSlots_.push_back(slot);
    byAddress_.erase(object);
}

bool LiveObjectRegistry::IsLive(const void* object) const {
    return object != nullptr && byAddress_.contains(object);
}

bool LiveObjectRegistry::IsLive(const void* object, uint32_t slot, uint32_t generation) const {
    return object != nullptr && slot < entries_.size() && entries_[slot].object == object &&
           entries_[slot].generation == generation;
}

LiveObjectRegistry& TheLiveObjects() {
    static LiveObjectRegistry registry;
    return registry;
}

bool IsValidObject(const void* pointer, const char*, int) {
    return IsLivePointer(pointer) && TheLiveObjects().IsLive(pointer);
}
