#pragma once

#include "core/live_objects.h"
#include "house/house_designer_services.h"

#include <array>
#include <cstdint>
#include <memory>

class HouseDesignerGump;

// The designer's state: the house being customised, its tool and floors, counters and limits.
struct HouseDesignerState {
    std::unique_ptr<HouseDesignValidator> validator;
    int32_t tool = HouseDesigner::NoTool;
    // A tile graphic from the catalogue, or for the stairs tool a stair block's multi id.
    int32_t selectedGraphic = -1;
    int32_t baseLevel = HouseDesigner::UnknownBaseLevel;
    std::array<int32_t, 4> floorStates{};
    uint32_t houseSerial = 0;
    int32_t componentCount = 0;
    int32_t doorCount = 0;
    int32_t reportedComponentCount = -1;
    int32_t reportedDoorCount = -1;
    // Extra height of roof pieces the player places in roof mode, -3 to 12.
    int32_t roofLevelOffset = 0;
    bool roofMode = false;
    // The designed house's foundation, minX, minY, maxX, maxY; all 0 when not known yet.
    std::array<int32_t, 4> boundsCache{};
    int32_t lastTargetX = 0;
    int32_t lastTargetY = 0;
    // The designer window while it is open.
    Weak<HouseDesignerGump> window;
};
HouseDesignerState& TheHouseDesignerState();
// Back to the state of a program that never designed (tests).
void ResetHouseDesignerState();
