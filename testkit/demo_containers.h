#pragma once

#include "testkit/world_packets.h"

#include <cstdint>
#include <map>
#include <optional>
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

    // What a player entering the world is told of: the chest on the ground, and both containers'
    // windows opened.
    std::vector<std::vector<uint8_t>> EnterWorld(uint16_t chestX, uint16_t chestY);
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
    // Puts an item into the backpack (back from a trade, or received in one) and describes it there.
    std::vector<uint8_t> PutInBackpack(ContainedItem item, uint16_t x, uint16_t y);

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
    std::map<uint32_t, Kept> items_;
    std::optional<Kept> carried_;
    uint32_t nextSerial_ = 0x40001100u;
};

} // namespace testkit
