#pragma once

#include "testkit/world_packets.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace testkit {

// The containers of the demo world and what lies in them: the backpack on the ground, a chest beside
// it holding a stack of coins, and the player's hands while an item is carried. Items can be opened,
// lifted and dropped into a container, onto a stack, onto a mobile or on the ground; the answers are
// what a server sends.
class DemoContainers {
  public:
    static constexpr uint32_t ChestSerial = 0x40001020u;

    // The backpack lies on the ground and the client knows its contents already.
    DemoContainers(uint32_t backpackSerial, const std::vector<ContainedItem>& backpackContents);

    // What a player entering the world is told of: the chest and what else lies on the ground, and
    // both containers' windows opened.
    std::vector<std::vector<uint8_t>> EnterWorld(uint16_t chestX, uint16_t chestY);
    // What lies in the container now, as one contents packet.
    std::vector<uint8_t> Contents(uint32_t container) const;
    // The things lying on the ground, one object packet each: the chest and what was dropped there.
    std::vector<std::vector<uint8_t>> OnGround() const;
    // Whether the request is one of these containers' (a use of one of them, a lift, a drop, an
    // equip request) and the answers to it.
    bool Handles(const std::vector<uint8_t>& packet) const;
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& packet);

    // Where an item is now, for tests and the log.
    std::optional<ContainedItem> Find(uint32_t serial) const;

    // The item the player carries, when it is this one.
    bool Carries(uint32_t serial) const { return carried_ && carried_->item.serial == serial; }
    // Hands the carried item over to someone else (a trade); it is no longer kept here.
    std::optional<ContainedItem> TakeCarried();
    // The player left the world with an item in hand: it goes into the backpack rather than lost.
    void PutBackCarried();
    // Puts an item into the backpack (back from a trade, or received in one) and describes it there.
    std::vector<uint8_t> PutInBackpack(ContainedItem item, uint16_t x, uint16_t y);

    // The gold the player has: the coins in the backpack.
    uint32_t Gold() const;
    // The weight the player has on him, in stones: what the backpack holds and what he carries. Coins
    // weigh a stone for every whole hundred, anything else a stone apiece.
    uint16_t Weight() const;
    // Takes that much gold out of the backpack's coins (no more than Gold()); the piles' new amounts.
    std::vector<std::vector<uint8_t>> Pay(uint32_t amount);
    // Puts things into the backpack, on a pile of the same kind where it has room, else as a pile of
    // its own; the piles' new amounts.
    std::vector<std::vector<uint8_t>> Add(uint16_t graphic, uint16_t hue, uint32_t amount);
    // Takes up to that many of a thing out of the backpack: how many were taken and the packet that
    // tells it (the pile's new amount, or its removal). Nothing for a thing that is not in it.
    std::optional<std::pair<uint16_t, std::vector<uint8_t>>> Take(uint32_t serial, uint16_t amount);

  private:
    struct Kept {
        ContainedItem item;
        bool onGround = false;
        int8_t z = 0;
    };
    std::vector<uint8_t> Describe(const Kept& kept) const;
    std::vector<std::vector<uint8_t>> Open(uint32_t serial) const;
    std::vector<std::vector<uint8_t>> Lift(uint32_t serial, uint16_t amount);
    std::vector<std::vector<uint8_t>> Drop(uint32_t serial, uint16_t x, uint16_t y, int8_t z,
                                           uint32_t target);

    uint32_t backpackSerial_;
    uint16_t chestX_ = 0, chestY_ = 0;
    std::map<uint32_t, Kept> items_;
    std::optional<Kept> carried_;
    uint32_t nextSerial_ = 0x40001100u;
};

} // namespace testkit
