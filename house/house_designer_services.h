#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class HouseDesign;

// The cached house designs, one per house serial.
class HouseDesignCache {
  public:
    // Evicts the oldest stored designs while the cache holds more than HouseCacheSize.
    static void ApplySizeLimit();

    // What the cache holds for a house that still stands where its design was recorded.
    struct Entry {
        uint32_t key = 0;
        uint32_t revision = 0;
    };
    static std::optional<Entry> Find(uint32_t houseSerial);
    static void Remove(uint32_t key);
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

// One component of a designed house.
struct HouseComponent {
    uint16_t graphic = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

// The customisation of one house by the player.
class HouseDesigner {
  public:
    // True while the player customises a house; DesignedHouse names it.
    static bool IsActive();
    static uint32_t DesignedHouse();
    // The grid checker, or null when the designer has none.
    static HouseDesignValidator* Validator();
    // After a new design arrived: the floors' visibility, the component count and the floor markers.
    static void ApplyFloorStates();
    static void RecountComponents();
    static void BuildFloorGrid();
    static void BeginDesign(uint32_t houseSerial);
    static void EndDesign();
    static void AddComponent(uint32_t houseSerial, const HouseComponent& component);
    static void RemoveComponent(uint32_t houseSerial, const HouseComponent& component);
    // Four pixels per unit of height between the player and the house's base level.
    static int32_t GetViewHeightOffset();
};

namespace HouseComponents {
// Hides again the components above the player's floor.
void UpdateVisibility();
} // namespace HouseComponents

// The open designer window is laid out anew.
void RefreshHouseDesignerGump();

// When the designer window is open: drops the selected component and returns to the neutral tool.
void ResetOpenHouseDesignerTool();
