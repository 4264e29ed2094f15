/*
 * Orders servers by a selection sort over their positions; the keys themselves stay where they
 * are.
 */
#include "login/server_list_order.h"

#include <numeric>
#include <utility>

std::vector<size_t> SortedServerOrder(std::span<const std::optional<int64_t>> keys) {
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t{0});
    for (size_t position = 0; position + 1 < order.size(); ++position) {
        std::optional<size_t> smallest;
        for (size_t candidate = position; candidate < order.size(); ++candidate) {
            const std::optional<int64_t>& key = keys[order[candidate]];
            if (key && (!smallest || *key < *keys[order[*smallest]])) {
                smallest = candidate;
            }
        }
        if (smallest && *smallest != position) {
            // The swap can reverse equal keys: 5, 5, 1 gives the positions 2, 1, 0.
            std::swap(order[position], order[*smallest]);
        }
    }
    return order;
}
