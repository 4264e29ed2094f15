/*
 * Routes the sub-commands of the extended packet: a table pairs each number with a handler, and
 * the entry point at the end reads the number and passes the same reader on, so a handler starts
 * at its own first field. The handlers defined here that read fields check the reader for a bad
 * read before they change game state, so a truncated packet changes nothing. Work that cannot be
 * done, such as a serial without an object, still counts as handled. Fast-walk keys and facets
 * also depend on the session being served, since a further session keeps its own.
 */
#include "handlers/extended_command_handlers.h"

#include "chat/chat_gump.h"
#include "chat/journal_window.h"
#include "core/little_endian.h"
#include "core/wide_text.h"
#include "house/house_designer_services.h"
#include "messenger/messenger_mail.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "resources/account_features.h"
#include "resources/installed_facets.h"
#include "resources/map_diff_indexes.h"
#include "settings/preferences.h"
#include "ui/close_groups.h"
#include "ui/gump.h"
#include "ui/gump_list.h"
#include "windows/books/spellbook_gump.h"
#include "windows/character/paperdoll_gump.h"
#include "windows/character/skills_gump.h"
#include "windows/character/status_gump.h"
#include "windows/containers/container_gump.h"
#include "windows/containers/shop_gump.h"
#include "windows/maps/radar_gump.h"
#include "windows/options/options_gump.h"
#include "windows/properties/property_revision.h"
#include "windows/server/extended_command_windows.h"
#include "windows/social/party_gump.h"
#include "windows/social/party_handlers.h"
#include "windows/social/profile_gump.h"
#include "world/gump_owner.h"
#include "world/multi_component_list.h"
#include "world/object_lookup.h"
#include "world/play_state.h"
#include "world/player_mobile.h"
#include "world/world_model.h"
#include "world/world_update_services.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr size_t FastWalkKeysSent = 6;
// Tested against the flags of the character list packet to choose which of two layouts sub-command
// 0x10 has.
constexpr uint32_t ObjectPropertiesFeature = 0x20;
// These three markers stand where an attribute id would, so they must be compared before an entry
// is taken for an attribute with a 16-bit value.
constexpr uint32_t EndOfInfoList = 0xFFFFFFFFu;
constexpr uint32_t CrafterNameEntry = 0xFFFFFFFDu;
constexpr uint32_t EndOfInfoWithoutBrackets = 0xFFFFFFFCu;
constexpr uint16_t HouseDesignRequest = 0x1E;
// The three lock states share one byte, two bits each.
constexpr uint8_t LockStateCount = 3;

// The sub-command came on the main connection, or there is only one connection.
bool IsMainSession() {
    // A missing session counts as the main one. A caller that gets false may therefore dereference
    // CurrentShardSession without a null check.
    const ShardSession* session = TheNetworkState().CurrentShardSession;
    return session == nullptr || session->connection == TheMainConnection();
}

// A session keeps the fast-walk keys of a player that is not active in the first 20 bytes of
// its saved player state.
uint32_t SessionKey(const ShardSession& session, size_t slot) {
    // The keys lie one after another as four little-endian bytes: slot 3 is read from bytes 12 to
    // 15. The slot must be below PlayerMobile::FastWalkKeySlots to stay within the key area.
    return ReadU32Le(session.playerState.data() + 4 * slot);
}

// Offset and byte order must match SessionKey, which reads the value back and takes zero for a
// free slot.
void SetSessionKey(ShardSession& session, size_t slot, uint32_t key) {
    WriteU32Le(session.playerState.data() + 4 * slot, key);
}

// Replaces the whole set of keys, while HandleOneFastWalkKey adds a single one.
PacketStatus HandleFastWalkKeys(PacketReader& packet) {
    std::array<uint32_t, FastWalkKeysSent> keys{};
    for (uint32_t& key : keys) {
        key = packet.ReadUInt32();
    }
    // Checked before the first key is stored, so that a short packet cannot leave a mix of old and
    // new keys.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The sixth key has no slot on either side.
    if (IsMainSession()) {
        if (PlayerMobile* player = ThePlayer()) {
            for (int32_t slot = 0; slot < PlayerMobile::FastWalkKeySlots; ++slot) {
                player->SetFastWalkKey(keys[static_cast<size_t>(slot)], slot);
            }
        }
    } else {
        for (size_t slot = 0; slot < PlayerMobile::FastWalkKeySlots; ++slot) {
            SetSessionKey(*TheNetworkState().CurrentShardSession, slot, keys[slot]);
        }
    }
    return PacketStatus::Handled;
}

PacketStatus HandleOneFastWalkKey(PacketReader& packet) {
    const uint32_t key = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (!IsMainSession()) {
        return PacketStatus::Handled;
    }
    if (PlayerMobile* player = ThePlayer()) {
        player->PushFastWalkKey(key);
    } else if (ShardSession* session = TheNetworkState().CurrentShardSession) {
        // The key goes into the first slot that holds zero. With the keys 5, 9, 0, 0, 0 it lands
        // in slot 2; when no slot is zero the key is dropped.
        for (size_t slot = 0; slot < PlayerMobile::FastWalkKeySlots; ++slot) {
            if (SessionKey(*session, slot) == 0) {
                SetSessionKey(*session, slot, key);
                break;
            }
        }
    }
    return PacketStatus::Handled;
}

// Header fields lose what could end a header line or open a quoted or bracketed part of it.
std::u16string HeaderField(std::string_view text) {
    // Unwanted characters are dropped, not replaced, so the field can get shorter: a<b> becomes
    // ab.
    std::u16string field;
    for (const char16_t unit : WidenedText(text)) {
        if (unit != u'\r' && unit != u'\n' && unit != u'"' && unit != u'\'' && unit != u'<' && unit != u'>') {
            field.push_back(unit);
        }
    }
    return field;
}

// The server asks for a mail in the player's name: it opens pre-filled and goes only when the
// player sends it.
PacketStatus HandleHelpMail(PacketReader& packet) {
    // The fields have fixed widths of 32, 32, 32 and 128 bytes and must be read in this order.
    const std::string address(packet.ReadFixedText(32));
    const std::string name(packet.ReadFixedText(32));
    const std::string subject(packet.ReadFixedText(32));
    const std::string body(packet.ReadFixedText(128));
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    MessengerMail mail;
    mail.editRecipient = mail.editSubject = mail.editBody = true;
    mail.address = HeaderField(address);
    mail.name = HeaderField(name);
    mail.subject = HeaderField(subject);
    // The body is not part of a header line, so it keeps its line breaks, quotes and angle
    // brackets.
    mail.body = WidenedText(body);
    mail.windowTitle = u"Help Email";
    mail.senderId = mail.address;
    SendMessengerMail(mail);
    return PacketStatus::Handled;
}

PacketStatus HandleCloseGenericGump(PacketReader& packet) {
    const uint32_t typeId = packet.ReadUInt32();
    const uint32_t buttonId = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The button id keeps its bits but becomes signed: 0xFFFFFFFF is passed on as -1.
    CloseGenericGumpsOfType(typeId, static_cast<int32_t>(buttonId));
    return PacketStatus::Handled;
}

PacketStatus HandleFacet(PacketReader& packet) {
    const uint8_t facet = packet.ReadByte();
    // An unknown facet is refused, not clamped, so neither place below receives a number at or
    // above DiffFacetCount.
    if (packet.IsBad() || facet >= DiffFacetCount) {
        return PacketStatus::Malformed;
    }
    if (IsMainSession()) {
        TheInstalledFacets().CurrentFacet = facet;
    } else {
        TheNetworkState().CurrentShardSession->facet = facet;
    }
    // For a further session the global facet has not changed, so this applies the main session's
    // facet again and not the one just received.
    SetFacet(TheInstalledFacets().CurrentFacet);
    return PacketStatus::Handled;
}

PacketStatus HandlePropertyRevision(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t revision = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The flag is already cleared when the revision is applied, and it is left alone when the
    // packet is malformed.
    ThePlayState().PropertyBatchRequests = false;
    ApplyPropertyRevision(serial, revision);
    return PacketStatus::Handled;
}

// The list ends at its end marker or, without one, where the packet ends between two entries.
PacketStatus HandleObjectInformation(PacketReader& packet) {
    // The label is built in a local object and shown after the whole list has been read without an
    // error, so a broken packet shows no partial label.
    const uint32_t serial = packet.ReadUInt32();
    ObjectInfoLabel label;
    label.textId = packet.ReadUInt32();
    // Running out of data between two entries ends the loop normally. Running out inside an entry
    // marks the reader bad, which the check after the loop reports as malformed.
    while (!packet.IsBad() && packet.Remaining() > 0) {
        const uint32_t entry = packet.ReadUInt32();
        if (entry == EndOfInfoList) {
            break;
        }
        // This marker ends the list as well, but also turns the bracket line off.
        if (entry == EndOfInfoWithoutBrackets) {
            label.bracketLine = false;
            break;
        }
        if (entry == CrafterNameEntry) {
            const uint16_t length = packet.ReadUInt16();
            const std::span<const uint8_t> name = packet.ReadBytes(length);
            label.crafterName.assign(name.begin(), name.end());
            // The name is cut at its first zero byte: six bytes holding Bob, a zero and two more
            // bytes give a name of length 3. Without a zero byte the full length stays.
            label.crafterName.resize(label.crafterName.find('\0') == std::string::npos
                                         ? label.crafterName.size()
                                         : label.crafterName.find('\0'));
            continue;
        }
        // The value is read even when the label is full. Otherwise the reader would stand in the
        // middle of an entry and take the value for the next id.
        const uint16_t value = packet.ReadUInt16();
        if (label.attributes.size() < ObjectInfoLabel::MaxAttributes) {
            label.attributes.emplace_back(entry, value);
        }
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (DynamicObject* object = FindObjectBySerial(serial)) {
        ShowObjectInfoLabel(object, label);
    }
    return PacketStatus::Handled;
}

// One sub-command number has two layouts, and the packet itself does not say which one it uses.
// The flags come from the character list packet of the login, so that packet must have been
// handled before this choice is right.
PacketStatus HandlePropertiesOrInformation(PacketReader& packet) {
    if ((AccountFeatures::CharacterListFlags() & ObjectPropertiesFeature) != 0 ||
        ThePreferenceState().InEditServerMode()) {
        return HandlePropertyRevision(packet);
    }
    return HandleObjectInformation(packet);
}

PacketStatus HandleTwoFacetDiffCounts(PacketReader& packet) {
    std::array<uint32_t, 4> counts{};
    for (uint32_t& count : counts) {
        count = packet.ReadUInt32();
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The packet gives the first number of both facets and then the second number of both. Counts
    // of 10, 20, 30 and 40 give facet 0 the pair 10 and 30, and facet 1 the pair 20 and 40.
    SetDiffRecordCounts(0, static_cast<int32_t>(counts[0]), static_cast<int32_t>(counts[2]));
    SetDiffRecordCounts(1, static_cast<int32_t>(counts[1]), static_cast<int32_t>(counts[3]));
    // The indexes are loaded once, after the counts of both facets are in place.
    LoadMapDiffIndexes();
    return PacketStatus::Handled;
}

PacketStatus HandleManyFacetDiffCounts(PacketReader& packet) {
    const uint32_t count = packet.ReadUInt32();
    // Each facet takes 8 bytes. Dividing what remains avoids multiplying a count that could
    // overflow: with 23 bytes left, 23 / 8 is 2, so a count of 3 is refused before anything is
    // stored.
    if (packet.IsBad() || packet.Remaining() / 8 < count) {
        return PacketStatus::Malformed;
    }
    for (uint32_t facet = 0; facet < count; ++facet) {
        const uint32_t statics = packet.ReadUInt32();
        const uint32_t map = packet.ReadUInt32();
        // Pairs for facets beyond the known ones are read and ignored, so a longer list from the
        // server is still accepted.
        if (facet < static_cast<uint32_t>(DiffFacetCount)) {
            SetDiffRecordCounts(static_cast<int32_t>(facet), static_cast<int32_t>(statics),
                                static_cast<int32_t>(map));
        }
    }
    LoadMapDiffIndexes();
    return PacketStatus::Handled;
}

// Translates the window number of the packet into a window class. An unknown number matches no
// window, so the close walk then closes nothing.
bool IsKind(const Gump& window, uint32_t kind) {
    switch (kind) {
    case 1:
        return window.Is(PaperdollGump::kKind);
    case 2:
        return window.Is(StatusGump::kKind);
    case 3:
        return window.Is(TextGump::kKind);
    case 4:
        return window.Is(SkillsGump::kKind);
    case 5:
        return window.Is(SpellbookGump::kKind);
    case 6:
        return window.Is(OptionsGump::kKind);
    case 7:
        return window.Is(RadarGump::kKind);
    case 8:
        return window.Is(ProfileGump::kKind);
    case 9:
        return window.Is(PartyGump::kKind);
    case 10:
        return window.Is(ChatGump::kKind);
    case 11:
        return window.Is(ShopGump::kKind);
    case 12:
        return window.Is(ContainerGump::kKind);
    default:
        return false;
    }
}

bool ShowsSerial(const Gump& window, uint32_t serial) {
    // Serial zero is a wildcard: every window of the requested kind matches.
    if (serial == 0) {
        return true;
    }
    // A profile window whose own serial differs is not ruled out yet; it still gets the owner test
    // at the end.
    if (window.Is(ProfileGump::kKind) && ProfileWindowSerial(&window) == serial) {
        return true;
    }
    // A status window keeps its mobile by serial.
    if (window.Is(StatusGump::kKind)) {
        // The answer is final here, so a status window is matched without looking at its owner
        // object.
        return window.OwnerSerial() == serial;
    }
    // A window without an owner object does not match a nonzero serial here.
    return window.OwnerObject() != nullptr && ObjectSerial(window.OwnerObject()) == serial;
}

PacketStatus HandleCloseWindowsOfKind(PacketReader& packet) {
    const uint32_t kind = packet.ReadUInt32();
    const uint32_t serial = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The walk steps past a window before closing it, so that what its closing closes in turn never
    // breaks the walk.
    GumpListState& list = GumpList();
    for (Gump* window = list.front; window != nullptr; window = list.closeWalkNext) {
        list.closeWalkNext = window->NextSibling();
        if (!IsValidObject(window)) {
            break;
        }
        if (IsKind(*window, kind) && ShowsSerial(*window, serial)) {
            window->Close();
        }
    }
    // Cleared on both ways out of the loop, so that the shared list keeps no pointer to a window
    // after the walk.
    list.closeWalkNext = nullptr;
    return PacketStatus::Handled;
}

// The version decides the length. Below 2 the packet ends after the flag, version 2 adds the lock
// byte, version 3 one more byte and version 4 or higher two more.
PacketStatus HandleExtendedMobileFlags(PacketReader& packet) {
    const uint8_t version = packet.ReadByte();
    const uint32_t serial = packet.ReadUInt32();
    const uint8_t flag = packet.ReadByte();
    std::array<uint8_t, LockStateCount> locks{};
    bool locksValid = false;
    if (version >= 2) {
        const uint8_t packed = packet.ReadByte();
        // Bits 4-5, 2-3 and 0-1 give the three locks in that order: a packed byte of 0x18 becomes
        // 1, 2, 0.
        locks = {static_cast<uint8_t>((packed >> 4) & 3), static_cast<uint8_t>((packed >> 2) & 3),
                 static_cast<uint8_t>(packed & 3)};
        // Two bits can hold 3, which is not accepted as a lock state. One such field rejects all
        // three locks, while the status flag below is still applied.
        locksValid = locks[0] != 3 && locks[1] != 3 && locks[2] != 3;
    }
    // The extra bytes are not used, but skipping them before the check makes a packet that lacks
    // them malformed.
    packet.Skip(version >= 4 ? 2 : version >= 3 ? 1 : 0);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(serial));
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    mobile->SetStatusFlag(flag != 0);
    if (locksValid) {
        SetStatusStatLocks(mobile, locks);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleHouseRevision(PacketReader& packet) {
    const uint32_t house = packet.ReadUInt32();
    const uint32_t revision = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // A cached design is used when its revision equals the server's. Any difference, older or
    // newer, leads to a new request.
    const std::optional<HouseDesignCache::Entry> cached = HouseDesignCache::Find(house);
    if (cached && cached->revision == revision) {
        HouseDesignCache::ApplyToObject(house);
    } else {
        if (cached) {
            // The outdated design is removed before the request goes out, so it cannot be found
            // while the answer is pending.
            HouseDesignCache::Remove(cached->key);
        }
        // The serial takes 4 of the 9 bytes; the other 5 are for the extended header with its
        // sub-command.
        PacketWriter request(9);
        PacketBeginExtended(request, HouseDesignRequest);
        PacketWriteUInt32(request, house);
        SendPacket(request);
    }
    // This runs whether the design came from the cache or was requested, but only while this very
    // house is being edited.
    if (HouseDesigner::IsActive() && HouseDesigner::DesignedHouse() == house) {
        HouseDesigner::ApplyFloorStates();
        HouseComponents::UpdateVisibility();
        RefreshHouseDesignerGump();
    }
    return PacketStatus::Handled;
}

PacketStatus HandleHouseCustomisation(PacketReader& packet) {
    const uint32_t house = packet.ReadUInt32();
    const uint8_t type = packet.ReadByte();
    // The layout is the same for every type, so graphic and offsets are read even for types 4 and
    // 5, which do not use them.
    HouseDesignComponent component;
    component.graphic = packet.ReadUInt16();
    // Offsets from the house's centre; they may lie west or north of it.
    component.x = static_cast<int16_t>(packet.ReadUInt16());
    // The 16 bits are taken as signed, so 0xFFFE means -2; the height below is signed in 8 bits.
    component.y = static_cast<int16_t>(packet.ReadUInt16());
    component.z = static_cast<int8_t>(packet.ReadByte());
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    switch (type) {
    case 1:
        HouseDesigner::AddComponent(house, component);
        break;
    case 2:
        HouseDesigner::RemoveComponent(house, component);
        break;
    // The graphic plays no part here: position and height alone choose what is removed.
    case 3:
        // Through the same bookkeeping as single pieces, so that the cached design loses them too.
        HouseDesigner::RemoveComponentsAtOffset(house, component.x, component.y, component.z);
        break;
    case 4:
        HouseDesigner::BeginDesign(house);
        break;
    case 5:
        HouseDesigner::EndDesign();
        break;
    // Unknown types are ignored and not reported as malformed.
    default:
        break;
    }
    return PacketStatus::Handled;
}

PacketStatus HandleFastMovement(PacketReader& packet) {
    const uint8_t fast = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (PlayerMobile* player = ThePlayer()) {
        // Any nonzero byte turns the flag on.
        player->FastMovementFlag = fast != 0;
    }
    return PacketStatus::Handled;
}

// The sub-command needs no fields; the unnamed parameter is there to fit the handler type of the
// table.
PacketStatus ClearWeaponAbility(PacketReader&) {
    WeaponAbility::ClearSelection();
    return PacketStatus::Handled;
}

struct Subcommand {
    uint16_t id;
    PacketHandler handler;
};

// Every sub-command the client acts on; any other is ignored.
constexpr Subcommand Subcommands[] = {
    {0x01, HandleFastWalkKeys},
    {0x02, HandleOneFastWalkKey},
    {0x03, HandleHelpMail},
    {0x04, HandleCloseGenericGump},
    {0x06, HandlePartyPacket},
    {0x08, HandleFacet},
    {0x10, HandlePropertiesOrInformation},
    {0x11, HandleTwoFacetDiffCounts},
    {0x14, HandleContextMenuPacket},
    {0x16, HandleCloseWindowsOfKind},
    {0x17, HandleHelpCommand},
    {0x18, HandleManyFacetDiffCounts},
    {0x19, HandleExtendedMobileFlags},
    {0x1B, HandleSpellbookContents},
    {0x1D, HandleHouseRevision},
    {0x20, HandleHouseCustomisation},
    {0x21, ClearWeaponAbility},
    {0x22, HandleDamagePacket},
    {0x25, HandleSpellIconToggle},
    {0x26, HandleFastMovement},
};

} // namespace

PacketStatus HandleExtendedPacket(PacketReader& packet) {
    const uint16_t subcommand = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The first matching row wins, so a number should stand in the table once; a second row with
    // it would not be reached.
    for (const Subcommand& row : Subcommands) {
        if (row.id == subcommand) {
            return row.handler(packet);
        }
    }
    return PacketStatus::Handled;
}
