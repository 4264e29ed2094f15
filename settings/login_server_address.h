#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lets tests answer host-name look-ups of ResolveHostAddress themselves.
using HostLookupFunction = std::vector<uint32_t> (*)(const std::string& hostName);
void SetHostLookupForTest(HostLookupFunction lookup);
