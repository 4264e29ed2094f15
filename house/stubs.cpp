// Services of the house designer whose own code is not written yet.
#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_designer_services.h"
#include "house/house_hooks_install.h"
#include "world/house_hooks.h"

#include <string>

void HouseDesignValidator::Validate(uint32_t houseSerial) {
    RecordStubCall("HouseDesignValidator::Validate " + std::to_string(houseSerial));
}
bool HouseDesigner::IsActive() {
    return false;
}
uint32_t HouseDesigner::DesignedHouse() {
    return 0;
}
HouseDesignValidator* HouseDesigner::Validator() {
    return nullptr;
}
void HouseDesigner::ApplyFloorStates() {
    RecordStubCall("HouseDesigner::ApplyFloorStates");
}
void HouseDesigner::RecountComponents() {
    RecordStubCall("HouseDesigner::RecountComponents");
}
void HouseDesigner::BuildFloorGrid() {
    RecordStubCall("HouseDesigner::BuildFloorGrid");
}
void ResetOpenHouseDesignerTool() {}
void HouseDesigner::BeginDesign(uint32_t houseSerial) {
    RecordStubCall("HouseDesigner::BeginDesign " + std::to_string(houseSerial));
}
void HouseDesigner::EndDesign() {
    RecordStubCall("HouseDesigner::EndDesign");
}
void HouseDesigner::AddComponent(uint32_t houseSerial, const HouseComponent& component) {
    RecordStubCall("HouseDesigner::AddComponent " + std::to_string(houseSerial) + " " +
                   std::to_string(component.graphic) + " " + std::to_string(component.x) + " " +
                   std::to_string(component.y) + " " + std::to_string(component.z));
}
void HouseDesigner::RemoveComponent(uint32_t houseSerial, const HouseComponent& component) {
    RecordStubCall("HouseDesigner::RemoveComponent " + std::to_string(houseSerial) + " " +
                   std::to_string(component.graphic) + " " + std::to_string(component.x) + " " +
                   std::to_string(component.y) + " " + std::to_string(component.z));
}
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

namespace {

// No house is being designed: no tool, and every floor at 0.
int32_t NoTool() {
    return -1;
}
void FloorAtGround(int32_t, int32_t& low, int32_t& high) {
    low = 0;
    high = 0;
}
bool CannotPlace(int32_t, int32_t) {
    return false;
}
void ClearNothing(HouseDesignValidator*) {}
void AddNothing(HouseDesignValidator*, int32_t, int32_t, int32_t, uint16_t) {}

} // namespace

void InstallHouseStubs() {
    WorldHouseHooks& world = TheWorldHouseHooks();
    world.currentTool = NoTool;
    world.floorZRange = FloorAtGround;
    world.canPlaceAt = CannotPlace;
    world.clearValidator = ClearNothing;
    world.addToValidator = AddNothing;
    world.viewHeightOffset = HouseDesigner::GetViewHeightOffset;
}
