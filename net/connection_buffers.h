#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The three buffers of a connection (decoded, received and outgoing bytes), 640 KB together. A
// connection is made at every logout and every server hand-off, and buffers that large cost the
// system a fresh mapping, its page faults and its release each time: the buffers of a connection
// that goes are kept, a couple of sets, for the next one. A set handed out is always cleared, as
// new buffers would be.
struct ConnectionBuffers {
    std::unique_ptr<uint8_t[]> decoded;
    std::unique_ptr<uint8_t[]> receive;
    std::unique_ptr<uint8_t[]> send;
};

constexpr size_t KeptConnectionBufferSets = 2;

// A cleared set of the sizes given, a kept one when there is one.
ConnectionBuffers TakeConnectionBuffers(size_t decodedSize, size_t receiveSize, size_t sendSize);
// Keeps the set of a connection that goes (or lets it go when enough are kept).
void KeepConnectionBuffers(ConnectionBuffers buffers);
