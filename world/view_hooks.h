#pragma once

#include <cstdint>
#include <span>

class Gump;
class Mobile;
class WorldObject;
struct PathPoint;

// What the world model asks of the world view. The view fills these at start-up; an empty hook does
// nothing (or answers the value named beside it), which is what the world model's own tests see.
struct WorldViewHooks {
    void (*invalidateWorldObject)(WorldObject* object) = nullptr;
    void (*invalidateLightArea)(WorldObject* object) = nullptr;
    int32_t (*globalLightLevel)() = nullptr; // empty: 0
    void (*setGlobalLightLevel)(int32_t level) = nullptr;
    WorldObject* (*pickObjectAtScreen)(int32_t x, int32_t y, bool skipLand) = nullptr; // empty: null
    void (*removeEffectsBoundTo)(const WorldObject* object) = nullptr;
    void (*forgetViewObject)(const WorldObject* object) = nullptr;
    bool (*isEffectSequenceOpen)() = nullptr; // empty: false
    void (*appendToEffectSequence)(uint8_t typeCode, std::span<const uint8_t> record) = nullptr;
    void (*addToAnimationList)(Mobile* mobile) = nullptr;
    bool (*removeFromAnimationList)(Mobile* mobile, bool release) = nullptr; // empty: false
    void (*invalidateObjectsOnRangeChange)(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX,
                                           int32_t newY, int32_t newRange, bool forced) = nullptr;
    void (*namePlateFollowObject)(Gump* namePlate) = nullptr;

    // The cell grid: the back-most object of the cell that holds map cell (x, y), the others
    // following through their cell links; the grid window following the terrain centre; purging
    // every cell.
    WorldObject* (*firstObjectInCell)(int32_t x, int32_t y) = nullptr; // empty: null
    void (*followPlayer)() = nullptr;
    void (*purgeGrid)() = nullptr;
    void (*removeAllEffects)() = nullptr;
    void (*invalidateEquipmentLights)(Mobile* mobile) = nullptr;
    // Scrolling the view as the player walks, and what moves with it.
    void (*scrollView)(int32_t dx, int32_t dy) = nullptr;
    void (*shiftEffects)(int32_t dx, int32_t dy) = nullptr;
    void (*shiftWeather)(int32_t dx, int32_t dy) = nullptr;
    void (*updateRoofClipHeight)() = nullptr;
    bool (*isViewFrozen)() = nullptr; // empty: false
    // The path follower takes a copy of the cells from the start to the goal.
    void (*followPath)(std::span<const PathPoint> path) = nullptr;
    // The session's view caches after a facet change (its handlers' ResetViewCaches).
    void (*resetViewCaches)() = nullptr;
};
WorldViewHooks& TheWorldViewHooks();

// Adds the screen rectangle of a placed object to the view's dirty rectangles; nothing for an
// object that is not placed.
void InvalidateWorldObject(WorldObject* object);
// Invalidates the screen rectangle the object's light picture covers.
void InvalidateLightArea(WorldObject* object);

// The global light level of the world view, 0 (bright) to 31.
int32_t GetGlobalLightLevel();
void SetGlobalLightLevel(int32_t level);

// The front-most object whose picture covers a point of the world view (view-local coordinates);
// land tiles are passed over when skipLand is set.
WorldObject* PickObjectAtScreen(int32_t x, int32_t y, bool skipLand);

// Deletes every graphical-effect window bound to the object.
void RemoveEffectsBoundTo(const WorldObject* object);
// The world view window forgets a pointer it keeps to the object.
void ForgetViewObject(const WorldObject* object);

// While the server holds an effect sequence open, effects, sounds and animations are recorded into
// it instead of being played.
bool IsEffectSequenceOpen();
void AppendToEffectSequence(uint8_t typeCode, std::span<const uint8_t> record);

// The view's list of mobiles running an action.
namespace AnimationList {
// Puts the mobile into the list once.
void Add(Mobile* mobile);
// Takes a mobile out of the list (its running action cleared); true when its death action ended
// and its death record was resolved.
bool Remove(Mobile* mobile, bool release);
} // namespace AnimationList

// Repaints the objects on screen whose in-range answer differs between the old and the new centre
// and range; forced also repaints every object outside the new range.
void InvalidateObjectsOnRangeChange(int32_t oldX, int32_t oldY, int32_t oldRange, int32_t newX, int32_t newY,
                                    int32_t newRange, bool forced);
// A name plate moves above its object again, or goes when the object is gone or off screen.
void NamePlateFollowObject(Gump* namePlate);
// The cell grid of the world view.
WorldObject* FirstObjectInCell(int32_t x, int32_t y);
namespace WorldGrid {
void FollowPlayer();
void PurgeAll();
} // namespace WorldGrid
// Deletes every graphical effect.
void RemoveAllEffects();
// Invalidates the light areas of the mobile's worn lights.
void InvalidateEquipmentLights(Mobile* mobile);
void ScrollView(int32_t dx, int32_t dy);
void ShiftEffects(int32_t dx, int32_t dy);
void ShiftWeather(int32_t dx, int32_t dy);
// Recomputes the height above which objects are hidden while the player stands under a roof.
void UpdateRoofClipHeight();
bool IsViewFrozen();
// Hands a found path to the view's path follower.
void FollowPath(std::span<const PathPoint> path);
void ResetViewCaches();
