/*
 * Reads server addresses from text, in dotted or host-name form, and picks among the addresses of
 * a host. IsDottedAddressWithPort judges the shape of a text, while ParseDottedAddressWithPort
 * judges the ranges of its numbers, and neither calls the other. The look-up function and the
 * round-robin index share one context object, so setting a look-up also starts the index again at
 * 0.
 */
#include "settings/login_server_address.h"

#include "core/hook_tables.h"
#include "platform/host_lookup.h"
#include "settings/preferences.h"

#include <cstdio>
#include <string>

namespace {

struct HostAddressChoice {
    HostLookupFunction lookup = platform::LookUpHostAddresses;
    // Picks the next of a host's addresses on every call, across all hosts, as a round robin.
    size_t nextIndex = 0;
};

HostLookupFunction& HostLookup() {
    return ContextObject<HostAddressChoice>().lookup;
}

size_t& NextAddressIndex() {
    return ContextObject<HostAddressChoice>().nextIndex;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from text[at]; the count of them.
int CountDigits(const char* text, int at) {
    int count = 0;
    while (IsDigit(text[at + count])) {
        ++count;
    }
    return count;
}

} // namespace

void SetHostLookupForTest(HostLookupFunction lookup) {
    // Null brings the platform's look-up back.
    HostLookup() = lookup != nullptr ? lookup : platform::LookUpHostAddresses;
    NextAddressIndex() = 0;
}

bool IsDottedAddressWithPort(const char* text) {
    if (text == nullptr) {
        return false;
    }
    int at = 0;
    for (int group = 0; group < 4; ++group) {
        const int digits = CountDigits(text, at);
        // Digits are counted, not valued, so 999 passes as a group here and is refused by the
        // parser's range check.
        if (digits < 1 || digits > 3) {
            return false;
        }
        at += digits;
        if (text[at] != (group < 3 ? '.' : ',')) {
            return false;
        }
        ++at;
    }
    const int portDigits = CountDigits(text, at);
    return portDigits == 4 || portDigits == 5;
}

bool ParseDottedAddressWithPort(const char* text, uint32_t& address, uint16_t& port) {
    int a = 0, b = 0, c = 0, d = 0, p = 0;
    // text must not be null here. The outputs are written after the last check, so a failure
    // leaves them as they were.
    if (std::sscanf(text, "%d.%d.%d.%d,%d", &a, &b, &c, &d, &p) != 5) {
        return false;
    }
    for (const int octet : {a, b, c, d}) {
        if (octet < 0 || octet > 255) {
            return false;
        }
    }
    if (p < 1 || p > 65535) {
        return false;
    }
    address = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
              static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d);
    port = static_cast<uint16_t>(p);
    return true;
}

HostNameAndPort SplitHostNameAndPort(const char* text) {
    const std::string value = text != nullptr ? text : "";
    const size_t comma = value.find(',');
    // Without a comma find gives npos, and substr then takes the whole text as the host.
    HostNameAndPort split{value.substr(0, comma), 0};
    if (comma != std::string::npos) {
        std::sscanf(value.c_str() + comma + 1, "%d", &split.port);
    }
    return split;
}

HostLookupFunction CurrentHostLookup() {
    return HostLookup();
}

uint32_t PickHostAddress(const std::vector<uint32_t>& addresses) {
    if (addresses.empty()) {
        return 0;
    }
    size_t& next = NextAddressIndex();
    // The index may have grown on another host's longer list: at 3, a list of two addresses starts
    // again at 0.
    if (next >= addresses.size()) {
        next = 0;
    }
    return addresses[next++];
}
