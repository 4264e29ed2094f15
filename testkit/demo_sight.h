#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace testkit {

// What the client holds of the demo world. The client forgets every object that lies farther than its
// update range from the player (per axis), so the server tells it again of a thing that comes back
// within that range: after the player's step, the dog's, or a larger range.
class DemoSight {
  public:
    static constexpr int LargestRange = 18;
    static constexpr int SmallestRange = 5;

    // A thing of the world: the packets that describe it, the first of them an object packet (0x1A)
    // or a mobile packet (0x78), which names it and its place.
    using Thing = std::vector<std::vector<uint8_t>>;

    struct Place {
        uint32_t serial = 0;
        int x = 0, y = 0;
    };
    // The serial and place an object or mobile packet names; nothing for another or a short packet.
    static std::optional<Place> PlaceOf(const std::vector<uint8_t>& packet);

    // The player entered the world and was told of every thing within range.
    void Enter(int x, int y, const std::vector<Thing>& things);
    // The range the client asked for (0xC8), held within what the client may ask; the one granted.
    int Grant(int range);
    int Range() const { return range_; }
    // The player at (x, y) now: what the client is to be told, the packets of every thing within range
    // that it does not hold; the things beyond the range count as forgotten.
    std::vector<std::vector<uint8_t>> Refresh(int x, int y, const std::vector<Thing>& things);
    bool Holds(uint32_t serial) const { return held_.contains(serial); }
    // The client keeps a multi as long as any of it lies within its range: the thing of that serial
    // is held so many cells farther than its place.
    void SetReach(uint32_t serial, int cells) { reach_[serial] = cells; }

  private:
    bool Within(const Place& place, int x, int y) const;

    int range_ = LargestRange;
    std::set<uint32_t> held_;
    std::map<uint32_t, int> reach_;
};

} // namespace testkit
