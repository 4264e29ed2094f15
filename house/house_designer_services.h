#pragma once

#include <cstdint>
#include <optional>

// House-designer services the shell and the packet handlers call.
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
    // The cached design goes onto the multi object of the serial.
    static void ApplyToObject(uint32_t houseSerial);
    static void Remove(uint32_t key);
};

// One component of a designed house.
struct HouseComponent {
    uint16_t graphic = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

class HouseDesigner {
  public:
    // True while the player customises a house; DesignedHouse names it.
    static bool IsActive();
    static uint32_t DesignedHouse();
    static void ApplyFloorStates();
    static void BeginDesign(uint32_t houseSerial);
    static void EndDesign();
    static void AddComponent(uint32_t houseSerial, const HouseComponent& component);
    static void RemoveComponent(uint32_t houseSerial, const HouseComponent& component);
};

namespace HouseComponents {
// Hides again the components above the player's floor.
void UpdateVisibility();
} // namespace HouseComponents

// The open designer window is laid out anew.
void RefreshHouseDesignerGump();

// When the designer window is open: drops the selected component and returns to the neutral tool.
void ResetOpenHouseDesignerTool();
