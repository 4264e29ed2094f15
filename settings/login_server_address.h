#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lets tests answer the host-name look-ups of the connections themselves.
using HostLookupFunction = std::vector<uint32_t> (*)(const std::string& hostName);
void SetHostLookupForTest(HostLookupFunction lookup);

// A login server's "host,port" text: the name to look up and the port after the comma (0 without).
struct HostNameAndPort {
    std::string host;
    int port = 0;
};
HostNameAndPort SplitHostNameAndPort(const char* text);
// The host-name look-up (the test's when one is set); it runs on a worker thread.
HostLookupFunction CurrentHostLookup();
// One of a host's addresses, the next one at every call as a round robin; 0 when there are none.
uint32_t PickHostAddress(const std::vector<uint32_t>& addresses);
