#pragma once

#include "house/design_validator.h"
#include "house/house_design_cache.h"
#include "world/multi_component_list.h"
#include "world/multi_records.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

class DynamicObject;
class StaticObject;
class WorldObject;

// The customisation of one house by the player. The house's pieces are given as offsets from the
// house object; levels count from the house's own height.
class HouseDesigner {
  public:
    // A floor piece put on level 1 where a floor or a stair run was erased; erasing leaves it.
    static constexpr uint16_t FloorPlaceholderGraphic = 12788;
    static constexpr int32_t UnknownBaseLevel = -999;
    static constexpr int32_t NoTool = -1;
    static constexpr int32_t StairsTool = 3;
    static constexpr int32_t NeutralTool = 6;

    // True while a tool is chosen for a house that stands and the player stands inside its
    // foundation; false with no player.
    static bool IsActive();
    static uint32_t DesignedHouse();
    // The grid checker, or null when the designer has none.
    static HouseDesignValidator* Validator();
    // After a new design arrived: the component count.
    static void RecountComponents();
    static void BeginDesign(uint32_t houseSerial);
    static void EndDesign();
    // The designer window is going: the house is forgotten and the server is told.
    static void Exit();
    static void SetTool(int32_t tool);
    static int32_t Tool();
    // A piece added or removed by the server or by the player: the house's components, the cached
    // design, the floor markers, the counters and the grid checker follow. Adding what is there, or
    // removing what is not, changes nothing; RemoveComponent tells whether a piece went.
    static void AddComponent(uint32_t houseSerial, const HouseDesignComponent& component);
    static bool RemoveComponent(uint32_t houseSerial, const HouseDesignComponent& component);
    // Every piece at the offsets goes, each as RemoveComponent takes it.
    static void RemoveComponentsAtOffset(uint32_t houseSerial, int32_t x, int32_t y, int32_t z);
    // Four pixels per unit of height between the player and the house's base level.
    static int32_t GetViewHeightOffset();

    // Levels 0 to 4 of the designed house, by the player's height; 0 when not active.
    static int32_t GetCurrentFloor();
    // The z range of a level (-1: the current one); 0 to 0 while the base is unknown.
    static void GetFloorZRange(int32_t level, int32_t& low, int32_t& high);
    // The roof pieces lowered by 3 more than others when placed, and counted 3 lower per level.
    static bool IsRaisedGraphic(int32_t graphic);
    // The smallest and largest offsets of a multi's components; without exact, one more row to the
    // south for the front steps. False for no multi or one without components.
    static bool GetMultiBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int32_t multiId,
                               bool exact);
    // The foundation in world coordinates of a house (0: the designed one, remembered until the
    // design ends).
    static bool GetFoundationBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY,
                                    uint32_t houseSerial);
    // 4 for a foundation wider or deeper than 13, else 3; -1, -1 asks about the designed house.
    static int32_t GetFloorCount(int32_t width, int32_t depth);
    static int32_t GetMaxComponents();
    static int32_t GetMaxDoors(int32_t limit);
    static int32_t GetCost();
    // True once after the counters moved away from what was last reported.
    static bool HaveCountsChanged();
    static int32_t ComponentCount();
    static int32_t DoorCount();
    // The house whose foundation holds the cell, or null.
    static DynamicObject* FindHouseAt(int32_t x, int32_t y);

    // The player's own placement: what the piece would cover in its band of height (of the same
    // layer kind) goes, then the piece is added, raised by the roof level in roof mode.
    static void ReplaceComponentsAt(DynamicObject* house, int32_t x, int32_t y, int32_t z, uint16_t graphic,
                                    uint16_t hue, int32_t band);
    static bool OverlapsInZ(int32_t x, int32_t y, int32_t z, const MultiComponentList::Node& node,
                            int32_t band);
    static bool IsSameLayerKind(int32_t graphic, const MultiComponentList::Node& node);
    // The pieces at the offsets on the current floor; without all only the tall ones.
    static void RemoveComponentsAt(int32_t x, int32_t y, bool all);
    // A stair block's pieces, each replacing what it covers.
    static void PlaceStairs(int32_t multiId, int32_t x, int32_t y, int32_t z);
    // After a stair piece was erased: the rest of its run goes, and on level 1 floor comes back.
    static void ClearStairRun(const HouseDesignComponent& erased);
    // The first piece standing where the record puts it, optionally of its graphic or tall only.
    static const MultiComponentList::Node* FindComponentNode(const HouseDesignComponent& record,
                                                             bool sameGraphic, bool tallOnly);
    // Whether a piece of the kinds asked for stands inside the box (world coordinates, inclusive).
    static bool HasComponentInBox(bool tall, bool low, bool stairPieces, int32_t x0, int32_t y0, int32_t z0,
                                  int32_t x1, int32_t y1, int32_t z1);

    // The floor markers of the low pieces (drawn where no floor lies), the tints and the floors'
    // display states.
    static void AddFloorMarker(int32_t x, int32_t y, int32_t z);
    static void RemoveFloorMarkersAt(int32_t x, int32_t y, int32_t z);
    static void DeleteFloorMarkers();
    static void ResetFloorStates();
    static void ClearMarks();
    // The floor markers of levels 2 and up inside the foundation, where no floor piece lies.
    static void BuildFloorGrid();
    // The marker under the pointer on the current level is tinted; the one tinted before gets its hue
    // back.
    static void HighlightFloorMarkerAt(int32_t x, int32_t y);
    // Markers above the player leave the world; those at or below come back.
    static void UpdateMarkerVisibility();
    // How each floor level's pieces are shown: 0 normal, 1 to 6 tall or low pieces translucent or
    // hidden. Applying a state sets its level's pieces' draw modes (forced: every piece's).
    static void ApplyFloorState(int32_t level, int32_t state, bool forced);
    static void ApplyFloorStates();
    static int32_t GetFloorState(int32_t level);
    static void CycleFloorState(int32_t level);
    // The tint a static is drawn with while designing (a mark's, or the illegal piece's), or -1.
    static int32_t ClassifyObject(const StaticObject& object);
    // True for an object that is not the designed house's and stands more than 5 above the player.
    static bool ShouldHideComponent(const StaticObject& object);

    // The tools. Arming one starts targeting for the designer; placing and erasing re-arm their tool
    // after every action.
    static bool BeginPlacing();
    static void BeginErasing();
    static void BeginPicking();
    static void BeginStairs();
    static void StopTargeting();
    // The pointer moved over the world (force false) or a placement was refused (force true): the
    // marks and the preview's tint follow the tile or object under it.
    static void UpdatePreviewAtCursor(bool force);
    // The map cell under the pointer, the pointer lowered by the designed floor's height.
    static bool TargetTileUnderPointer(int32_t& x, int32_t& y);
    static void MarkPlacementAt(DynamicObject* house, int32_t tileX, int32_t tileY, bool force);
    static void MarkEraseAt(DynamicObject* house, WorldObject* picked);
    // A press, drag or click for the current tool (object: what was clicked, or null).
    static void OnTarget(WorldObject* object);
    // The player's placements at a cell, told to the server and made locally at once.
    static void PlaceAtCursor(DynamicObject* house);
    static void PlaceAt(DynamicObject* house, int32_t tileX, int32_t tileY);
    static void PlaceStairsAtCursor(DynamicObject* house);
    static void PlaceStairsAt(DynamicObject* house, int32_t tileX, int32_t tileY);
    static void EraseObject(DynamicObject* house, WorldObject* object);
    // Whether the current tool may place at the cell: the foundation's edges, the limits, and what
    // the piece would replace there.
    static bool CanPlaceAt(int32_t x, int32_t y);

    // The window's commands to the server.
    static void SendBackup();
    static void SendRestore();
    static void SendRevert();
    static void SendClear();
    static void SendSynch();
    // Only a legal design is committed.
    static void Commit();
    static void SwitchFloor(int32_t level);
    // The roof pieces' extra height, -3 to 12 in steps of 3, shown as levels 1 to 6.
    static void ChangeRoofLevel(int32_t delta);
    static int32_t GetRoofLevel();
    static void SetRoofMode(bool on);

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
// The designer window opens (choosing the neutral tool) or, when open, closes (which runs
// HouseDesigner::Exit).
void OpenHouseDesignerGump();
void CloseHouseDesignerGump();
// A design command to the server (packet 0xD7), each argument a number.
void SendHouseDesignCommand(int32_t code, std::initializer_list<int32_t> arguments = {});
// The designer window shows the catalogue entry of a picked piece; nothing when it is not open.
void ShowHouseCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t id, bool alternate);

// When the designer window is open: drops the selected component and returns to the neutral tool.
void ResetOpenHouseDesignerTool();
