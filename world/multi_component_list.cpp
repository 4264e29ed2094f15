/*
 * Keeps the component statics of a multi as weak references with offsets, and releases, removes,
 * finds or places them. Append fills the list, and MoveAll turns the offsets into world positions.
 * Since a reference can outlive its static, it is checked for null before the static is used.
 */
#include "world/multi_component_list.h"

#include "core/call_hook.h"
#include "world/house_designer_requests.h"
#include "world/static_object.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsAt(const MultiComponentList::Node& node, int32_t x, int32_t y, int32_t z) {
    return node.x == x && node.y == y && node.z == z;
}

void ReleaseComponentOf(const MultiComponentList::Node& node) {
    if (StaticObject* component = node.component.Get()) {
        component->Release();
    }
}

} // namespace

MultiComponentList::MultiComponentList(int32_t multiId) : multiId_(multiId) {}

// The node list goes either way; with keepObjects_ set, the statics themselves are not released.
MultiComponentList::~MultiComponentList() {
    if (!keepObjects_) {
        ReleaseComponents();
    }
}

void MultiComponentList::ReleaseComponents() {
    // A release never reaches back into this list, so the nodes can be walked as they stand.
    for (const Node& node : nodes_) {
        ReleaseComponentOf(node);
    }
    nodes_.clear();
}

void MultiComponentList::Clear() {
    if (keepObjects_) {
        return;
    }
    ReleaseComponents();
    placed_ = false;
    multiId_ = -1;
}

void MultiComponentList::SetKeepObjects(bool keep) {
    keepObjects_ = keep;
}

bool MultiComponentList::RemoveMatching(uint16_t graphic, uint16_t hue, int32_t x, int32_t y, int32_t z) {
    const auto match = std::find_if(nodes_.begin(), nodes_.end(), [&](const Node& node) {
        const StaticObject* component = node.component.Get();
        return IsAt(node, x, y, z) && component != nullptr && component->graphic == graphic &&
               component->hue == hue;
    });
    if (match == nodes_.end()) {
        return false;
    }
    // The static is released before its node is erased, because the node holds the reference used
    // to reach it.
    ReleaseComponentOf(*match);
    nodes_.erase(match);
    return true;
}

void MultiComponentList::RemoveAt(int32_t x, int32_t y, int32_t z) {
    // The predicate also releases the static. A node at the offsets goes even when its component
    // is already gone, unlike in RemoveMatching.
    std::erase_if(nodes_, [&](const Node& node) {
        if (!IsAt(node, x, y, z)) {
            return false;
        }
        ReleaseComponentOf(node);
        return true;
    });
}

void MultiComponentList::MoveAll(int32_t x, int32_t y, int32_t z) {
    for (const Node& node : nodes_) {
        if (StaticObject* component = node.component.Get()) {
            // A component still in the world is taken out before it is placed again at its new
            // position.
            if (!component->detached) {
                component->RemoveFromWorld();
            }
            component->PlaceAt(x + node.x, y + node.y, z + node.z);
        }
    }
    placed_ = true;
}

MultiComponentList::Node* MultiComponentList::Find(int32_t x, int32_t y, int32_t z, uint16_t graphic) {
    for (Node& node : nodes_) {
        const StaticObject* component = node.component.Get();
        if (IsAt(node, x, y, z) && component != nullptr && component->graphic == graphic) {
            // The pointer stays valid until this node is erased, since other changes to a
            // std::list do not move it.
            return &node;
        }
    }
    return nullptr;
}

void MultiComponentList::LoadIntoValidator(HouseDesignValidator* validator) const {
    CallHook(&HouseDesignerRequests::clearValidator, validator);
    for (const Node& node : nodes_) {
        if (const StaticObject* component = node.component.Get()) {
            CallHook(&HouseDesignerRequests::addToValidator, validator, node.x, node.y, node.z,
                     component->graphic);
        }
    }
}

void MultiComponentList::Append(StaticObject* component, int16_t x, int16_t y, int16_t z) {
    nodes_.push_back({Weak<StaticObject>(component), x, y, z});
    // The offset -7, 3 raises an extent of 5 to 7; z plays no part. The values are widened before
    // abs, so -32768 becomes 32768.
    extent_ = std::max({extent_, std::abs(int32_t{x}), std::abs(int32_t{y})});
}
