/*
 * Sends the house designer's commands to the server and updates the designer state that goes with
 * them. The plain Send methods only name a code and go through SendHouseDesignCommand, Commit
 * first asks the validator, and SwitchFloor also resets the local floor states. The roof methods
 * work on the level offset and mode that ReplaceComponentsAt reads when it places a piece.
 */
#include "display/system_lines.h"
#include "house/house_designer_services.h"
#include "house/house_designer_state.h"
#include "net/builders/extended_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "world/player_mobile.h"
#include "world/player_services.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>
#include <vector>

namespace {

namespace Codes {
constexpr int32_t Backup = 2;
constexpr int32_t Restore = 3;
constexpr int32_t Commit = 4;
constexpr int32_t Synch = 14;
constexpr int32_t Clear = 16;
constexpr int32_t SwitchFloor = 18;
constexpr int32_t Revert = 26;
} // namespace Codes

constexpr int32_t LowestRoofOffset = -3;
constexpr int32_t HighestRoofOffset = 12;
constexpr uint16_t NoticeHue = 946;
constexpr int NoticeFont = 1;

} // namespace

void SendHouseDesignCommand(int32_t code, std::initializer_list<int32_t> arguments) {
    std::vector<EncodedArgument> encoded;
    encoded.reserve(arguments.size());
    for (const int32_t argument : arguments) {
        encoded.push_back({EncodedArgument::Number, static_cast<uint32_t>(argument), {}, 0, 0, 0});
    }
    const PlayerMobile* player = ThePlayer();
    PacketWriter packet;
    // While there is no player object, the serial kept in the session is used instead.
    BuildEncodedCommandPacket(packet, player != nullptr ? player->Serial() : ThePlayerSession().PlayerSerial,
                              static_cast<uint16_t>(code), encoded);
    SendPacket(packet);
}

void HouseDesigner::SendBackup() {
    SendHouseDesignCommand(Codes::Backup);
}

void HouseDesigner::SendRestore() {
    SendHouseDesignCommand(Codes::Restore);
}

void HouseDesigner::SendRevert() {
    SendHouseDesignCommand(Codes::Revert);
}

void HouseDesigner::SendClear() {
    SendHouseDesignCommand(Codes::Clear);
}

void HouseDesigner::SendSynch() {
    SendHouseDesignCommand(Codes::Synch);
}

void HouseDesigner::Commit() {
    HouseDesignValidator* validator = TheHouseDesignerState().validator.get();
    // A missing validator counts as not legal, so nothing is committed before one exists.
    if (validator == nullptr || !validator->IsLegal()) {
        ShowSystemMessage(NoticeHue, NoticeFont, "House not legal, not committing!");
        return;
    }
    SendHouseDesignCommand(Codes::Commit);
}

void HouseDesigner::SwitchFloor(int32_t level) {
    if (level < 1 || level > 4) {
        return;
    }
    SendHouseDesignCommand(Codes::SwitchFloor, {level});
    // Set back to defaults before the floor state is applied, so nothing chosen for the old floor
    // carries over.
    TheHouseDesignerState().floorStates = {};
    ApplyFloorState(-1, 0, true);
}

void HouseDesigner::ChangeRoofLevel(int32_t delta) {
    HouseDesignerState& state = TheHouseDesignerState();
    state.roofLevelOffset = std::clamp(state.roofLevelOffset + delta, LowestRoofOffset, HighestRoofOffset);
    BeginPlacing();
    RefreshHouseDesignerGump();
}

int32_t HouseDesigner::GetRoofLevel() {
    // Offsets -3 to 12 give levels 1 to 6: 0 gives 3 / 3 + 1 = 2, and 4 gives 7 / 3 + 1 = 3
    // because the division drops the remainder.
    return (TheHouseDesignerState().roofLevelOffset + 3) / 3 + 1;
}

void HouseDesigner::SetRoofMode(bool on) {
    TheHouseDesignerState().roofMode = on;
}
