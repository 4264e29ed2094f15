#pragma once

#include <cstdint>

// The component statics of a multi, owned by its server object.
class MultiComponentList {
  public:
    MultiComponentList();
    ~MultiComponentList();
    MultiComponentList(const MultiComponentList&) = delete;
    MultiComponentList& operator=(const MultiComponentList&) = delete;

    // The components are left alone when the list goes (they are released elsewhere).
    void SetKeepObjects();
    // The largest chessboard distance of a component from the centre.
    int32_t Extent() const;
};
