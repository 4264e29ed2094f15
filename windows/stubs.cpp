// Services of the game windows whose own code is not written yet.
#include "windows/game_window_services.h"
#include "shell/stub_trace.h"

void RegisterSpells() {}
void Help::Initialize() {}
void Help::RenderCurrentPage() {}
void CreateContextHelpGump() { RecordStubCall("CreateContextHelpGump"); }

#include "windows/game_window_settings.h"

void RequestSpellbook(int) {}
void UpdatePropertyRequests() { RecordStubCall("UpdatePropertyRequests"); }
void SetTooltipFont(int32_t) {}
void SetObjectHelpTextColour(int32_t) {}
void SetObjectHelpFont(int32_t) {}
void ClearPreviousSkillValues() {}
void RefreshPlayerWarDisplays(bool) {}
void ItemProps::SetMode(int, bool) {}
void WeaponAbility::UpdateFromEquipment() { RecordStubCall("WeaponAbility::UpdateFromEquipment"); }

#include "windows/drag_gump.h"
#include "windows/profile_gump.h"

void OpenProfileGump(const uint8_t*) { RecordStubCall("OpenProfileGump"); }
void DeleteDragGump() { RecordStubCall("DeleteDragGump"); }

#include "windows/context_menu.h"
#include "windows/object_help.h"

bool IsContextMenuOpen() { return false; }
bool ContextMenuHitTest(int32_t, int32_t) { return false; }
void CloseContextMenu() {}
Gump* ObjectHelpGump() { return nullptr; }
void DeleteObjectHelpGump() {}
uint32_t ContainerItemSerialAt(Gump*, int32_t, int32_t) { return 0; }
void ClearObjectHighlightUnlessOver(Gump*) {}
