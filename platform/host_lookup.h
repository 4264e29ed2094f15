#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The IPv4 addresses of a host name (most significant byte first in each value); empty when the name
// does not resolve.
std::vector<uint32_t> LookUpHostAddresses(const std::string& hostName);

} // namespace platform
