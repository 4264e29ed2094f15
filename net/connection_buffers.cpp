#include "net/connection_buffers.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct BufferStore {
    std::mutex lock;
    std::vector<ConnectionBuffers> kept;
};

// Never destroyed: a connection held by another static may go after this one would have.
BufferStore& Store() {
    static auto* const store = new BufferStore;
    return *store;
}

} // namespace

ConnectionBuffers TakeConnectionBuffers(size_t decodedSize, size_t receiveSize, size_t sendSize) {
    BufferStore& store = Store();
    std::unique_lock guard(store.lock);
    if (store.kept.empty()) {
        guard.unlock();
        return {std::make_unique<uint8_t[]>(decodedSize), std::make_unique<uint8_t[]>(receiveSize),
                std::make_unique<uint8_t[]>(sendSize)};
    }
    ConnectionBuffers buffers = std::move(store.kept.back());
    store.kept.pop_back();
    guard.unlock();
    std::memset(buffers.decoded.get(), 0, decodedSize);
    std::memset(buffers.receive.get(), 0, receiveSize);
    std::memset(buffers.send.get(), 0, sendSize);
    return buffers;
}

void KeepConnectionBuffers(ConnectionBuffers buffers) {
    if (buffers.decoded == nullptr || buffers.receive == nullptr || buffers.send == nullptr) {
        return;
    }
    BufferStore& store = Store();
    std::lock_guard guard(store.lock);
    if (store.kept.size() < KeptConnectionBufferSets) {
        store.kept.push_back(std::move(buffers));
    }
}
