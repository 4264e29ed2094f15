// Services of the house designer whose own code is not written yet.
#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_designer_services.h"
#include "house/house_hooks_install.h"
#include "world/house_hooks.h"

#include <string>

namespace {

bool& DesignerGumpOpen() {
    static bool open = false;
    return open;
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
void ResetOpenHouseDesignerTool() {}
int32_t HouseDesigner::GetViewHeightOffset() {
    RecordStubCall("HouseDesigner::GetViewHeightOffset");
    return 0;
}
void HouseComponents::UpdateVisibility() {
    RecordStubCall("HouseComponents::UpdateVisibility");
}
void RefreshHouseDesignerGump() {
    RecordStubCall("RefreshHouseDesignerGump");
}
// As the window does: opening chooses the neutral tool, closing drops the tool and leaves design mode.
void OpenHouseDesignerGump() {
    RecordStubCall("OpenHouseDesignerGump");
    DesignerGumpOpen() = true;
    HouseDesigner::SetTool(HouseDesigner::NeutralTool);
}
void CloseHouseDesignerGump() {
    if (!DesignerGumpOpen()) {
        return;
    }
    RecordStubCall("CloseHouseDesignerGump");
    DesignerGumpOpen() = false;
    HouseDesigner::SetTool(HouseDesigner::NoTool);
    HouseDesigner::Exit();
}
void HouseDesigner::BeginPlacing() {
    RecordStubCall("HouseDesigner::BeginPlacing");
}
void HouseDesigner::BeginStairs() {
    RecordStubCall("HouseDesigner::BeginStairs");
}
void HouseDesigner::StopTargeting() {
    RecordStubCall("HouseDesigner::StopTargeting");
}
void SendHouseDesignCommand(int32_t code) {
    RecordStubCall("SendHouseDesignCommand " + std::to_string(code));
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
