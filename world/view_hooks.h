#pragma once

#include <cstdint>
#include <span>

class Gump;
class Mobile;
class WorldObject;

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
