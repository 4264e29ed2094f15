/*
 * Applies server packets about the player, other mobiles, combat, status, skills and names to the
 * world model and the windows. Each handler reads its fields through PacketReader first and, where
 * it has fields to check, returns Malformed before any game state changes. A well-formed packet
 * for an object the client does not know still counts as Handled, usually with little or no
 * effect. Packet forms that differ only in unused bytes, or only in the vital they carry, share
 * one Apply function. The player is treated apart from other mobiles: movement packets for it
 * change only flags and notoriety, while its position comes from the player update and walk
 * handlers.
 */
#include "handlers/mobile_handlers.h"

#include "audio/music.h"
#include "core/call_hook.h"
#include "display/system_lines.h"
#include "handlers/item_rules.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/hues.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/application_requests.h"
#include "ui/close_groups.h"
#include "ui/gump.h"
#include "ui/window_list_state.h"
#include "view/name_plate_gump.h"
#include "view/play_effects.h"
#include "windows/containers/drag_gump.h"
#include "windows/desktop/play_windows.h"
#include "world/object_hues.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/object_view_requests.h"
#include "world/party_roster.h"
#include "world/play_state.h"
#include "world/player_session.h"
#include "world/terrain_window.h"
#include "world/world_model.h"
#include "world/world_view_requests.h"

#include <cstdio>
#include <string>

namespace {

// Directions are 0-7 with bit 0x80 for running; notoriety runs from 1 to 7.
constexpr uint8_t DirectionBits = 0x87;
constexpr int8_t MaxNotoriety = 7;
constexpr uint8_t StatsStatusRequest = 4;
constexpr size_t NameFieldWidth = 30;

// Accepts only the direction in the low three bits plus the running bit. For example 0x83, running
// in direction 3, passes, while 0x08 leaves a bit outside the mask and is refused.
bool IsValidDirection(uint8_t direction) {
    return (direction & ~DirectionBits) == 0;
}

// The byte is read as signed, so wire values from 0x80 up become negative and fail the lower
// bound. Zero is let through along with 1 to 7.
bool IsValidNotoriety(int8_t notoriety) {
    return notoriety >= 0 && notoriety <= MaxNotoriety;
}

bool IsPlayerSerial(uint32_t serial) {
    return serial == ThePlayerSession().PlayerSerial;
}

// Does nothing until there is a player. The status windows are redrawn only when the flags really
// differ, so repeated packets with the same flags cost no redraw.
void UpdatePlayerFlags(uint8_t flags) {
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return;
    }
    // Kept before SetObjectFlags overwrites it, because the comparison below needs the old value.
    const uint8_t old = player->statusFlags;
    // A player standing in a cell is taken off the grid while its flags change and then put back.
    // One that is in no cell must not be added here, so its flags are set directly.
    if (player->inCell) {
        player->RemoveFromGrid();
        SetObjectFlags(player, flags);
        player->AddToGrid();
    } else {
        SetObjectFlags(player, flags);
    }
    if (old != flags) {
        RedrawStatusWindows(player, true, true, true, true);
    }
}

// The fixed part of a movement packet as it came off the wire. The direction still holds the
// running bit, and nothing is validated until the caller checks it.
struct MobileMove {
    uint32_t serial = 0;
    uint16_t body = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    int8_t z = 0;
    uint8_t direction = 0;
    uint16_t hue = 0;
    uint8_t flags = 0;
    int8_t notoriety = 0;
};

// Notoriety has no place in the description, so callers must set it on the mobile themselves.
ObjectDescription DescribeMobile(const MobileMove& move) {
    ObjectDescription description;
    description.serial = move.serial;
    description.graphic = move.body;
    description.x = move.x;
    description.y = move.y;
    description.z = move.z;
    description.direction = move.direction;
    description.hue = move.hue;
    description.flags = move.flags;
    return description;
}

// The fields 0x77, 0xD2, 0x78 and 0xD3 share, then the bytes the longer forms leave unused.
MobileMove ReadMobileMove(PacketReader& packet, size_t unusedBytes) {
    MobileMove move;
    move.serial = packet.ReadUInt32();
    move.body = packet.ReadUInt16();
    move.x = packet.ReadUInt16();
    move.y = packet.ReadUInt16();
    move.z = static_cast<int8_t>(packet.ReadByte());
    move.direction = packet.ReadByte();
    move.hue = packet.ReadUInt16();
    move.flags = packet.ReadByte();
    move.notoriety = static_cast<int8_t>(packet.ReadByte());
    // Skipped here so that, in the incoming packets, the equipment list is read from its first
    // entry. The Ex handlers pass 6, the others 0.
    packet.Skip(unusedBytes);
    return move;
}

// Updates a mobile that is already known. An unknown serial is ignored rather than created, which
// is left to ApplyMobileIncoming.
PacketStatus ApplyMobileMoving(PacketReader& packet, size_t unusedBytes) {
    const MobileMove move = ReadMobileMove(packet, unusedBytes);
    if (packet.IsBad() || !IsValidDirection(move.direction) || !IsValidNotoriety(move.notoriety)) {
        return PacketStatus::Malformed;
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(move.serial));
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    mobile->SetNotoriety(move.notoriety);
    // For the player only flags and notoriety are taken. The position in the packet is dropped, so
    // it cannot disturb the steps tracked by the walk handlers.
    if (mobile->IsPlayer()) {
        UpdatePlayerFlags(move.flags);
        return PacketStatus::Handled;
    }
    CallHook(&ObjectViewRequests::addToAnimationList, mobile);
    mobile->detached = 0;
    mobile->AddToGrid();
    UpdateWorldObject(DescribeMobile(move));
    return PacketStatus::Handled;
}

// One worn item. The hue stays 0 when the packet gives none, and the layer is below Layer::Count
// for every entry ReadEquipment stores.
struct EquipmentEntry {
    uint32_t serial = 0;
    uint16_t graphic = 0;
    uint8_t layer = 0;
    uint16_t hue = 0;
};

// The whole list is read and checked before anything of it is applied.
bool ReadEquipment(PacketReader& packet, std::vector<EquipmentEntry>& entries) {
    while (packet.Fits(4)) {
        EquipmentEntry entry;
        entry.serial = packet.ReadUInt32();
        if (entry.serial == 0) {
            return true;
        }
        const uint16_t graphic = packet.ReadUInt16();
        entry.layer = packet.ReadByte();
        // The top bit only says that a hue follows. A value of 0x9F00 gives graphic 0x1F00 and two
        // more bytes to read, while 0x1F00 gives the same graphic and no hue. Testing it wrongly
        // would shift every later entry.
        entry.graphic = graphic & 0x7FFF;
        if ((graphic & 0x8000) != 0) {
            entry.hue = packet.ReadUInt16();
        }
        if (packet.IsBad() || entry.layer >= Layer::Count) {
            return false;
        }
        entries.push_back(entry);
    }
    // The list may end with the packet.
    return !packet.IsBad();
}

// Creates or refreshes a mobile together with what it wears. Other mobiles go through
// UpdateWorldObject, the player only through UpdatePlayerFlags; after that both take the same path
// for notoriety, equipment and grid.
PacketStatus ApplyMobileIncoming(PacketReader& packet, size_t unusedBytes) {
    const MobileMove move = ReadMobileMove(packet, unusedBytes);
    std::vector<EquipmentEntry> equipment;
    // The order of the tests matters: the equipment is read only after the fixed fields proved
    // complete and valid.
    if (packet.IsBad() || !IsValidDirection(move.direction) || !IsValidNotoriety(move.notoriety) ||
        !ReadEquipment(packet, equipment)) {
        return PacketStatus::Malformed;
    }
    // Checked for the whole list before anything is applied. An item with the mobile's own serial
    // would be worn by itself, and one with the player's serial would make the player a piece of
    // equipment.
    for (const EquipmentEntry& entry : equipment) {
        if (entry.serial == move.serial || IsPlayerSerial(entry.serial)) {
            return PacketStatus::Malformed;
        }
    }

    // Must be taken before UpdateWorldObject, since afterwards the lookup can also find a mobile
    // that this packet has just introduced. The name request at the end depends on it.
    const bool wasKnown = FindObjectBySerial(move.serial) != nullptr;
    const bool isPlayer = IsPlayerSerial(move.serial);
    if (isPlayer) {
        UpdatePlayerFlags(move.flags);
    } else {
        UpdateWorldObject(DescribeMobile(move));
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(move.serial));
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    mobile->ClearAnimation();
    // The mobile is off the grid while its notoriety and equipment change, and is added again once
    // they are complete.
    mobile->RemoveFromGrid();
    mobile->SetNotoriety(move.notoriety);
    for (const EquipmentEntry& entry : equipment) {
        DynamicObject* item = TakeOrCreateItem(entry.serial, entry.graphic, 0);
        ApplyArtTableHues(*item, entry.hue);
        // An item the layer does not accept has no wearer, so it is released instead of being left
        // without a place.
        if (!DynamicObject::EquipOnLayer(item, mobile, entry.layer)) {
            item->Release();
        }
    }
    CallHook(&ObjectViewRequests::addToAnimationList, mobile);
    // Asked before the grid and world calls below, so that nothing they do to the mobile can
    // change whether fresh stats are requested.
    const bool hasStatusWindow = HasStatusWindow(mobile);
    mobile->detached = 0;
    mobile->AddToGrid();
    // The mobile is still held by another object, as a mount is by its rider, but the packet now
    // places it in the world by itself. A holder that is a mobile stops counting as mounted, and
    // the mobile is taken out of the world and placed again at its own coordinates. A mobile that
    // has something on its own mount layer is left as it is.
    if (DynamicObject* holder = mobile->Owner();
        holder != nullptr && mobile->layers[Layer::Mount] == nullptr) {
        if (Mobile* rider = AsMobile(holder)) {
            rider->mounted = false;
        }
        mobile->RemoveFromWorld();
        mobile->PlaceAt(mobile->x, mobile->y, mobile->z);
    }
    if (hasStatusWindow) {
        PacketWriter request(10);
        BuildStatusRequestPacket(request, StatsStatusRequest, mobile->Serial());
        SendPacket(request);
    }
    // Equipment may have moved between mobiles above, so the player's mounted flag is brought in
    // line with its mount layer whichever mobile the packet was about.
    if (PlayerMobile* player = ThePlayer(); player != nullptr && player->layers[Layer::Mount] == nullptr) {
        player->mounted = false;
    }
    // Asks for the name only on first sight of a visible mobile with a body, and only when the
    // option is on. Without the wasKnown test each repeated packet would send another request.
    if (TheOptionValues().showIncomingNames && !wasKnown && (move.flags & ObjectStatus::Hidden) == 0 &&
        move.body != 0 && !isPlayer) {
        PacketWriter look(5);
        BuildLookAtPacket(look, move.serial);
        SendPacket(look);
    }
    return PacketStatus::Handled;
}

void ShowOverPlayer(const char16_t* text) {
    if (PlayerMobile* player = ThePlayer()) {
        player->AddOverheadText(text, 0, 3, 0, false);
    }
}

// Announces a change and then stores the new value. A stored -1 means no value is known yet, so
// the first one is taken silently. Going from 50 to 47 prints a change of -3 and a new value of
// 47.
void ReportStatChange(const char* statistic, int32_t& stored, int32_t value) {
    if (stored != -1 && stored != value && TheOptionValues().statReport) {
        char line[96];
        std::snprintf(line, sizeof line, "Your %s has changed by %d.  It is now %d.", statistic,
                      value - stored, value);
        ShowSystemMessage(368, 3, line);
    }
    // Stored even when reporting is off, so that switching the option on later does not announce
    // an old difference.
    stored = value;
}

// Names, through pointers to members, which pair of Mobile fields a packet updates and which vital
// the status windows show, so that ApplyVital can serve hits, mana and stamina alike.
struct Vital {
    int32_t Mobile::*maximum;
    int32_t Mobile::*current;
    StatusVital shown;
};

// The packet carries the maximum before the current value. Target markers show hits, so only the
// hits handler asks for them to be updated.
PacketStatus ApplyVital(PacketReader& packet, Vital vital, bool markers) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t maximum = packet.ReadUInt16();
    const uint16_t current = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(serial));
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    // Both comparisons have to come before the assignments, or no change would ever be seen.
    const bool maximumChanged = mobile->*vital.maximum != maximum;
    const bool currentChanged = mobile->*vital.current != current;
    mobile->*vital.maximum = maximum;
    mobile->*vital.current = current;
    if (markers) {
        SetTargetMarkerHits(mobile, maximum, current);
    }
    SetStatusWindowsVital(mobile, vital.shown, current, maximum);
    RedrawStatusWindows(mobile, maximumChanged, currentChanged, false, false);
    return PacketStatus::Handled;
}

// The row counts from 0. It is used as an index without a check, so callers must have validated it
// against SkillCount.
void StoreSkill(int32_t row, int32_t value, int32_t base, uint8_t lock, int32_t cap) {
    PlayState& state = ThePlayState();
    state.skillValues[row] = value;
    state.skillBases[row] = base;
    state.skillLocks[row] = lock;
    state.skillCaps[row] = cap;
    ShowSkillInWindow(row);
}

} // namespace

PacketStatus HandlePlayerUpdatePacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t body = packet.ReadUInt16();
    packet.Skip(1);
    const uint16_t hue = packet.ReadUInt16();
    const uint8_t flags = packet.ReadByte();
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    const uint16_t mapValue = packet.ReadUInt16();
    const uint8_t direction = packet.ReadByte();
    const auto z = static_cast<int8_t>(packet.ReadByte());
    if (packet.IsBad() || !IsValidDirection(direction)) {
        return PacketStatus::Malformed;
    }
    PlayerMobile* player = ThePlayer();
    if (!IsPlayerSerial(serial) || player == nullptr) {
        return PacketStatus::Handled;
    }
    PlayState& state = ThePlayState();
    // A player update closes an open bank box, and the reference is cleared even if no window was
    // found.
    if (Gump* bank = state.BankBoxWindow.Get()) {
        bank->Close();
    }
    state.BankBoxWindow = {};
    WorldModel& model = TheWorldModel();
    model.walk.resyncRequested = false;
    SetPlayerPosition(x, y, z, mapValue);
    // Position, graphic and direction change while the player is off the grid, so AddToGrid files
    // it under its new place. The draw height is worked out in between because it depends on the
    // new values.
    player->RemoveFromGrid();
    player->x = static_cast<int16_t>(x);
    player->y = static_cast<int16_t>(y);
    player->z = z;
    // Keeps the low 14 bits of the body, so 0x4190 becomes 0x0190.
    player->SetGraphic(body & 0x3FFF);
    player->direction = direction;
    model.walk.playerDrawZ = player->GetWalkDrawZ();
    player->AddToGrid();
    player->hue = NormalizeHue(hue);
    // Uses the hue as sent, not the normalized one, and the graphic that was set above, so
    // SetGraphic has to run first.
    player->drawHue = ServerObjectDrawHue(player->graphic, hue);
    const uint8_t oldFlags = player->statusFlags;
    SetObjectFlags(player, flags);
    // Passes -1 for the sequence and the position, where the walk deny handler passes the server's
    // values; the position was already set above.
    ResyncWalk(-1, -1, -1, -1);
    StopWeather();
    if (oldFlags != flags) {
        RedrawStatusWindows(player, true, true, true, true);
    }
    EndWalkResyncRequest();
    return PacketStatus::Handled;
}

PacketStatus HandleWalkDenyPacket(PacketReader& packet) {
    const uint8_t sequence = packet.ReadByte();
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    const uint8_t direction = packet.ReadByte();
    const auto z = static_cast<int8_t>(packet.ReadByte());
    if (packet.IsBad() || !IsValidDirection(direction)) {
        return PacketStatus::Malformed;
    }
    ResyncWalk(sequence, x, y, z);
    if (PlayerMobile* player = ThePlayer()) {
        // Set after ResyncWalk, so the direction the server sent is the one that remains.
        player->direction = direction;
    }
    return PacketStatus::Handled;
}

PacketStatus HandleWalkAckPacket(PacketReader& packet) {
    const uint8_t sequence = packet.ReadByte();
    const auto notoriety = static_cast<int8_t>(packet.ReadByte());
    if (packet.IsBad() || !IsValidNotoriety(notoriety)) {
        return PacketStatus::Malformed;
    }
    // The notoriety needs a player object, but the step is confirmed with or without one.
    if (PlayerMobile* player = ThePlayer()) {
        player->SetNotoriety(notoriety);
    }
    ConfirmWalk(sequence);
    return PacketStatus::Handled;
}

PacketStatus HandleServerMovePacket(PacketReader& packet) {
    const uint8_t direction = packet.ReadByte();
    if (packet.IsBad() || !IsValidDirection(direction)) {
        return PacketStatus::Malformed;
    }
    ServerMovePlayer(direction);
    return PacketStatus::Handled;
}

PacketStatus HandlePathfindPacket(PacketReader& packet) {
    const uint16_t x = packet.ReadUInt16();
    const uint16_t y = packet.ReadUInt16();
    // Here z is a 16-bit value, not the signed byte the other movement packets use.
    const auto z = static_cast<int16_t>(packet.ReadUInt16());
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    StartServerPathfind(x, y, z);
    return PacketStatus::Handled;
}

PacketStatus HandleMobileMovingPacket(PacketReader& packet) {
    return ApplyMobileMoving(packet, 0);
}

PacketStatus HandleMobileMovingExPacket(PacketReader& packet) {
    return ApplyMobileMoving(packet, 6);
}

PacketStatus HandleMobileIncomingPacket(PacketReader& packet) {
    return ApplyMobileIncoming(packet, 0);
}

PacketStatus HandleMobileIncomingExPacket(PacketReader& packet) {
    return ApplyMobileIncoming(packet, 6);
}

PacketStatus HandleAnimationPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t action = packet.ReadUInt16();
    const uint16_t frameCount = packet.ReadUInt16();
    const uint16_t repeatCount = packet.ReadUInt16();
    const uint8_t backward = packet.ReadByte();
    const uint8_t repeat = packet.ReadByte();
    const uint8_t delay = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // While an effect sequence is open the whole packet is queued under its id 0x6E instead of
    // being played at once. It has passed the length check by then, so a short packet is never
    // queued.
    if (CallHook(&WorldViewRequests::isEffectSequenceOpen)) {
        CallHook(&WorldViewRequests::appendToEffectSequence, 0x6E, packet.Packet());
        return PacketStatus::Handled;
    }
    if (Mobile* mobile = AsMobile(FindObjectBySerial(serial))) {
        mobile->PlayAnimation(action, frameCount, delay, repeatCount, backward != 0, repeat != 0);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleDeathAnimationPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t corpseSerial = packet.ReadUInt32();
    const uint32_t flag = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (Mobile* mobile = AsMobile(FindObjectBySerial(serial))) {
        // The flag is inverted: zero in the packet passes true.
        mobile->PlayDeathAnimation(corpseSerial, flag == 0);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleDeathPacket(PacketReader& packet) {
    const uint8_t action = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    CloseGumpsOnServerRequest();
    if (Gump* modal = TheWindowList().ModalGump.Get()) {
        modal->Close();
    }
    // Action 1 only closes the windows. Every other value goes on to the death effects below.
    if (action == 1) {
        return PacketStatus::Handled;
    }
    DeleteDragGump();
    ThePlayState().DeathFadeActive = true;
    ClearAllOverheadTexts();
    PlayMusic(42, 1, 1);
    // War mode is only requested off, and only if it is on; the flag itself is not changed here.
    if (PlayerMobile* player = ThePlayer(); player != nullptr && player->warMode) {
        RequestWarMode(0);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleWarModePacket(PacketReader& packet) {
    const uint8_t war = packet.ReadByte();
    const std::span<const uint8_t> style = packet.ReadBytes(3);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Copied only after the length check, so a short packet leaves the stored style bytes as they
    // were.
    std::copy(style.begin(), style.end(), ThePlayerSession().FightingStyleBytes.begin());
    ConfirmWarMode(war);
    return PacketStatus::Handled;
}

PacketStatus HandleFightPacket(PacketReader& packet) {
    packet.Skip(5);
    const uint32_t facing = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    TheWorldModel().FightFacingSerial = facing;
    return PacketStatus::Handled;
}

PacketStatus HandleAttackOkPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (ThePlayer() != nullptr) {
        // A serial that matches no object leaves no combatant.
        ThePlayState().Combatant = FindObjectBySerial(serial);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleAttackEndedPacket(PacketReader&) {
    ThePlayState().Combatant = {};
    return PacketStatus::Handled;
}

PacketStatus HandleAttackTargetPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    PlayState& state = ThePlayState();
    // The previous target has to be looked up before its serial is overwritten. Both the old and
    // the new target are invalidated, so the mark can leave one and appear on the other.
    if (DynamicObject* previous = FindObjectBySerial(state.AttackTargetSerial)) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, previous);
    }
    state.AttackTargetSerial = serial;
    // Zero means no target: the stored serial is cleared and nothing is shown.
    if (DynamicObject* target = serial != 0 ? FindObjectBySerial(serial) : nullptr) {
        CallHook(&ObjectViewRequests::invalidateWorldObject, target);
        ShowAttackTarget(target);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleFollowPacket(PacketReader& packet) {
    const uint32_t first = packet.ReadUInt32();
    const uint32_t second = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    PlayerMobile* player = ThePlayer();
    if (player == nullptr) {
        return PacketStatus::Handled;
    }
    // Either serial being zero ends following. This test and the next are independent: with a
    // first serial of zero and a second that names a known object, the stop runs, then the start,
    // and the player ends up following.
    if (first == 0 || second == 0) {
        ShowOverPlayer(u"No longer following.");
        player->following = false;
        SetServerFollow(false);
    }
    // An unknown second serial changes nothing, so followedSerial is set only to an object that
    // was found.
    if (DynamicObject* followed = second != 0 ? FindObjectBySerial(second) : nullptr) {
        followed->AddOverheadText(u"Now following.", 0, 3, 0, false);
        player->following = true;
        player->followedSerial = second;
        SetServerFollow(true);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleGroupPacket(PacketReader& packet) {
    const uint32_t first = packet.ReadUInt32();
    const uint32_t second = packet.ReadUInt32();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (ThePlayer() == nullptr) {
        return PacketStatus::Handled;
    }
    // With a first serial of 0 the second acts as a code: 0 is an illegal group, 1 a removal.
    // Otherwise the message appears over the second object, and only if the first is the player.
    if (first == 0 && second == 0) {
        ShowOverPlayer(u"Illegal group.");
    } else if (first == 0 && second == 1) {
        ShowOverPlayer(u"Removed from group.");
    } else if (IsPlayerSerial(first)) {
        if (DynamicObject* member = FindObjectBySerial(second)) {
            member->AddOverheadText(u"Now grouped.", 0, 3, 0, false);
        }
    }
    return PacketStatus::Handled;
}

// The version byte decides how much follows, and each version adds fields after those of the lower
// ones. Version 0 ends after that byte and leaves the rest of the record at its defaults; version
// 3 reads the blocks for 1, 2 and 3.
PacketStatus HandleStatusPacket(PacketReader& packet) {
    StatusRecord record;
    const uint32_t serial = packet.ReadUInt32();
    const std::span<const uint8_t> name = packet.ReadBytes(NameFieldWidth);
    // At most 29 of the 30 bytes are copied, so a name that fills the field cannot overwrite the
    // last character, which ends the text when it is read for the party roster.
    std::copy_n(name.begin(), std::min(name.size(), NameFieldWidth - 1), record.name.begin());
    record.hits = packet.ReadUInt16();
    record.maxHits = packet.ReadUInt16();
    const uint8_t renameFlag = packet.ReadByte();
    const uint8_t version = packet.ReadByte();
    if (version >= 1) {
        record.extraByte = packet.ReadByte();
        record.strength = packet.ReadUInt16();
        record.dexterity = packet.ReadUInt16();
        record.intelligence = packet.ReadUInt16();
        record.stamina = packet.ReadUInt16();
        record.maxStamina = packet.ReadUInt16();
        record.mana = packet.ReadUInt16();
        record.maxMana = packet.ReadUInt16();
        record.gold = packet.ReadUInt32();
        // These two values arrive in the reverse of their order in the array.
        record.afterGold[1] = packet.ReadUInt16();
        record.afterGold[0] = packet.ReadUInt16();
    }
    if (version >= 2) {
        record.versionTwoValue = packet.ReadUInt16();
    }
    if (version >= 3) {
        record.versionThreeBytes[0] = packet.ReadByte();
        record.versionThreeBytes[1] = packet.ReadByte();
    }
    if (version >= 4) {
        for (uint16_t& value : record.versionFourValues) {
            value = packet.ReadUInt16();
        }
        record.versionFourWord = packet.ReadUInt32();
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }

    PlayState& state = ThePlayState();
    // Holds the latest record for any serial, not just the player's, which is why StatusSerial is
    // stored with it.
    state.Status = record;
    state.StatusSerial = serial;
    const bool isPlayer = IsPlayerSerial(serial);
    // Below version 1 the stats were not sent, and reporting them would announce a false change to
    // the defaults.
    if (isPlayer && version >= 1) {
        ReportStatChange("strength", state.strength, record.strength);
        ReportStatChange("dexterity", state.dexterity, record.dexterity);
        ReportStatChange("intelligence", state.intelligence, record.intelligence);
    }
    if (isPlayer && version >= 4) {
        state.versionFourWord = record.versionFourWord;
        RedrawSpellbookWindowsOfType(3);
    }
    DynamicObject* object = FindObjectBySerial(serial);
    Mobile* mobile = AsMobile(object);
    // Version 0 carries no stamina or mana, so storing its record would overwrite known values
    // with defaults.
    if (mobile != nullptr && version != 0) {
        mobile->hits = record.hits;
        mobile->maxHits = record.maxHits;
        mobile->stamina = record.stamina;
        mobile->maxStamina = record.maxStamina;
        mobile->mana = record.mana;
        mobile->maxMana = record.maxMana;
    }
    // Done before the object is tested, so a party member who is out of sight still gets a name.
    PartyRoster::SetName(serial, std::string_view(record.name.data()));
    if (object == nullptr) {
        DeleteAllTargetMarkers();
        return PacketStatus::Handled;
    }
    if (mobile != nullptr) {
        SetTargetMarkerHits(mobile, record.maxHits, record.hits);
    }
    ShowStatusRecord(object, record, renameFlag != 0);
    if (isPlayer) {
        ShowGoldInShopWindows(record.gold);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleMobileAttributesPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t maxHits = packet.ReadUInt16();
    const uint16_t hits = packet.ReadUInt16();
    const uint16_t maxMana = packet.ReadUInt16();
    const uint16_t mana = packet.ReadUInt16();
    const uint16_t maxStamina = packet.ReadUInt16();
    const uint16_t stamina = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    Mobile* mobile = AsMobile(FindObjectBySerial(serial));
    if (mobile == nullptr) {
        return PacketStatus::Handled;
    }
    // One flag covers all three maximums, while the current values are tracked separately. All
    // comparisons are made before the fields are overwritten.
    const bool maximumChanged =
        mobile->maxHits != maxHits || mobile->maxMana != maxMana || mobile->maxStamina != maxStamina;
    const bool hitsChanged = mobile->hits != hits;
    const bool manaChanged = mobile->mana != mana;
    const bool staminaChanged = mobile->stamina != stamina;
    mobile->maxHits = maxHits;
    mobile->hits = hits;
    mobile->maxMana = maxMana;
    mobile->mana = mana;
    mobile->maxStamina = maxStamina;
    mobile->stamina = stamina;
    SetTargetMarkerHits(mobile, maxHits, hits);
    SetStatusWindowsVital(mobile, StatusVital::Hits, hits, maxHits);
    SetStatusWindowsVital(mobile, StatusVital::Mana, mana, maxMana);
    SetStatusWindowsVital(mobile, StatusVital::Stamina, stamina, maxStamina);
    RedrawStatusWindows(mobile, maximumChanged, hitsChanged, manaChanged, staminaChanged);
    return PacketStatus::Handled;
}

PacketStatus HandleHitsPacket(PacketReader& packet) {
    return ApplyVital(packet, {&Mobile::maxHits, &Mobile::hits, StatusVital::Hits}, true);
}

PacketStatus HandleManaPacket(PacketReader& packet) {
    return ApplyVital(packet, {&Mobile::maxMana, &Mobile::mana, StatusVital::Mana}, false);
}

PacketStatus HandleStaminaPacket(PacketReader& packet) {
    return ApplyVital(packet, {&Mobile::maxStamina, &Mobile::stamina, StatusVital::Stamina}, false);
}

// The type byte selects the form: 0xFF and 0xDF carry one skill, 0xFE the skill names, and other
// values a list. Types 0 and 2 replace the stored skills, 1 and 3 fill the snapshot, and 2, 3 and
// 0xDF include caps; without one a cap of 1000 is used.
PacketStatus HandleSkillsPacket(PacketReader& packet) {
    const uint8_t type = packet.ReadByte();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    if (type == 0xFF || type == 0xDF) {
        const uint16_t skill = packet.ReadUInt16();
        const uint16_t value = packet.ReadUInt16();
        const uint16_t base = packet.ReadUInt16();
        const uint8_t lock = packet.ReadByte();
        const uint16_t cap = type == 0xDF ? packet.ReadUInt16() : 1000;
        // In the single form skill numbers start at 0 and serve directly as rows, so SkillCount
        // itself is already out of range.
        if (packet.IsBad() || skill >= SkillCount) {
            return PacketStatus::Malformed;
        }
        // Called while the old value is still stored; after StoreSkill it could no longer be
        // compared.
        ReportSkillChange(skill, value);
        StoreSkill(skill, value, base, lock, cap);
        RebuildSkillsWindow();
        return PacketStatus::Handled;
    }
    if (type == 0xFE) {
        const uint16_t count = packet.ReadUInt16();
        if (packet.IsBad() || count > SkillNameRows) {
            return PacketStatus::Malformed;
        }
        // Names are collected locally and copied at the end, so a packet cut off halfway leaves
        // the old names whole.
        std::array<SkillNameRow, SkillNameRows> names{};
        for (uint16_t i = 0; i < count; ++i) {
            names[i].flag = packet.ReadByte();
            const uint8_t length = packet.ReadByte();
            const std::span<const uint8_t> text = packet.ReadBytes(length);
            if (packet.IsBad()) {
                return PacketStatus::Malformed;
            }
            // The full length is consumed from the packet to stay in step with the next row, but a
            // long name is cut so that the last character of the row stays free.
            std::copy_n(text.begin(), std::min<size_t>(text.size(), SkillNameLength - 1),
                        names[i].name.begin());
        }
        std::copy_n(names.begin(), count, ThePlayState().SkillNames.begin());
        return PacketStatus::Handled;
    }

    struct Entry {
        uint16_t id;
        uint16_t value;
        uint16_t base;
        uint8_t lock;
        uint16_t cap;
    };
    std::vector<Entry> entries;
    const bool withCaps = type == 2 || type == 3;
    // Stops at a zero id, after SkillCount entries, or when no further id fits, so the list may
    // also end with the packet.
    while (entries.size() < SkillCount && packet.Fits(2)) {
        Entry entry{};
        entry.id = packet.ReadUInt16();
        if (entry.id == 0) {
            break;
        }
        entry.value = packet.ReadUInt16();
        entry.base = packet.ReadUInt16();
        entry.lock = packet.ReadByte();
        entry.cap = withCaps ? packet.ReadUInt16() : 1000;
        // Ids in the list start at 1, so SkillCount is the highest valid one. Id 1 becomes row 0
        // below, and id SkillCount the last row.
        if (packet.IsBad() || entry.id > SkillCount) {
            return PacketStatus::Malformed;
        }
        entries.push_back(entry);
    }

    // Opened before the values are stored, because StoreSkill passes each row on to the window.
    if (IsSkillsWindowPendingOpen()) {
        OpenSkillsWindow();
    }
    PlayState& state = ThePlayState();
    const bool snapshot = type == 1 || type == 3;
    // A full list replaces everything, so skills it leaves out end up at zero instead of keeping
    // old values.
    if (type == 0 || type == 2) {
        state.skillValues = {};
        state.skillBases = {};
        state.skillLocks = {};
        state.skillCaps = {};
    }
    if (snapshot) {
        OpenSkillSnapshot();
    }
    for (const Entry& entry : entries) {
        const int32_t row = entry.id - 1;
        if (snapshot) {
            SetSnapshotSkill(row, entry.value, entry.base, entry.lock, entry.cap);
        } else if (type == 0 || type == 2) {
            StoreSkill(row, entry.value, entry.base, entry.lock, entry.cap);
        }
    }
    RebuildSkillsWindow();
    if (snapshot) {
        RebuildSkillSnapshot();
    }
    return PacketStatus::Handled;
}

PacketStatus HandleNameReplyPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const std::string name(packet.ReadFixedText(NameFieldWidth));
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The name goes both to a waiting input and to the name plate of that serial. No object lookup
    // is made, so this works for serials not in the world as well.
    GiveNameToNameReplyInput(name);
    SetNamePlateText(serial, name);
    return PacketStatus::Handled;
}
