#pragma once

#include "core/intrusive_list.h"
#include "world/dynamic_object.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Every server object, newest first, with an index by serial that answers exactly as a walk from
// the front would: among objects sharing a serial, the one linked last.
class ServerObjectList {
  public:
    using Links = IntrusiveList<DynamicObject, &DynamicObject::serverLinks>;

    void PushFront(DynamicObject& object);
    void Remove(DynamicObject& object);
    // The object's serial changed from oldSerial; its place in the list stays.
    void Rekey(DynamicObject& object, uint32_t oldSerial);
    DynamicObject* Find(uint32_t serial) const;
    // The walk the index stands for.
    DynamicObject* FindByWalk(uint32_t serial) const;

    DynamicObject* Front() const { return links_.Front(); }
    DynamicObject* Back() const { return links_.Back(); }
    size_t Size() const { return links_.Size(); }
    bool Contains(const DynamicObject& object) const { return links_.Contains(object); }
    const Links& Objects() const { return links_; }

  private:
    void AddToIndex(DynamicObject& object);
    void RemoveFromIndex(DynamicObject& object, uint32_t serial);

    Links links_;
    // Per serial, its objects in link order (the front-most last).
    std::unordered_map<uint32_t, std::vector<DynamicObject*>> bySerial_;
    uint64_t nextSequence_ = 1;
};
