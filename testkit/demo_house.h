#pragma once

#include "testkit/demo_house_plan.h"
#include "testkit/demo_sight.h"

#include <cstdint>
#include <vector>

namespace testkit {

inline constexpr uint32_t DemoHouseSerial = 0x40002110u;
// The house stands south-east of the player's start, its plot clear of the demo world's buildings,
// trees and torches: the player taken into it stands under nothing but the house itself.
inline constexpr int16_t DemoHouseOffsetX = 6, DemoHouseOffsetY = 17;
// The house's sign beside the player's start: using it begins the customisation.
inline constexpr uint32_t DemoHouseSignSerial = 0x40002111u;
// The server's side of the house the demo player owns: it tells the revision of its design, sends the
// design when asked, and while the player customises it keeps a working copy that the design commands
// change and a commit makes the house's own.
class DemoHouse {
  public:
    // The player as the server last told the client: the moves keep his skin's hue and his facing,
    // which the client takes from every update of the player.
    struct Player {
        uint32_t serial = 0;
        uint16_t body = 0;
        uint16_t hue = 0;
        uint8_t direction = 0;
        int16_t x = 0, y = 0, z = 0;
    };

    DemoHouse();

    // The house and its sign standing near the player at (x, y), and the revision of its design.
    std::vector<std::vector<uint8_t>> Arrival(uint16_t x, uint16_t y);
    // The house (with the revision of its design) and its sign as two things of the world around the
    // start at (x, y): the client forgets the house once none of it lies within its range, and is told
    // of it again, design and all, when the player comes back.
    std::vector<DemoSight::Thing> Sighting(uint16_t x, uint16_t y);
    // The answers to a packet of the player's: nothing when it is not for the house. Beginning the
    // design and changing floors move the player.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& packet, Player& player);

    // How far the house's farthest piece lies from its centre, on either axis.
    int Reach() const;

    // The player left the world: a design begun and not committed is dropped.
    void Leave();
    bool IsCustomising() const { return customising_; }
    uint32_t Revision() const { return revision_; }
    const std::vector<DemoHousePiece>& Committed() const { return committed_; }
    const std::vector<DemoHousePiece>& Working() const { return working_; }

  private:
    std::vector<uint8_t> DesignPacket() const;
    std::vector<uint8_t> RevisionPacket() const;
    std::vector<uint8_t> CustomisationPacket(uint8_t kind) const;
    std::vector<uint8_t> MovePlayer(Player& player, int16_t z) const;
    std::vector<std::vector<uint8_t>> DesignCommand(const std::vector<uint8_t>& packet, Player& player);
    // The working copy changed: a new revision, sent at once.
    std::vector<std::vector<uint8_t>> Changed();

    uint16_t x_ = 0, y_ = 0;
    bool customising_ = false;
    int32_t floor_ = 1;
    uint32_t revision_ = 1;
    std::vector<DemoHousePiece> committed_;
    std::vector<DemoHousePiece> working_;
    std::vector<DemoHousePiece> backup_;
};

} // namespace testkit
