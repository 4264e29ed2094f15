#pragma once

#include "house/house_design.h"
#include "world/static_object.h"

#include <cstdint>
#include <vector>

// A floor marker: a translucent tile where an upper floor of the designed house has no floor yet.
// Owned by the designer, never by the world's cells.
class HousePreviewTile : public StaticObject {
  public:
    static constexpr uint16_t MarkerGraphic = 1174;

    HousePreviewTile(int32_t atX, int32_t atY, int32_t atZ, uint16_t markerHue);

    bool ReleasedWithCell() const override { return false; }
};

// What the designer shows over the house: the tinted pieces (marks, at world positions, the tint in
// the hue field), the floor markers and the one tinted under the pointer, and what the pointer was
// over when the marks were last made.
struct HouseDesignDisplayState {
    std::vector<HouseDesignComponent> marks;
    std::vector<Weak<HousePreviewTile>> floorMarkers;
    Weak<HousePreviewTile> highlightedMarker;
    uint16_t savedMarkerHue = 81;
    Weak<WorldObject> lastPickedObject;
    // The designer's tool holds the targeting: the view's presses and clicks come to it.
    bool targetArmed = false;
};
HouseDesignDisplayState& TheHouseDesignDisplay();
// The markers are destroyed and the rest forgotten (tests, and a program leaving the world).
void ResetHouseDesignDisplay();

namespace HouseDesignTints {
// A piece a placement under the pointer would replace or cover.
inline constexpr uint16_t Covered = 52;
// The piece the eraser points at, or a tall piece under a stair block.
inline constexpr uint16_t Pointed = 38;
inline constexpr uint16_t Illegal = 43;
} // namespace HouseDesignTints

// The world view's press or drag, and its click while targeting, for the designer's tools; false
// when the designer does not hold the targeting.
bool TakeHouseDesignPress();
bool TakeHouseDesignTarget(WorldObject* object);

// The marker tinted under the pointer gets its own hue back.
void RestoreHighlightedFloorMarker();
// The marker hue of the level whose range holds z (level 1 and anything outside: 0).
uint16_t FloorMarkerHueAt(int32_t z);
// The level's z range with roof pieces counted lower (3, the raised graphics 6).
bool IsInFloorRange(int32_t graphic, int32_t z, int32_t low, int32_t high);
