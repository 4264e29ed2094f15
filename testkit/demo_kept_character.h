#pragma once

#include "testkit/demo_books.h"
#include "testkit/demo_containers.h"
#include "testkit/demo_house.h"
#include "testkit/demo_trade.h"
#include "testkit/world_packets.h"

#include <vector>

namespace testkit {

// What a character owns and has made in the demo world, which outlasts the connection that played it:
// its things and gold wherever they lie, the count of the villager's trades (whose coins take new
// serials), its house's design, its books and its skills' locks. The server keeps it from the end of
// one connection until the character enters the world again.
struct DemoKeptCharacter {
    DemoContainers containers;
    DemoTrade trade;
    DemoHouse house;
    DemoBooks books;
    std::vector<SkillEntry> skills;
};

} // namespace testkit
