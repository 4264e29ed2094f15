#pragma once

#include <cstdint>
#include <span>

class Mobile;
class RleImage;
class WorldObject;
struct PathPoint;

// What the world model asks of the world view. The view fills these at start-up; an empty hook does
// nothing (or answers the value named beside it), which is what the world model's own tests see.
struct WorldViewHooks {
    void (*invalidateWorldObject)(WorldObject* object) = nullptr;
    void (*invalidateLightArea)(WorldObject* object) = nullptr;
    void (*requestFullRedraw)() = nullptr;
    int32_t (*globalLightLevel)() = nullptr; // empty: 0
    void (*setGlobalLightLevel)(int32_t level) = nullptr;
    WorldObject* (*pickObjectAtScreen)(int32_t x, int32_t y, bool skipLand) = nullptr; // empty: null
    void (*removeEffectsBoundTo)(const WorldObject* object) = nullptr;
    void (*forgetViewObject)(const WorldObject* object) = nullptr;
    bool (*isEffectSequenceOpen)() = nullptr; // empty: false
    void (*appendToEffectSequence)(uint8_t typeCode, std::span<const uint8_t> record) = nullptr;
    void (*addToAnimationList)(Mobile* mobile) = nullptr;
    bool (*removeFromAnimationList)(Mobile* mobile, bool release) = nullptr; // empty: false
    const RleImage* (*artEntry)(int32_t artId) = nullptr;                    // empty: null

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
    bool (*isViewFrozen)() = nullptr;  // empty: false
    int32_t (*viewWidth)() = nullptr;  // empty: 640
    int32_t (*viewHeight)() = nullptr; // empty: 480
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
// The view's RequestFullRedraw, which lower floors call too: clears the screen buffer and redraws
// the view whole at the next frame.
void RequestFullViewRedraw();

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

// The view's art picture of an art id (GetArtEntry: land art below 0x4000, static art at graphic +
// 0x4000); null when there is no such picture.
const RleImage* GetObjectArt(int32_t artId);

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
// The world view's size in pixels.
int32_t ViewWidth();
int32_t ViewHeight();
// Hands a found path to the view's path follower.
void FollowPath(std::span<const PathPoint> path);
void ResetViewCaches();
