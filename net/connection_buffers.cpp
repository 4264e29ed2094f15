/*
 * Recycles the large buffer sets of connections through a store guarded by one mutex. Taking moves
 * a matching set out and clears it, or allocates a zeroed one when none matches; keeping moves a
 * set back in while there is room. A set is owned either by the store or by its holder, so
 * clearing needs no lock.
 */
#include "net/connection_buffers.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct BufferStore {
    std::mutex lock;
    std::vector<ConnectionBuffers> kept;
};

// Never destroyed: a connection held by another static may go after this one would have.
BufferStore& Store() {
    // Built on first use, so a connection made during static initialization finds it ready.
    static auto* const store = new BufferStore;
    return *store;
}

ConnectionBytes ZeroedBytes(size_t size) {
    return ConnectionBytes(static_cast<uint8_t*>(std::calloc(size, 1)));
}

// With a mark of 300 only the first 300 bytes are zeroed, so a write beyond the mark would survive
// into the next connection.
void ClearFront(const ConnectionBytes& bytes, size_t& written) {
    if (written > 0) {
        std::memset(bytes.get(), 0, written);
        written = 0;
    }
}

} // namespace

void ConnectionBuffers::ClearWritten() {
    ClearFront(decoded, decodedWritten);
    ClearFront(receive, receiveWritten);
    ClearFront(send, sendWritten);
}

ConnectionBuffers TakeConnectionBuffers(size_t decodedSize, size_t receiveSize, size_t sendSize) {
    BufferStore& store = Store();
    std::unique_lock guard(store.lock);
    const auto kept = std::find_if(store.kept.begin(), store.kept.end(), [&](const ConnectionBuffers& set) {
        return set.decodedSize == decodedSize && set.receiveSize == receiveSize && set.sendSize == sendSize;
    });
    if (kept == store.kept.end()) {
        // Nothing from the store is needed now, so the large allocations run without blocking
        // other threads.
        guard.unlock();
        ConnectionBuffers buffers{.decoded = ZeroedBytes(decodedSize),
                                  .receive = ZeroedBytes(receiveSize),
                                  .send = ZeroedBytes(sendSize),
                                  .ahead = std::make_unique<HuffmanPacketRun>(),
                                  .decodedSize = decodedSize,
                                  .receiveSize = receiveSize,
                                  .sendSize = sendSize};
        if (!buffers.Complete()) {
            throw std::bad_alloc();
        }
        return buffers;
    }
    ConnectionBuffers buffers = std::move(*kept);
    store.kept.erase(kept);
    guard.unlock();
    buffers.ClearWritten();
    buffers.ahead->Clear();
    return buffers;
}

void KeepConnectionBuffers(ConnectionBuffers buffers) {
    // A moved-from set has null pointers and is turned away here; a complete one beyond the limit
    // is freed with the parameter.
    if (!buffers.Complete()) {
        return;
    }
    BufferStore& store = Store();
    std::lock_guard guard(store.lock);
    if (store.kept.size() < KeptConnectionBufferSets) {
        store.kept.push_back(std::move(buffers));
    }
}
