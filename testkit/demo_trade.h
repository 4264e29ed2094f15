#pragma once

#include "testkit/demo_containers.h"

#include <cstdint>
#include <vector>

namespace testkit {

// The villager's secure trade with one player. An item the player carries onto her opens the trade:
// the item lies in the player's trade box, she puts coins into hers and accepts at once. Further
// items dropped into the player's box are added (and she accepts again); when the player accepts
// the trade completes: her coins go into the player's backpack and the player's items stay with her.
// A cancel gives the player's items back into the backpack.
class DemoTrade {
  public:
    static constexpr uint32_t OwnBoxSerial = 0x40001200u;
    static constexpr uint32_t PartnerBoxSerial = 0x40001201u;
    // A container graphic of the demo's tile data.
    static constexpr uint16_t BoxGraphic = 0x1E5E;
    static constexpr uint16_t OfferAmount = 50;
    static constexpr const char* PartnerName = "Mira";

    // Whether the packet is the trade's: a carried item dropped onto the villager or into the open
    // trade's box, or the player's accept or cancel (0x6F).
    bool Handles(const std::vector<uint8_t>& packet, const DemoContainers& containers) const;
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& packet, uint32_t player,
                                             DemoContainers& containers);
    bool IsOpen() const { return open_; }
    // The player left the world with the trade open: it is cancelled, the given items going back into
    // the backpack.
    void Cancel(DemoContainers& containers);
    // The serial of the coins the villager offers in the current (or next) trade.
    uint32_t OfferSerial() const { return offerSerial_; }

  private:
    std::vector<std::vector<uint8_t>> Give(const std::vector<uint8_t>& drop, uint32_t player,
                                           DemoContainers& containers);
    std::vector<std::vector<uint8_t>> Close(bool completed, DemoContainers& containers);

    bool open_ = false;
    std::vector<ContainedItem> given_;
    uint32_t offerSerial_ = 0x40001300u;
};

} // namespace testkit
