#pragma once

#include <cstdint>
#include <memory>

class HouseDesign;

// The cached house designs, one per house serial.
class HouseDesignCache {
  public:
    // Evicts the oldest stored designs while the cache holds more than HouseCacheSize.
    static void ApplySizeLimit();
    // The cached design of the house recorded at the house object's current position, or null.
    static HouseDesign* Find(uint32_t houseSerial);
    static void Remove(uint32_t houseSerial);
    // The caller removes an older design of the same house first.
    static void Add(std::unique_ptr<HouseDesign> design, int32_t flag);
    // The cached design replaces the components of the house object with that serial.
    static void ApplyToObject(uint32_t houseSerial);
};

// The designer's grid checker.
class HouseDesignValidator {
  public:
    // Checks every floor of the designer's grid and reports the first illegal piece.
    void Validate(uint32_t houseSerial);
};

// The customisation of one house by the player.
class HouseDesigner {
  public:
    // True while the player customises a house.
    static bool IsActive();
    // The house being customised (0 when none).
    static uint32_t HouseSerial();
    // The grid checker, or null when the designer has none.
    static HouseDesignValidator* Validator();
    // After a new design arrived: the floors' visibility, the component count and the floor markers.
    static void ApplyFloorStates();
    static void RecountComponents();
    static void BuildFloorGrid();
};

// When the designer window is open: drops the selected component and returns to the neutral tool.
void ResetOpenHouseDesignerTool();
