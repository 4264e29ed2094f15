#include "login/server_list_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(ServerListOrder, SmallestKeysComeFirstAndServersWithoutAKeyGoLast) {
    constexpr std::nullopt_t none = std::nullopt;
    struct Case {
        const char* edge;
        std::vector<std::optional<int64_t>> keys;
        std::vector<size_t> order;
    } cases[] = {
        {"no servers", {}, {}},
        {"one server", {{5}}, {0}},
        {"already in order", {{1}, {2}, {3}}, {0, 1, 2}},
        {"reversed", {{3}, {2}, {1}}, {2, 1, 0}},
        {"equal keys keep the received order", {{4}, {2}, {4}, {2}}, {1, 3, 2, 0}},
        {"a server without a key goes behind the others", {none, {7}, {3}}, {2, 1, 0}},
        {"no server has a key", {none, none, none}, {0, 1, 2}},
        // Each pick trades places with the server at its position, so the keyless ones are shuffled
        // among themselves as they are pushed back.
        {"keyless servers trade places as they are passed", {none, none, {9}, {1}}, {3, 2, 1, 0}},
        {"the largest measured ping beats the unmeasured one", {{999999}, {998}}, {1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SortedServerOrder(c.keys), c.order) << c.edge;
    }
}

} // namespace
