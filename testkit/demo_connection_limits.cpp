#include "testkit/demo_connection_limits.h"

#include <algorithm>

namespace testkit {

DemoConnectionLimits::DemoConnectionLimits(size_t descriptorLimit, size_t most, size_t mostPerAddress) {
    const size_t spare = descriptorLimit > 2 * ReservedDescriptors ? descriptorLimit - ReservedDescriptors
                                                                   : descriptorLimit / 2;
    most_ = most != 0 ? most : std::clamp<size_t>(spare, 1, MostConnections);
    // No one address takes more than half of them.
    mostPerAddress_ = mostPerAddress != 0 ? mostPerAddress : std::clamp<size_t>(most_ / 2, 1, MostPerAddress);
}

namespace {

bool IsLoopback(uint32_t address) {
    return address >> 24 == 127;
}

} // namespace

bool DemoConnectionLimits::Admit(uint32_t address) {
    size_t& fromAddress = byAddress_[address];
    if (open_ >= most_ || (fromAddress >= mostPerAddress_ && !IsLoopback(address))) {
        if (fromAddress == 0) {
            byAddress_.erase(address);
        }
        return false;
    }
    ++fromAddress;
    ++open_;
    return true;
}

void DemoConnectionLimits::Release(uint32_t address) {
    const auto found = byAddress_.find(address);
    if (found == byAddress_.end()) {
        return;
    }
    --open_;
    if (--found->second == 0) {
        byAddress_.erase(found);
    }
    // A descriptor is free again: the listeners may take the connections waiting for one.
    pausedUntil_ = {};
}

} // namespace testkit
