// Services of the game windows whose own code is not written yet.
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "settings/option_hooks.h"
#include "ui/gump.h"
#include "ui/window_list_state.h"
#include "ui/windows_hooks.h"
#include "windows/drag_gump.h"
#include "windows/extended_command_windows.h"
#include "windows/game_window_services.h"
#include "windows/game_window_settings.h"
#include "windows/item_properties.h"
#include "windows/menu_bar_gump.h"
#include "windows/object_help.h"
#include "windows/opened_windows.h"
#include "windows/play_windows.h"
#include "windows/server_requested_windows.h"
#include "windows/spell_table.h"
#include "windows/window_openers.h"
#include "windows/windows_hooks_install.h"
#include "world/window_hooks.h"

#include <string>

void RegisterSpells() {}
void Help::Initialize() {}
std::u16string Help::RenderCurrentPage() {
    RecordStubCall("Help::RenderCurrentPage");
    return u" ";
}
void Help::PushPage(int32_t kind, int32_t number, std::u16string_view) {
    RecordStubCall("Help::PushPage " + std::to_string(kind) + " " + std::to_string(number));
}
void Help::GoBack() {
    RecordStubCall("Help::GoBack");
}
std::u16string Help::BuildTopicsViewedPage() {
    RecordStubCall("Help::BuildTopicsViewedPage");
    return u" ";
}

void RequestSpellbook(int) {}
void SetTooltipFont(int32_t) {}
void SetObjectHelpTextColour(int32_t) {}
void SetObjectHelpFont(int32_t) {}
void ClearPreviousSkillValues() {}
void WeaponAbility::UpdateFromEquipment() {
    RecordStubCall("WeaponAbility::UpdateFromEquipment");
}

void ClearObjectHighlightUnlessOver(Gump*) {}

void ShowSkillInWindow(int32_t) {}
bool GiveNameToNameReplyInput(std::string_view) {
    return false;
}

PacketStatus HandleHelpCommand(PacketReader&) {
    RecordStubCall("HandleHelpCommand");
    return PacketStatus::Handled;
}
PacketStatus HandleSpellbookContents(PacketReader&) {
    RecordStubCall("HandleSpellbookContents");
    return PacketStatus::Handled;
}
PacketStatus HandleSpellIconToggle(PacketReader&) {
    RecordStubCall("HandleSpellIconToggle");
    return PacketStatus::Handled;
}
void WeaponAbility::ClearSelection() {
    RecordStubCall("WeaponAbility::ClearSelection");
}
void ShowObjectInfoLabel(DynamicObject*, const ObjectInfoLabel& label) {
    std::string call = "ShowObjectInfoLabel " + std::to_string(label.textId) + " [" + label.crafterName + "]";
    for (const auto& [textId, value] : label.attributes) {
        call += " " + std::to_string(textId) + "=" + std::to_string(value);
    }
    RecordStubCall(call + (label.bracketLine ? " bracketed" : ""));
}
std::u16string GetPropertyName(uint32_t, bool, bool) {
    return {};
}

namespace {

int32_t SpellbookTypeOf(uint16_t) {
    return 0;
}
Container* CreateSpellbook(uint32_t, uint16_t, int8_t) {
    return nullptr;
}

} // namespace

int GetSpellCount() {
    return 0;
}
int GetSpellIdByIndex(int) {
    return 0;
}
const char* GetSpellName(int) {
    return nullptr;
}
void CastSpell(int, WorldObject*, int) {
    RecordStubCall("CastSpell");
}
int GetSpellCircle(int) {
    return 0;
}
const char* GetSpellWords(int) {
    return "";
}
const char* GetSpellReagents(int) {
    return "";
}
int GetSpellManaCost(int) {
    return 0;
}
int GetSpellMinSkill(int) {
    return 0;
}
int GetSpellTithingCost(int) {
    return 0;
}
int GetSpellPageIconGumpId(int) {
    return -1;
}
bool GetSpellIconFlag(int) {
    return false;
}
int GetSpellTooltipCliloc(int) {
    return 0;
}
int LastSpellId() {
    return -1;
}
int SpellbookIndexPages(int bookType) {
    return bookType == 1 ? 8 : 2;
}
int SpellbookSpellCount(const DynamicObject*) {
    return 0;
}
int SpellbookSpellId(const DynamicObject*, int) {
    return 0;
}
const char* WeaponAbility::Name(int) {
    return "";
}
int WeaponAbility::IconGumpId(int) {
    return -1;
}
int WeaponAbility::NameCliloc(int) {
    return 0;
}
int WeaponAbility::TooltipCliloc(int) {
    return 0;
}
int WeaponAbility::PrimaryIconGumpId() {
    return -1;
}
int WeaponAbility::SecondaryIconGumpId() {
    return -1;
}
int WeaponAbility::WeaponsWith(int, int*) {
    return 0;
}

void OpenMessengerInbox() {}
int32_t WeaponAbility::CurrentPrimary() {
    return 0;
}
int32_t WeaponAbility::CurrentSecondary() {
    return 0;
}
void WeaponAbility::Select(int32_t) {}

void OpenSignWindow(int32_t, int32_t, uint16_t artId, const std::string& first, const std::string& second,
                    WorldObject*) {
    RecordStubCall("OpenSignWindow " + std::to_string(artId) + " " + first + " " + second);
}
void OpenTipsWindow(int32_t x, int32_t y, std::span<const std::string> lines, bool tip, bool outside) {
    RecordStubCall("OpenTipsWindow " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(lines.size()) + " " + std::to_string(tip) + " " + std::to_string(outside));
}
bool TakePaperdollOutsideRequest() {
    return false;
}
void ClearNameReplyInput() {
    RecordStubCall("ClearNameReplyInput");
}
Gump* FindOpenPaperdollOrContainer(const DynamicObject*) {
    return nullptr;
}

void InstallWindowsStubs() {
    WorldWindowHooks& world = TheWorldWindowHooks();
    OptionHooks& options = TheOptionHooks();
    options.setTooltipFont = SetTooltipFont;
    options.setObjectHelpTextColour = SetObjectHelpTextColour;
    options.setObjectHelpFont = SetObjectHelpFont;
    world.spellbookType = SpellbookTypeOf;
    world.createSpellbook = CreateSpellbook;
}
