#pragma once

#include <cstdint>
#include <string_view>

class Container;
class DynamicObject;
class Gump;
class Mobile;
class WorldObject;
struct StatusRecord;

// What the world, mobile and status packets ask of the game windows.

// The serial of the last object the player targeted, 0 when none.
uint32_t LastTargetSerial();
// The target markers of kinds 1, 2 and 3 close.
void CloseTargetMarkers();
// Every target marker is deleted.
void DeleteAllTargetMarkers();
// Markers on the mobile show its hits.
void SetTargetMarkerHits(const Mobile* mobile, int32_t maxHits, int32_t hits);
// The attack marker moves onto the object.
void ShowAttackTarget(WorldObject* object);

// A spellbook window for the object at its default place, linked at the top level.
void OpenSpellbookGump(DynamicObject* book);
// The open radar window is deleted.
void DeleteRadarGump();
// A container window redraws its items over its whole area.
void RedrawContainerItems(Gump* window);
// The shop window attached to the holder of a container that is emptied is deleted.
void DeleteShopWindowOf(DynamicObject* holder);

// The status windows of a mobile. Each window keeps its own record of what it shows: a status packet
// fills the whole record and may let the player rename the mobile, a vital packet one of its values.
bool HasStatusWindow(const DynamicObject* mobile);
void RedrawStatusWindows(const DynamicObject* mobile, bool name, bool hits, bool mana, bool stamina);
void ShowStatusRecord(const DynamicObject* mobile, const StatusRecord& record, bool renamable);
enum class StatusVital { Hits, Mana, Stamina };
void SetStatusWindowsVital(const DynamicObject* mobile, StatusVital vital, int32_t current, int32_t maximum);
// Open shop windows show the player's gold.
void ShowGoldInShopWindows(uint32_t gold);
// Spellbook windows of the book type are redrawn.
void RedrawSpellbookWindowsOfType(int32_t bookType);

// The skills window: the player's values, the pending open and snapshots.
bool IsSkillsWindowPendingOpen();
void OpenSkillsWindow();
void ReportSkillChange(int32_t skill, int32_t value);
void ShowSkillInWindow(int32_t skill);
void RebuildSkillsWindow();
// A snapshot window of a server skill list; rows are set one at a time.
void OpenSkillSnapshot();
void SetSnapshotSkill(int32_t skill, int32_t value, int32_t base, int32_t lock, int32_t cap);
void RebuildSkillSnapshot();

// A text entry waiting for the name of a targeted mobile takes it; false when none waits.
bool GiveNameToNameReplyInput(std::string_view name);
