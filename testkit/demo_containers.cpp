/*
 * Keeps the demo's items in one map by serial and turns the client's use, lift, drop and equip
 * requests into changes to it and reply packets. A lifted item moves out of the map into carried_,
 * so it is never in both; a drop, an equip or a hand-over empties the hand again. Handles has to
 * accept a packet before Answer gets it, because the drop and equip branches use carried_ without
 * testing it. The gold, payment and stock methods work on the same map and look only at what lies
 * in the backpack, though Weight adds the item in hand.
 */
#include "testkit/demo_containers.h"

#include "testkit/demo_container_art.h"

#include "resources/tile_data.h"
#include "testkit/demo_packet_reads.h"
#include "testkit/server_protocol.h"

#include <algorithm>

namespace testkit {

namespace {

using namespace DemoContainerGraphics;

constexpr uint16_t BackpackArt = 60;
constexpr uint16_t ChestArt = 73;
// As a drop's x or y this means that no spot was given, and Drop then picks one itself.
constexpr uint16_t Ground = 0xFFFF;
// As a drop's target this means the ground instead of a container, stack or mobile.
constexpr uint32_t GroundSerial = 0xFFFFFFFFu;
constexpr uint8_t CannotLift = 0;
constexpr uint8_t AlreadyCarrying = 5;
// The most one pile holds, and where a new pile lands in the backpack.
constexpr uint32_t MaxPile = 60000;
constexpr uint16_t NewPileX = 140, NewPileY = 110;
constexpr uint32_t CoinsPerStone = 100;
// Where a thing put into the backpack without a place of its own lands.
constexpr uint16_t LeftBehindX = 70, LeftBehindY = 110;

} // namespace

// Neither the backpack nor the chest is itself an entry in items_, which is why Lift refuses both.
// The given contents must stay clear of serials from 0x40001100 up, since nextSerial_ hands those
// out to new piles.
DemoContainers::DemoContainers(uint32_t backpackSerial, const std::vector<ContainedItem>& backpackContents)
    : backpackSerial_(backpackSerial) {
    for (const ContainedItem& item : backpackContents) {
        items_[item.serial] = {item, false, 0};
    }
    items_[0x40001021u] = {{0x40001021u, Coins, 0, 250, 60, 120, ChestSerial, 0}, false, 0};
    items_[0x40001022u] = {{0x40001022u, Potion, 0, 1, 110, 130, ChestSerial, 0x0035}, false, 0};
}

std::vector<std::vector<uint8_t>> DemoContainers::EnterWorld(uint16_t chestX, uint16_t chestY) {
    // The position has to be stored before OnGround runs, which puts it into the chest's packet.
    chestX_ = chestX;
    chestY_ = chestY;
    std::vector<std::vector<uint8_t>> packets = OnGround();
    // Both open at once, so that their items can be dragged before the world view picks objects.
    for (const uint32_t serial : {backpackSerial_, ChestSerial}) {
        for (std::vector<uint8_t>& packet : Open(serial)) {
            packets.push_back(std::move(packet));
        }
    }
    return packets;
}

std::vector<std::vector<uint8_t>> DemoContainers::OnGround() const {
    // The chest has no entry in items_, so its packet is built here from the stored position.
    std::vector<std::vector<uint8_t>> packets{
        WorldItemPacket({.serial = ChestSerial, .graphic = Chest, .x = chestX_, .y = chestY_})};
    for (const auto& [serial, kept] : items_) {
        if (kept.onGround) {
            packets.push_back(Describe(kept));
        }
    }
    return packets;
}

bool DemoContainers::Handles(const std::vector<uint8_t>& packet) const {
    switch (packet[0]) {
    case 0x06: {
        // The top bit is not part of the serial: 0xC0001020 is a use of the chest, 0x40001020.
        // Answer strips it in the same way.
        const uint32_t serial = ReadU32(packet, 1) & 0x7FFFFFFFu;
        return serial == ChestSerial || serial == backpackSerial_;
    }
    case 0x07:
        // Every lift is claimed, even of an unknown item, so that Lift can send the refusal.
        return true;
    case 0x08:
    case 0x13:
        // This check is what guarantees Answer a filled carried_ for drops and equips.
        return carried_ && carried_->item.serial == ReadU32(packet, 1);
    default:
        return false;
    }
}

std::vector<std::vector<uint8_t>> DemoContainers::Answer(const std::vector<uint8_t>& packet) {
    switch (packet[0]) {
    case 0x06:
        return Open(ReadU32(packet, 1) & 0x7FFFFFFFu);
    case 0x07:
        return Lift(ReadU32(packet, 1), ReadU16(packet, 5));
    case 0x08:
        // The height is a signed byte, so 0xFB means -5.
        return Drop(ReadU32(packet, 1), ReadU16(packet, 5), ReadU16(packet, 7),
                    static_cast<int8_t>(packet[9]), ReadU32(packet, 10));
    case 0x13: {
        // Copied out before the reset destroys it. A worn item is not put back into the map, so
        // Find and Weight no longer see it.
        Kept worn = *carried_;
        carried_.reset();
        return {EquipItemPacket(worn.item.serial, worn.item.graphic, 0, packet[5], ReadU32(packet, 6),
                                worn.item.hue),
                MakeServerPacket(0x29, {})};
    }
    default:
        return {};
    }
}

std::optional<ContainedItem> DemoContainers::TakeCarried() {
    std::optional<ContainedItem> taken;
    if (carried_) {
        taken = carried_->item;
        carried_.reset();
    }
    return taken;
}

void DemoContainers::PutBackCarried() {
    // The packet that describes the item is dropped here, as the player it would go to has left.
    if (const std::optional<ContainedItem> carried = TakeCarried()) {
        PutInBackpack(*carried, LeftBehindX, LeftBehindY);
    }
}

// Any container and position the item came with are overwritten, and an entry with the same serial
// is replaced. The item is not merged into a similar pile.
std::vector<uint8_t> DemoContainers::PutInBackpack(ContainedItem item, uint16_t x, uint16_t y) {
    item.containerSerial = backpackSerial_;
    item.x = x;
    item.y = y;
    Kept& kept = items_[item.serial];
    kept = {item, false, 0};
    return Describe(kept);
}

uint32_t DemoContainers::Gold() const {
    uint32_t gold = 0;
    for (const auto& [serial, kept] : items_) {
        // Coins in the chest, on the ground or in hand do not count.
        if (!kept.onGround && kept.item.containerSerial == backpackSerial_ && kept.item.graphic == Coins) {
            gold += kept.item.amount;
        }
    }
    return gold;
}

uint16_t DemoContainers::Weight() const {
    const auto weightOf = [](const ContainedItem& item) -> uint32_t {
        // Each pile is rounded down by itself: two piles of 150 coins weigh 1 stone each, 2
        // together and not 3.
        return item.graphic == Coins ? item.amount / CoinsPerStone : item.amount;
    };
    uint32_t weight = carried_ ? weightOf(carried_->item) : 0;
    for (const auto& [serial, kept] : items_) {
        if (!kept.onGround && kept.item.containerSerial == backpackSerial_) {
            weight += weightOf(kept.item);
        }
    }
    // Capped before narrowing, because a larger sum would wrap round to a small weight.
    return static_cast<uint16_t>(std::min<uint32_t>(weight, UINT16_MAX));
}

// Empties piles in order of serial until the amount is met: paying 50 from piles of 30 and 200
// deletes the first and leaves 180 in the second. A shortfall is not reported, so compare with
// Gold() first.
std::vector<std::vector<uint8_t>> DemoContainers::Pay(uint32_t amount) {
    std::vector<std::vector<uint8_t>> told;
    for (auto kept = items_.begin(); kept != items_.end() && amount > 0;) {
        ContainedItem& item = kept->second.item;
        if (kept->second.onGround || item.containerSerial != backpackSerial_ || item.graphic != Coins) {
            ++kept;
            continue;
        }
        const uint16_t taken = static_cast<uint16_t>(std::min<uint32_t>(amount, item.amount));
        amount -= taken;
        item.amount = static_cast<uint16_t>(item.amount - taken);
        if (item.amount == 0) {
            // The packet is built before the erase, which ends the life of item. The iterator then
            // continues from what erase returns.
            told.push_back(DeleteObjectPacket(item.serial));
            kept = items_.erase(kept);
        } else {
            told.push_back(Describe(kept->second));
            ++kept;
        }
    }
    return told;
}

std::vector<std::vector<uint8_t>> DemoContainers::Add(uint16_t graphic, uint16_t hue, uint32_t amount) {
    std::vector<std::vector<uint8_t>> told;
    // Coins and potions pile up; anything else comes one by one.
    const uint32_t pileSize = graphic == Coins || graphic == Potion ? MaxPile : 1;
    // Existing piles are topped up first: adding 100 coins to a pile of 59950 puts 50 there and
    // leaves 50 for a new pile.
    for (auto& [serial, kept] : items_) {
        ContainedItem& item = kept.item;
        // Skipping full piles avoids packets for unchanged items and keeps the subtraction below
        // from going under zero.
        if (amount == 0 || pileSize == 1 || kept.onGround || item.containerSerial != backpackSerial_ ||
            item.graphic != graphic || item.hue != hue || item.amount >= MaxPile) {
            continue;
        }
        const uint16_t added = static_cast<uint16_t>(std::min<uint32_t>(amount, MaxPile - item.amount));
        item.amount = static_cast<uint16_t>(item.amount + added);
        amount -= added;
        told.push_back(Describe(kept));
    }
    // What remains is split into new piles, each with its own serial: 130000 coins become 60000,
    // 60000 and 10000, and three books become three entries.
    for (; amount > 0; ++nextSerial_) {
        const uint16_t pile = static_cast<uint16_t>(std::min(amount, pileSize));
        amount -= pile;
        Kept& kept = items_[nextSerial_];
        kept = {{nextSerial_, graphic, 0, pile, NewPileX, NewPileY, backpackSerial_, hue}, false, 0};
        told.push_back(Describe(kept));
    }
    return told;
}

std::optional<std::pair<uint16_t, std::vector<uint8_t>>> DemoContainers::Take(uint32_t serial,
                                                                              uint16_t amount) {
    const auto kept = items_.find(serial);
    if (kept == items_.end() || kept->second.onGround ||
        kept->second.item.containerSerial != backpackSerial_ || amount == 0) {
        return std::nullopt;
    }
    ContainedItem& item = kept->second.item;
    // Asking for more than the pile holds takes the whole pile, and the returned count tells the
    // caller so.
    const uint16_t taken = std::min(amount, item.amount);
    item.amount = static_cast<uint16_t>(item.amount - taken);
    if (item.amount > 0) {
        return std::pair{taken, Describe(kept->second)};
    }
    items_.erase(kept);
    // Uses the parameter because item refers to an entry that is now gone.
    return std::pair{taken, DeleteObjectPacket(serial)};
}

// Returns a copy, and nothing for an item in hand, which Carries answers for instead.
std::optional<ContainedItem> DemoContainers::Find(uint32_t serial) const {
    const auto found = items_.find(serial);
    return found != items_.end() ? std::optional(found->second.item) : std::nullopt;
}

// The same x and y are world coordinates for an item on the ground and a place in the window for
// one in a container, so onGround decides which packet fits.
std::vector<uint8_t> DemoContainers::Describe(const Kept& kept) const {
    if (kept.onGround) {
        return WorldItemPacket({.serial = kept.item.serial,
                                .graphic = kept.item.graphic,
                                .amount = kept.item.amount,
                                .x = kept.item.x,
                                .y = kept.item.y,
                                .z = kept.z,
                                .hue = kept.item.hue});
    }
    return ContainerItemPacket(kept.item);
}

std::vector<uint8_t> DemoContainers::Contents(uint32_t container) const {
    std::vector<ContainedItem> contents;
    for (const auto& [itemSerial, kept] : items_) {
        if (!kept.onGround && kept.item.containerSerial == container) {
            contents.push_back(kept.item);
        }
    }
    return ContainerContentsPacket(contents);
}

std::vector<std::vector<uint8_t>> DemoContainers::Open(uint32_t serial) const {
    // The window packet goes ahead of the contents that fill it. Any serial but the chest's gets
    // the backpack's picture.
    return {OpenContainerPacket(serial, serial == ChestSerial ? ChestArt : BackpackArt), Contents(serial)};
}

std::vector<std::vector<uint8_t>> DemoContainers::Lift(uint32_t serial, uint16_t amount) {
    // Only the items kept here can be lifted, one at a time; the client puts anything else back.
    if (carried_ || !items_.contains(serial)) {
        // A full hand is reported first, even when the item is unknown as well.
        return {MakeServerPacket(0x27, {carried_ ? AlreadyCarrying : CannotLift})};
    }
    Kept& kept = items_.at(serial);
    std::vector<std::vector<uint8_t>> answers;
    // Lifting 40 of 250 coins leaves 210 under a new serial, while the 40 in hand keep the old
    // one. An amount of 0, or one not below the pile's, lifts it whole, with no packet in answer.
    if (amount != 0 && amount < kept.item.amount) {
        // The rest stays behind under a serial of its own; the client forgot the whole stack.
        Kept rest = kept;
        rest.item.serial = nextSerial_++;
        rest.item.amount = static_cast<uint16_t>(kept.item.amount - amount);
        kept.item.amount = amount;
        answers.push_back(Describe(rest));
        // Inserting into a std::map leaves references to other entries valid, so kept may be used
        // up to the erase below.
        items_[rest.item.serial] = rest;
    }
    carried_ = items_.at(serial);
    items_.erase(serial);
    return answers;
}

std::vector<std::vector<uint8_t>> DemoContainers::Drop(uint32_t serial, uint16_t x, uint16_t y, int8_t z,
                                                       uint32_t target) {
    Kept dropped = *carried_;
    carried_.reset();
    const auto partner = items_.find(target);
    if (partner != items_.end() && partner->second.item.graphic == dropped.item.graphic &&
        partner->second.item.hue == dropped.item.hue) {
        partner->second.item.amount =
            static_cast<uint16_t>(partner->second.item.amount + dropped.item.amount);
        return {DeleteObjectPacket(serial), Describe(partner->second), MakeServerPacket(0x29, {})};
    }
    if (target == GroundSerial) {
        dropped.onGround = true;
        dropped.z = z;
        dropped.item.containerSerial = 0;
    } else {
        // An item lifted off the ground still has this set, and Describe would go on showing it
        // there.
        dropped.onGround = false;
        // On a mobile it goes into the player's backpack; into a container where it was let go.
        dropped.item.containerSerial =
            target == ChestSerial || target == backpackSerial_ ? target : backpackSerial_;
        // The given spot only makes sense inside the container that was aimed at. When a drop on a
        // mobile is redirected to the backpack, its coordinates are replaced by 70, 110.
        if (x == Ground || y == Ground || dropped.item.containerSerial != target) {
            x = LeftBehindX;
            y = LeftBehindY;
        }
    }
    dropped.item.x = x;
    dropped.item.y = y;
    // Lift took the entry out, so this puts it back under the serial the client already uses for
    // it.
    items_[serial] = dropped;
    return {Describe(dropped), MakeServerPacket(0x29, {})};
}

} // namespace testkit
