// Services of the house designer whose own code is not written yet.
#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_designer_gump.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "house/house_hooks_install.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "settings/session_state.h"
#include "world/house_hooks.h"

#include <algorithm>
#include <span>
#include <string>

namespace {

// A design command to the server with the player's serial.
void SendDesignCommand(int32_t code, std::span<const EncodedArgument> arguments) {
    PacketWriter packet;
    BuildEncodedCommandPacket(packet, TheSession().PlayerSerial, static_cast<uint16_t>(code), arguments);
    SendPacket(packet);
}

std::string Position(int32_t x, int32_t y, int32_t z) {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
}

} // namespace

void HouseDesigner::ApplyFloorStates() {
    RecordStubCall("HouseDesigner::ApplyFloorStates");
}
void HouseDesigner::BuildFloorGrid() {
    RecordStubCall("HouseDesigner::BuildFloorGrid");
}
void HouseDesigner::AddFloorMarker(int32_t x, int32_t y, int32_t z) {
    RecordStubCall("HouseDesigner::AddFloorMarker " + Position(x, y, z));
}
void HouseDesigner::RemoveFloorMarkersAt(int32_t x, int32_t y, int32_t z) {
    RecordStubCall("HouseDesigner::RemoveFloorMarkersAt " + Position(x, y, z));
}
void HouseDesigner::DeleteFloorMarkers() {
    RecordStubCall("HouseDesigner::DeleteFloorMarkers");
}
void HouseDesigner::ResetFloorStates() {
    RecordStubCall("HouseDesigner::ResetFloorStates");
}
void HouseDesigner::ClearMarks() {
    RecordStubCall("HouseDesigner::ClearMarks");
}
int32_t HouseDesigner::GetViewHeightOffset() {
    RecordStubCall("HouseDesigner::GetViewHeightOffset");
    return 0;
}
void HouseComponents::UpdateVisibility() {
    RecordStubCall("HouseComponents::UpdateVisibility");
}
void SendHouseDesignCommand(int32_t code) {
    RecordStubCall("SendHouseDesignCommand " + std::to_string(code));
    SendDesignCommand(code, {});
}

// Stand-ins for the tools: the commands go to the server as they will, the targeting is recorded.
void HouseDesigner::BeginPlacing() {
    RecordStubCall("HouseDesigner::BeginPlacing");
}
void HouseDesigner::BeginErasing() {
    RecordStubCall("HouseDesigner::BeginErasing");
}
void HouseDesigner::BeginPicking() {
    RecordStubCall("HouseDesigner::BeginPicking");
}
void HouseDesigner::BeginStairs() {
    RecordStubCall("HouseDesigner::BeginStairs");
}
void HouseDesigner::StopTargeting() {
    RecordStubCall("HouseDesigner::StopTargeting");
}
void HouseDesigner::SendBackup() {
    SendHouseDesignCommand(2);
}
void HouseDesigner::SendRestore() {
    SendHouseDesignCommand(3);
}
void HouseDesigner::SendRevert() {
    SendHouseDesignCommand(26);
}
void HouseDesigner::SendClear() {
    SendHouseDesignCommand(16);
}
void HouseDesigner::SendSynch() {
    SendHouseDesignCommand(14);
}
void HouseDesigner::Commit() {
    SendHouseDesignCommand(4);
}
void HouseDesigner::SwitchFloor(int32_t level) {
    if (level < 1 || level > 4) {
        return;
    }
    RecordStubCall("HouseDesigner::SwitchFloor " + std::to_string(level));
    EncodedArgument argument;
    argument.value = static_cast<uint32_t>(level);
    SendDesignCommand(18, {&argument, 1});
    TheHouseDesignerState().floorStates = {};
}
void HouseDesigner::ChangeRoofLevel(int32_t delta) {
    HouseDesignerState& state = TheHouseDesignerState();
    state.roofLevelOffset = std::clamp(state.roofLevelOffset + delta, -3, 12);
    RefreshHouseDesignerGump();
}
int32_t HouseDesigner::GetRoofLevel() {
    return (TheHouseDesignerState().roofLevelOffset + 3) / 3 + 1;
}
void HouseDesigner::SetRoofMode(bool on) {
    TheHouseDesignerState().roofMode = on;
}
int32_t HouseDesigner::GetFloorState(int32_t level) {
    return level >= 1 && level <= 4 ? TheHouseDesignerState().floorStates[static_cast<size_t>(level - 1)] : 0;
}
void HouseDesigner::CycleFloorState(int32_t level) {
    if (level < 1 || level > 4) {
        return;
    }
    RecordStubCall("HouseDesigner::CycleFloorState " + std::to_string(level));
    int32_t& state = TheHouseDesignerState().floorStates[static_cast<size_t>(level - 1)];
    state = (state + 1) % 7;
}

// Stand-ins for the palette in the middle of the designer window: it shows nothing yet.
void HouseDesignerGump::RebuildPage() {}
void HouseDesignerGump::DrawPalette(Image16&) {}
void HouseDesignerGump::DrawViewDecorations(Image16&) {}
void HouseDesignerGump::ClickPalette(int32_t x, int32_t y) {
    RecordStubCall("HouseDesignerGump::ClickPalette " + std::to_string(x) + " " + std::to_string(y));
}
int32_t HouseDesignerGump::PaletteTooltip(int32_t, int32_t) {
    return 0;
}
void HouseDesignerGump::DesignNextPage() {
    RecordStubCall("HouseDesignerGump::DesignNextPage");
    Refresh();
}
void HouseDesignerGump::DesignPreviousPage() {
    RecordStubCall("HouseDesignerGump::DesignPreviousPage");
    Refresh();
}
void HouseDesignerGump::ShowCatalogueEntry(int32_t graphic, int32_t kind, int32_t, int32_t, bool) {
    RecordStubCall("HouseDesignerGump::ShowCatalogueEntry " + std::to_string(graphic) + " " +
                   std::to_string(kind));
}

namespace {

bool CannotPlace(int32_t, int32_t) {
    return false;
}

} // namespace

void InstallHouseStubs() {
    WorldHouseHooks& world = TheWorldHouseHooks();
    world.canPlaceAt = CannotPlace;
    world.viewHeightOffset = HouseDesigner::GetViewHeightOffset;
}
