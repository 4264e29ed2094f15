#pragma once

#include <array>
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

    // The catalogue of pieces from the rule files. Category -1 asks for the overview of the
    // categories, whose pages hold an entry for each category; a category asks for one entry's
    // cells by its id. The cells' counts: 16 in an overview, else what the kind holds.
    using Cells = std::array<int32_t, 16>;
    static int32_t CountWallPages(int32_t category);
    static int32_t GetWallCells(int32_t category, int32_t pageOrId, bool alternates, Cells& graphics,
                                int32_t& featureMask, Cells* tooltips);
    static int32_t CountMiscPages(int32_t category);
    static int32_t GetMiscCells(int32_t category, int32_t pageOrId, Cells& graphics, int32_t& featureMask,
                                Cells* tooltips);
    static int32_t CountRoofPages(int32_t category);
    static int32_t GetRoofCells(int32_t category, int32_t pageOrId, Cells& graphics, int32_t& featureMask,
                                Cells& tooltips);
    // The fixed tooltips of a roof entry's cells; cells without one keep what they hold.
    static void GetRoofTooltips(int32_t category, int32_t id, Cells& tooltips);
    static int32_t CountStairEntries();
    // Mode 0: the pieces the window shows; mode 1: the whole stair blocks' multi ids.
    static int32_t GetStairCells(int32_t id, Cells& values, int32_t mode, int32_t& featureMask);
    static int32_t GetStairMulti(int32_t cell, int32_t id);
    // Floors, doors, stairs and teleporters by entry id.
    static int32_t GetEntryCells(int32_t id, int32_t kind, Cells& graphics, int32_t& featureMask);
    static int32_t CountEntries(int32_t kind);
    static bool IsDoorPage16To18(int32_t page);
    static bool IsDoorPage15Or16(int32_t page);
    // The entry whose cells hold the graphic, the kinds searched in number order.
    static bool FindRuleEntryOfGraphic(int32_t graphic, int32_t& kind, int32_t& category, int32_t& id,
                                       bool& alternate);
    static bool IsDoorOrTeleporter(int32_t graphic);
    // 0 for a stair entry's block piece, 1 to 4 for its direction pieces, -1 for no stair piece.
    static int32_t GetStairDirection(int32_t graphic);
};

namespace HouseComponents {
// Hides again the components above the player's floor.
void UpdateVisibility();
} // namespace HouseComponents

// The open designer window is laid out anew.
void RefreshHouseDesignerGump();

// When the designer window is open: drops the selected component and returns to the neutral tool.
void ResetOpenHouseDesignerTool();
