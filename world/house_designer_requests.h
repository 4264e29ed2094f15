#pragma once

#include <cstdint>

class HouseDesignValidator;

// What the world model asks of the house designer: its current tool and floors for the placement
// preview, its grid checker for a multi's components, and whether designing is on for walking. The designer
// fills these at start-up; an empty hook answers as if no house were being designed, which is what the world
// model's own tests see.
struct HouseDesignerRequests {
    // The designer's current tool, -1 when none.
    int32_t (*currentTool)() = nullptr;                                        // empty: -1, no tool
    void (*floorZRange)(int32_t level, int32_t& low, int32_t& high) = nullptr; // empty: 0 and 0
    // Whether the designer's current tool may place at the cell.
    bool (*canPlaceAt)(int32_t x, int32_t y) = nullptr; // empty: false
    void (*clearValidator)(HouseDesignValidator* validator) = nullptr;
    // Marks the cells of one component in the designer's grid checker.
    void (*addToValidator)(HouseDesignValidator* validator, int32_t x, int32_t y, int32_t z,
                           uint16_t graphic) = nullptr;
    // True while the player customises a house standing inside its foundation.
    bool (*isDesignerActive)() = nullptr; // empty: false
    // After a step while designing: the components above the player are hidden again and the
    // designer window is laid out anew.
    void (*refreshAfterStep)() = nullptr;
    // How far the view is drawn raised while designing: four pixels per unit of height between the player
    // and the house's base level; 0 with no designer.
    int32_t (*viewHeightOffset)() = nullptr; // empty: 0
};
HouseDesignerRequests& TheHouseDesignerRequests();

// The z range of a floor level of the designed house; level -1 is the current floor.
void GetHouseFloorZRange(int32_t level, int32_t& low, int32_t& high);
