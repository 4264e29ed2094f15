#pragma once

#include "net/huffman_packet_run.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// Bytes from the zeroing allocator: a large block the system hands out fresh is zero already and
// is not written (nor its pages touched) to make it so.
struct ReleaseConnectionBytes {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using ConnectionBytes = std::unique_ptr<uint8_t[], ReleaseConnectionBytes>;

// The three buffers of a connection (decoded, received and outgoing bytes), 640 KB together, and
// the scratch its decoding ahead works in. A connection is made at every logout and every server
// hand-off, and buffers that large cost the system a fresh mapping, its page faults and its release
// each time: the set of a connection that goes is kept, a couple of sets, for the next one.
//
// Each buffer notes how far it has been written since it was last cleared; clearing that much
// clears it all, which spares a connection that used a few hundred bytes the clearing of 640 KB.
// Whoever writes into a buffer widens its mark first (NoteWritten). A set handed out is always
// cleared, as new buffers would be.
struct ConnectionBuffers {
    ConnectionBytes decoded;
    ConnectionBytes receive;
    ConnectionBytes send;
    std::unique_ptr<HuffmanPacketRun> ahead;
    size_t decodedSize = 0;
    size_t receiveSize = 0;
    size_t sendSize = 0;
    size_t decodedWritten = 0;
    size_t receiveWritten = 0;
    size_t sendWritten = 0;

    bool Complete() const { return decoded && receive && send && ahead; }
    // Zeroes every byte written since the last clear; the marks go back to nothing.
    void ClearWritten();
};

// Widens a buffer's mark to cover bytes up to end.
inline void NoteWritten(size_t& mark, size_t end) {
    mark = end > mark ? end : mark;
}

constexpr size_t KeptConnectionBufferSets = 2;

// A cleared set of the sizes given, a kept one of those sizes when there is one.
ConnectionBuffers TakeConnectionBuffers(size_t decodedSize, size_t receiveSize, size_t sendSize);
// Keeps the set of a connection that goes (or lets it go when enough are kept).
void KeepConnectionBuffers(ConnectionBuffers buffers);
