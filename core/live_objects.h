#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The tag every window and world object holds while it is alive.
inline constexpr uint32_t ObjectTag = 0xFEEDBEEFu;

// Base of every object whose stored pointers are tested for liveness (windows, world objects).
// Registration happens in the constructor and ends in the destructor, so a pointer can be tested
// without reading the object it points to.
class LiveObject {
  public:
    LiveObject();
    LiveObject(const LiveObject&);
    LiveObject& operator=(const LiveObject&) { return *this; }
    virtual ~LiveObject();

    uint32_t LiveSlot() const { return liveSlot_; }
    uint32_t LiveGeneration() const { return liveGeneration_; }
    uint32_t LiveTag() const { return liveTag_; }

    // A pooled object leaves the registry when it goes back to its pool and joins it again, under a
    // new generation, when it is handed out; handles kept from its former life then fail. Its slot
    // stays its own meanwhile, so reusing it costs no index entry.
    void LeaveRegistry();
    void RejoinRegistry();

  private:
    uint32_t liveTag_ = ObjectTag;
    uint32_t liveSlot_ = 0;
    uint32_t liveGeneration_ = 0;
};

// The registry of live objects: a slot per object, held from its construction to its destruction,
// with a generation that changes whenever the object in it starts or ends a life, and an index by
// address. A parked object (pooled, between two lives) keeps its slot and index entry but is not
// alive.
class LiveObjectRegistry {
  public:
    struct Handle {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };

    Handle Register(const LiveObject* object);
    void Unregister(const LiveObject* object, uint32_t slot);
    // Ends the life of the object in the slot but keeps the slot for its next one.
    void Park(uint32_t slot);
    // Starts a new life of the parked object in the slot; the generation it lives under.
    uint32_t Revive(uint32_t slot);
    bool IsLive(const void* object) const;
    bool IsLive(const void* object, uint32_t slot, uint32_t generation) const {
        return object != nullptr && slot < entries_.size() && entries_[slot].object == object &&
               entries_[slot].generation == generation && entries_[slot].live;
    }
    size_t LiveCount() const { return liveCount_; }

  private:
    struct Entry {
        const LiveObject* object = nullptr;
        uint32_t generation = 0;
        bool live = false;
    };
    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<const void*, uint32_t> byAddress_;
    size_t liveCount_ = 0;
};

LiveObjectRegistry& TheLiveObjects();

// True when the pointer names an object that is alive now. Callers drop a stored pointer when
// this fails; the object is never read.
bool IsValidObject(const void* pointer, const char* sourceFile = nullptr, int line = 0);

// Objects are registered by their LiveObject part, which need not sit at the start of the object.
template <class T>
requires std::is_base_of_v<LiveObject, T>
bool IsValidObject(const T* object, const char* sourceFile = nullptr, int line = 0) {
    return IsValidObject(static_cast<const void*>(static_cast<const LiveObject*>(object)), sourceFile, line);
}

// A stored pointer that notices when its object died, even if another object now lives at the
// same address. Making a handle from a pointer needs T's definition; reading, copying or clearing
// one needs only its declaration, so a lower floor can hold handles to a higher floor's objects.
template <class T> class Weak {
  public:
    Weak() = default;
    Weak(T* object) { Reset(object); }
    Weak& operator=(T* object) {
        Reset(object);
        return *this;
    }

    void Reset(T* object) {
        object_ = object;
        live_ = object;
        slot_ = live_ != nullptr ? live_->LiveSlot() : 0;
        generation_ = live_ != nullptr ? live_->LiveGeneration() : 0;
    }
    void Reset() {
        object_ = nullptr;
        live_ = nullptr;
        slot_ = generation_ = 0;
    }

    T* Get() const {
        if (live_ == nullptr) {
            return nullptr;
        }
        return TheLiveObjects().IsLive(live_, slot_, generation_) ? object_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* object_ = nullptr;
    const LiveObject* live_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};
