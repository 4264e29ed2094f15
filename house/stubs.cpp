// Services of the house designer whose own code is not written yet.
#include "core/stub_trace.h"
#include "house/house_design.h"
#include "house/house_designer_services.h"
#include "house/house_hooks_install.h"
#include "house/house_text_lines.h"
#include "house/house_tile_facts.h"
#include "resources/data_file.h"
#include "world/house_hooks.h"

#include <map>
#include <string>
#include <vector>

namespace {

bool& DesignerGumpOpen() {
    static bool open = false;
    return open;
}

// The edge flags of "suppinfo.txt" (name, tile id, then fourteen flags; the last three are the
// west-border, north-border and corner flags), read each time the design is checked.
struct EdgeFlags {
    bool westBorder = false;
    bool northBorder = false;
    bool corner = false;
};
std::map<int32_t, EdgeFlags>& EdgeFlagTable() {
    static std::map<int32_t, EdgeFlags> table;
    return table;
}

void LoadEdgeFlags() {
    std::map<int32_t, EdgeFlags>& table = EdgeFlagTable();
    table.clear();
    std::vector<uint8_t> bytes;
    if (DataFile::ReadWhole("suppinfo.txt", bytes, 1 << 20) == 0) {
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t at = 0;
    for (int32_t line = 0; at < text.size(); ++line) {
        std::string_view row = TakeHouseTextLine(text, at);
        const size_t name = row.find_first_not_of(" \t");
        const size_t afterName = name == std::string_view::npos ? row.size() : row.find_first_of(" \t", name);
        row.remove_prefix(afterName == std::string_view::npos ? row.size() : afterName);
        const std::vector<int32_t> numbers = ReadHouseTextNumbers<int32_t>(row, 15);
        if (line < 2 || numbers.size() < 15) {
            continue;
        }
        table.try_emplace(numbers[0], EdgeFlags{numbers[12] != 0, numbers[13] != 0, numbers[14] != 0});
    }
}

EdgeFlags EdgeFlagsOf(int32_t graphic) {
    const auto found = EdgeFlagTable().find(graphic);
    return found != EdgeFlagTable().end() ? found->second : EdgeFlags{};
}

} // namespace

void HouseDesignValidator::Validate(uint32_t houseSerial) {
    RecordStubCall("HouseDesignValidator::Validate " + std::to_string(houseSerial));
    LoadEdgeFlags();
}
bool HouseDesignValidator::IsLegal() {
    RecordStubCall("HouseDesignValidator::IsLegal");
    return true;
}
bool HouseDesignValidator::IsPieceLegal(const HouseDesignComponent&) const {
    return true;
}
bool SupportTable::IsFloorLike(int32_t graphic) {
    return !IsTallDesignPiece(graphic) || (DesignTileFlags(graphic) & TileFlags::Surface) != 0;
}
bool SupportTable::IsWestBorderPiece(int32_t graphic) {
    return EdgeFlagsOf(graphic).westBorder;
}
bool SupportTable::IsNorthBorderPiece(int32_t graphic) {
    return EdgeFlagsOf(graphic).northBorder;
}
bool SupportTable::IsCornerPiece(int32_t graphic) {
    return EdgeFlagsOf(graphic).corner;
}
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

namespace {

void ClearNothing(HouseDesignValidator*) {}
void AddNothing(HouseDesignValidator*, int32_t, int32_t, int32_t, uint16_t) {}

} // namespace

void InstallHouseStubs() {
    WorldHouseHooks& world = TheWorldHouseHooks();
    world.clearValidator = ClearNothing;
    world.addToValidator = AddNothing;
}
