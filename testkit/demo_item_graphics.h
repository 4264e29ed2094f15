#pragma once

#include <cstdint>

namespace testkit {

// Graphics of demo items that both the art writers and the demo server name: a header of its own,
// so that the art writers need nothing of the server's floor.
inline constexpr uint16_t DemoMapGraphic = 0x14EB;
inline constexpr uint16_t DemoBoardGraphic = 0x1E5E;

} // namespace testkit
