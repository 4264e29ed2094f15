#pragma once

#include "core/live_objects.h"
#include "gfx/geometry.h"

#include <cstdint>

// Where an object came from, so that its release sends it back there.
enum class ObjectOrigin : uint8_t { Heap, StaticPool, ServerObjectPool, LandTilePool, StretchedLandTilePool };

// Anything drawn in the world view and filed in the world's cell grid. Drawing, bounds and hiding
// belong to the view, which the methods reach through ObjectViewRequests.
class WorldObject : public LiveObject {
  public:
    WorldObject() = default;
    WorldObject(const WorldObject&) = delete;
    WorldObject& operator=(const WorldObject&) = delete;
    // Takes the object out of its grid cell.
    ~WorldObject() override;

    void Destroy() { delete this; }
    // Pooled objects go back to their pool without a destructor; every other object is destroyed.
    void Release();

    virtual void ComputeBounds();
    virtual void AddToGrid();
    virtual void RemoveFromGrid();
    virtual bool IsStaticObject() const { return false; }
    virtual bool IsLand() const { return false; }
    virtual bool IsStretchedLand() const { return false; }
    virtual bool IsMobile() const { return false; }
    virtual bool IsPlayer() const { return false; }
    // Tells server objects from map statics.
    virtual bool IsTransient() const { return true; }
    virtual bool IsContainer() const { return false; }
    virtual bool IsEffect() const { return false; }
    virtual bool IsDrawSlice() const { return false; }
    virtual bool IsHidden() const;
    virtual uint32_t GetTileFlags() const { return 0; }
    virtual int32_t GetSurfaceZ() const { return z; }
    virtual int32_t GetLowestZ() const { return z; }
    virtual int32_t GetEdgeZ(int32_t direction) const;
    virtual void RemoveFromWorld() {}
    virtual bool IsWithin(int32_t range, int32_t x, int32_t y) const;
    bool IsInRange(int32_t range) const;
    bool IsInUpdateRange() const;
    virtual bool ReleasedWithCell() const { return true; }

    ObjectOrigin Origin() const { return origin_; }
    // Set by the factory that handed the object out.
    void SetOrigin(ObjectOrigin origin) { origin_ = origin; }

    Rect bounds;
    WorldObject* cellPrevious = nullptr;
    WorldObject* cellNext = nullptr;
    bool inCell = false;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    // Kept by the cell grid: the cell the object is filed in, its sort key there, the
    // extra cells a container-derived picture reaches to the right, the row where a tall object's
    // draw slices begin (world pixels) and the first of those slices.
    int32_t gridX = 0;
    int32_t gridY = 0;
    int32_t depthKey = 0;
    int32_t cellShift = 0;
    int32_t referenceRow = 0;
    WorldObject* firstSlice = nullptr;

  protected:
    // Pooled classes: the steps of their release, then back to the pool.
    virtual void ReturnToPool();

    ObjectOrigin origin_ = ObjectOrigin::Heap;
};
