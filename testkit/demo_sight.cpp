/*
 * Works out which world things a client at a given cell still knows, and which must be described
 * to it again. Enter starts from a clean slate and records what is in range. Grant changes the
 * range without touching the held set, so its effect shows at the next Refresh. Refresh compares
 * each thing with that set and returns the packets of the newly held ones.
 */
#include "testkit/demo_sight.h"

#include <algorithm>
#include <cstdlib>

namespace testkit {

namespace {

constexpr uint32_t AmountBit = 0x80000000u;
constexpr uint16_t IncrementBit = 0x8000;
constexpr uint16_t CoordinateBits = 0x3FFF;

uint16_t U16At(const std::vector<uint8_t>& packet, size_t at) {
    return static_cast<uint16_t>(packet[at] << 8 | packet[at + 1]);
}

uint32_t U32At(const std::vector<uint8_t>& packet, size_t at) {
    return static_cast<uint32_t>(U16At(packet, at)) << 16 | U16At(packet, at + 2);
}

} // namespace

std::optional<DemoSight::Place> DemoSight::PlaceOf(const std::vector<uint8_t>& packet) {
    if (packet.size() >= 13 && packet[0] == 0x78) {
        return Place{U32At(packet, 3), U16At(packet, 9), U16At(packet, 11)};
    }
    if (packet.size() < 13 || packet[0] != 0x1A) {
        return std::nullopt;
    }
    // serial (its top bit: an amount follows), graphic (its top bit: an increment byte follows).
    const uint32_t serial = U32At(packet, 3);
    // Each flagged field pushes the coordinates back: with both top bits set they start at 9 + 1 +
    // 2 = 12, so the packet needs 16 bytes.
    size_t at = 9;
    at += (U16At(packet, 7) & IncrementBit) != 0 ? 1 : 0;
    at += (serial & AmountBit) != 0 ? 2 : 0;
    if (at + 4 > packet.size()) {
        return std::nullopt;
    }
    return Place{serial & ~AmountBit, U16At(packet, at) & CoordinateBits,
                 U16At(packet, at + 2) & CoordinateBits};
}

bool DemoSight::Within(const Place& place, int x, int y) const {
    // A reach of 3 at range 18 holds the thing up to 21 cells away on either axis.
    const auto reach = reach_.find(place.serial);
    const int range = range_ + (reach != reach_.end() ? reach->second : 0);
    return std::abs(place.x - x) <= range && std::abs(place.y - y) <= range;
}

void DemoSight::Enter(int x, int y, const std::vector<Thing>& things) {
    range_ = LargestRange;
    held_.clear();
    for (const Thing& thing : things) {
        if (const std::optional<Place> place = thing.empty() ? std::nullopt : PlaceOf(thing.front());
            place && Within(*place, x, y)) {
            held_.insert(place->serial);
        }
    }
}

int DemoSight::Grant(int range) {
    range_ = std::clamp(range, SmallestRange, LargestRange);
    return range_;
}

std::vector<std::vector<uint8_t>> DemoSight::Refresh(int x, int y, const std::vector<Thing>& things) {
    std::vector<std::vector<uint8_t>> told;
    for (const Thing& thing : things) {
        const std::optional<Place> place = thing.empty() ? std::nullopt : PlaceOf(thing.front());
        if (!place) {
            continue;
        }
        if (!Within(*place, x, y)) {
            // Dropping the serial here is what makes a later return count as new. For a serial
            // already held, insert reports false and nothing is sent twice.
            held_.erase(place->serial);
        } else if (held_.insert(place->serial).second) {
            told.insert(told.end(), thing.begin(), thing.end());
        }
    }
    return told;
}

} // namespace testkit
