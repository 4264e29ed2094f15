/*
 * Closes socket handles, switches their blocking mode and answers the local address, either from
 * an installed source or from the network state.
 */
#include "net/socket.h"

#include "core/hook_tables.h"
#include "net/network_state.h"

namespace {

// A test may answer the look-up itself; empty, the host is asked.
struct LocalAddressHook {
    LocalAddressSource source = nullptr;
};

LocalAddressSource& CurrentLocalAddressSource() {
    return HookTable<LocalAddressHook>().source;
}

} // namespace

Socket::~Socket() {
    platform::CloseSocket(handle_);
    handle_ = platform::NoSocket;
}

void Socket::Close() {
    if (handle_ != platform::NoSocket) {
        platform::CloseSocket(handle_);
    }
    // Reset is virtual, so a derived class clears its own state here too, even when no handle was
    // open.
    Reset();
}

// A closed socket gives false without a platform call.
bool Socket::SetNonBlocking() {
    return IsOpen() && platform::SetSocketBlocking(handle_, false);
}

bool Socket::SetBlocking() {
    return IsOpen() && platform::SetSocketBlocking(handle_, true);
}

uint32_t GetLocalIPv4Address() {
    // Looked up on every call, so a newly set source counts from the next call on.
    const LocalAddressSource source = CurrentLocalAddressSource();
    return source != nullptr ? source() : TheNetworkState().LocalAddress;
}

void SetLocalAddressSource(LocalAddressSource source) {
    CurrentLocalAddressSource() = source;
}
