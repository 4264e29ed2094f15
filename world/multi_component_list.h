#pragma once

#include "core/live_objects.h"

#include <cstdint>
#include <list>

class HouseDesignValidator;
class StaticObject;

// The component statics of a multi, owned by its server object, each at its offset from the
// object's position.
class MultiComponentList {
  public:
    struct Node {
        Weak<StaticObject> component;
        int16_t x = 0;
        int16_t y = 0;
        int16_t z = 0;
    };

    explicit MultiComponentList(int32_t multiId);
    // Releases the components unless the list keeps them.
    ~MultiComponentList();
    MultiComponentList(const MultiComponentList&) = delete;
    MultiComponentList& operator=(const MultiComponentList&) = delete;

    // Releases every component and forgets the multi; nothing while the list keeps its objects.
    void Clear();
    // Kept components are left alone when the list goes (they are released elsewhere).
    void SetKeepObjects(bool keep);
    // The first component at the offsets with that graphic and hue goes; false when none matches.
    bool RemoveMatching(uint16_t graphic, uint16_t hue, int32_t x, int32_t y, int32_t z);
    // Every component at the offsets goes.
    void RemoveAt(int32_t x, int32_t y, int32_t z);
    // Every component is placed at its offset from the position.
    void MoveAll(int32_t x, int32_t y, int32_t z);
    // The first component at the offsets with that graphic, or null.
    Node* Find(int32_t x, int32_t y, int32_t z, uint16_t graphic);
    // The validator holds the cells of exactly these components.
    void LoadIntoValidator(HouseDesignValidator* validator) const;

    // Appends a component; the extent grows to reach its offset.
    void Append(StaticObject* component, int16_t x, int16_t y, int16_t z);

    const std::list<Node>& Nodes() const { return nodes_; }
    int32_t MultiId() const { return multiId_; }
    bool KeepsObjects() const { return keepObjects_; }
    // The largest chessboard distance of a component from the centre.
    int32_t Extent() const { return extent_; }
    bool IsPlaced() const { return placed_; }
    void SetPlaced(bool placed) { placed_ = placed; }

  private:
    void ReleaseComponents();

    std::list<Node> nodes_;
    int32_t multiId_ = -1;
    bool keepObjects_ = false;
    int32_t extent_ = 0;
    bool placed_ = false;
};
