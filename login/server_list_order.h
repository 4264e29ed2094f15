#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The order in which the server list shows the servers, as positions into the received list.
// Position by position from the top, the server with the smallest key among those not yet placed
// trades places with the one there (the first of equal keys wins). A server without a key is never
// picked, so servers without one end up behind the others.
std::vector<size_t> SortedServerOrder(std::span<const std::optional<int64_t>> keys);
