#include "windows/social/party_handlers.h"

#include "core/wide_text.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "settings/speech_settings.h"
#include "windows/server/extended_command_windows.h"
#include "world/object_lookup.h"
#include "world/party_requests.h"
#include "world/party_roster.h"
#include "world/player_session.h"

#include <string>
#include <vector>

namespace {

using namespace PartyCommand;

constexpr uint8_t StatusRequestType = 4;
constexpr uint16_t PartyLineFont = 3;
constexpr char NotOnline[] = "<Not Online>";

bool IsPlayer(uint32_t serial) {
    return serial != 0 && serial == ThePlayerSession().PlayerSerial;
}

void RequestStatus(uint32_t serial) {
    PacketWriter request;
    BuildStatusRequestPacket(request, StatusRequestType, serial);
    SendPacket(request);
}

// The serials of a roster change, read whole before anything changes: at most ten, and no more
// than the packet holds.
bool ReadMemberSerials(PacketReader& packet, size_t count, std::vector<uint32_t>& serials) {
    if (count > PartyState::Slots || packet.Remaining() / 4 < count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        serials.push_back(packet.ReadUInt32());
    }
    return !packet.IsBad();
}

// The player leads when it is entry 0, and counts as leading when the roster is empty: a list
// without members means the player is in no party, not in one that someone else leads.
bool PlayerLeadsOrIsInNoParty() {
    const uint32_t leader = TheParty().members[0].serial;
    return leader == 0 || IsPlayer(leader);
}

void FillRoster(const std::vector<uint32_t>& serials) {
    PartyRoster::Clear();
    for (size_t i = 0; i < serials.size(); ++i) {
        TheParty().members[i].serial = serials[i];
    }
}

PacketStatus HandleMemberList(PacketReader& packet) {
    const uint8_t count = packet.ReadByte();
    std::vector<uint32_t> serials;
    if (packet.IsBad() || !ReadMemberSerials(packet, count, serials)) {
        return PacketStatus::Malformed;
    }
    FillRoster(serials);
    for (const uint32_t serial : serials) {
        if (const DynamicObject* mobile = FindObjectBySerial(serial)) {
            TurnStatusWindowIntoPartyBar(mobile);
        } else {
            PartyRoster::SetName(serial, NotOnline);
        }
        RequestStatus(serial);
    }
    const bool playerLeads = PlayerLeadsOrIsInNoParty();
    TheParty().leaderFlag = playerLeads ? 1 : 0;
    ShowPartyLeaderControls(playerLeads);
    return PacketStatus::Handled;
}

PacketStatus HandleMemberRemoved(PacketReader& packet) {
    const uint8_t count = packet.ReadByte();
    const uint32_t removed = packet.ReadUInt32();
    std::vector<uint32_t> serials;
    if (packet.IsBad() || !ReadMemberSerials(packet, count, serials)) {
        return PacketStatus::Malformed;
    }
    PartyState& party = TheParty();
    if (removed != party.members[0].serial && !IsPlayer(removed)) {
        PartyRoster::Clear();
        DeleteStatusWindowOf(removed);
        FillRoster(serials);
        for (const uint32_t serial : serials) {
            RequestStatus(serial);
        }
        party.leaderFlag = PlayerLeadsOrIsInNoParty() ? 1 : 0;
        return PacketStatus::Handled;
    }
    // The leader or the player left: the party is over for the player.
    PartyRoster::Clear();
    for (const uint32_t serial : serials) {
        DeleteStatusWindowOf(serial);
    }
    party.leaderFlag = 1;
    ShowPartyLeaderControls(true);
    return PacketStatus::Handled;
}

PacketStatus HandleMessage(PacketReader& packet) {
    const uint32_t sender = packet.ReadUInt32();
    std::u16string text;
    bool ended = false;
    while (text.size() < MaxReceivedPartyText && packet.Fits(2)) {
        const char16_t unit = packet.ReadUInt16();
        if (unit == 0) {
            ended = true;
            break;
        }
        text.push_back(unit);
    }
    // A text that stops before its NUL or its 2048th character was cut short.
    if (packet.IsBad() || (!ended && text.size() < MaxReceivedPartyText)) {
        return PacketStatus::Malformed;
    }
    // Only members' lines are shown, so that no one outside the party speaks in its name.
    const PartyMember* member = PartyRoster::Find(sender);
    if (member == nullptr) {
        return PacketStatus::Handled;
    }
    const std::u16string line = u"[" + WidenedText(member->Name()) + u"]: " + text;
    AddPartyChatText(line);
    ShowUnicodeSystemLine(line, TheSpeechSettings().PartyMessageHue, PartyLineFont, "ENU");
    return PacketStatus::Handled;
}

PacketStatus HandleInvitation(PacketReader& packet) {
    const uint32_t leader = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    TheParty().invitingLeader = leader;
    TheParty().invitationPending = true;
    return PacketStatus::Handled;
}

} // namespace

PacketStatus HandlePartyPacket(PacketReader& packet) {
    const uint8_t command = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    switch (command) {
    case AddMember:
        return HandleMemberList(packet);
    case RemoveMember:
        return HandleMemberRemoved(packet);
    case PrivateMessage:
    case PublicMessage:
    case MemberMessage:
        return HandleMessage(packet);
    case Invitation:
        return HandleInvitation(packet);
    default:
        return PacketStatus::Handled;
    }
}
