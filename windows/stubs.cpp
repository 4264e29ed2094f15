// Services of the game windows whose own code is not written yet.
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "settings/option_hooks.h"
#include "ui/gump.h"
#include "ui/window_list_state.h"
#include "ui/windows_hooks.h"
#include "windows/context_menu.h"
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

void SetTooltipFont(int32_t) {}
void SetObjectHelpTextColour(int32_t) {}
void SetObjectHelpFont(int32_t) {}
void ClearPreviousSkillValues() {}

bool IsContextMenuOpen() {
    return false;
}
bool ContextMenuHitTest(int32_t, int32_t) {
    return false;
}
void CloseContextMenu() {}
void ClearObjectHighlightUnlessOver(Gump*) {}

uint32_t LastTargetSerial() {
    return 0;
}
void CloseTargetMarkers() {
    RecordStubCall("CloseTargetMarkers");
}
void DeleteAllTargetMarkers() {
    RecordStubCall("DeleteAllTargetMarkers");
}
void SetTargetMarkerHits(const Mobile*, int32_t maxHits, int32_t hits) {
    RecordStubCall("SetTargetMarkerHits " + std::to_string(maxHits) + " " + std::to_string(hits));
}
void ShowAttackTarget(WorldObject*) {
    RecordStubCall("ShowAttackTarget");
}
void ReportSkillChange(int32_t skill, int32_t value) {
    RecordStubCall("ReportSkillChange " + std::to_string(skill) + " " + std::to_string(value));
}
void ShowSkillInWindow(int32_t) {}
bool GiveNameToNameReplyInput(std::string_view) {
    return false;
}

PacketStatus HandleContextMenuPacket(PacketReader&) {
    RecordStubCall("HandleContextMenuPacket");
    return PacketStatus::Handled;
}
namespace {
int32_t itemPropsModeStandIn = 2;
} // namespace
void SetItemPropsMode(int mode, bool) {
    itemPropsModeStandIn = mode;
}
int32_t ItemPropsDisplayMode() {
    return itemPropsModeStandIn;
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
void ItemProps::OnHover(uint32_t serial, int32_t mode, int32_t) {
    RecordStubCall("ItemProps::OnHover " + std::to_string(serial) + " " + std::to_string(mode));
}

namespace {

uint32_t TradeContainerSerial(const Gump*) {
    return 0;
}

} // namespace

void OpenMessengerInbox() {}
void ShowLastTarget(Mobile*) {
    RecordStubCall("ShowLastTarget");
}
ItemPropsGump::ItemPropsGump() {
    AddKind(GumpKind::ItemPropsGump);
    RecordStubCall("ItemPropsGump");
}

namespace {

void HideItemPropsStub() {}
void TickItemPropsStub() {}

} // namespace

void OpenSignWindow(int32_t, int32_t, uint16_t artId, const std::string& first, const std::string& second,
                    WorldObject*) {
    RecordStubCall("OpenSignWindow " + std::to_string(artId) + " " + first + " " + second);
}
bool TakePaperdollOutsideRequest() {
    return false;
}
void OpenTradeWindow(Mobile*, uint32_t firstContainer, uint32_t secondContainer, const std::string& name) {
    RecordStubCall("OpenTradeWindow " + std::to_string(firstContainer) + " " +
                   std::to_string(secondContainer) + " " + name);
}
void SetTradeChecks(Gump*, bool first, bool second) {
    RecordStubCall("SetTradeChecks " + std::to_string(first) + " " + std::to_string(second));
}
void ClearNameReplyInput() {
    RecordStubCall("ClearNameReplyInput");
}
Gump* FindOpenPaperdollOrContainer(const DynamicObject*) {
    return nullptr;
}

void InstallWindowsStubs() {
    WorldWindowHooks& world = TheWorldWindowHooks();
    world.tradeWindowContainerSerial = TradeContainerSerial;
    OptionHooks& options = TheOptionHooks();
    options.setTooltipFont = SetTooltipFont;
    options.setObjectHelpTextColour = SetObjectHelpTextColour;
    options.setObjectHelpFont = SetObjectHelpFont;
    options.setItemPropsMode = SetItemPropsMode;
    UiWindowsHooks& hooks = TheUiWindowsHooks();
    hooks.hideItemProps = HideItemPropsStub;
    hooks.tickItemProps = TickItemPropsStub;
}
