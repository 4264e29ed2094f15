#pragma once

#include <cstddef>
#include <cstdint>

// The plain decoder of the server's stream: one step down the code tree per bit. The client's
// table decoder must give exactly what it gives, and the receive benchmark measures against it.
namespace testkit {

// Same contract as DecodeHuffmanUntilEnd, but writes nothing after outputCount.
bool WalkHuffmanTree(const uint8_t* input, size_t inputCount, size_t& bitPosition, uint8_t* output,
                     size_t& outputCount, size_t outputCapacity);

} // namespace testkit
