// Services of the house designer whose own code is not written yet.
#include "core/stub_trace.h"
#include "house/house_designer_services.h"
#include "house/house_hooks_install.h"

#include <string>

namespace {

bool& DesignerGumpOpen() {
    static bool open = false;
    return open;
}

} // namespace

void ShowHouseCatalogueEntry(int32_t graphic, int32_t kind, int32_t category, int32_t id, bool alternate) {
    if (DesignerGumpOpen()) {
        RecordStubCall("ShowHouseCatalogueEntry " + std::to_string(graphic) + " " + std::to_string(kind) +
                       " " + std::to_string(category) + " " + std::to_string(id) + " " +
                       std::to_string(alternate));
    }
}
void ResetOpenHouseDesignerTool() {}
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

void InstallHouseStubs() {}
