#include "platform/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform {

std::vector<uint32_t> LookUpHostAddresses(const std::string& hostName) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver may list one address several times, once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<uint32_t> addresses;
    if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0) {
        return addresses;
    }
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        addresses.push_back(ntohl(address->sin_addr.s_addr));
    }
    freeaddrinfo(found);
    return addresses;
}

} // namespace platform
