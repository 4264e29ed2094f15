#include "testkit/demo_sight.h"
#include "testkit/world_packets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testkit::DemoSight;

DemoSight::Thing Item(uint32_t serial, uint16_t x, uint16_t y, uint16_t amount = 1) {
    return {
        testkit::WorldItemPacket({.serial = serial, .graphic = 0x0EED, .amount = amount, .x = x, .y = y})};
}

DemoSight::Thing Mobile(uint32_t serial, uint16_t x, uint16_t y) {
    return {testkit::MobileIncomingPacket({.serial = serial, .body = 0x190, .x = x, .y = y}, {})};
}

// The place is read from either kind of object packet, past an amount and a graphic increment.
TEST(DemoSight, ReadsThePlaceOfItemsAndMobiles) {
    struct Case {
        std::vector<uint8_t> packet;
        uint32_t serial;
        int x, y;
    };
    const Case cases[] = {
        {Item(0x40000001u, 100, 200).front(), 0x40000001u, 100, 200},
        {Item(0x40000002u, 101, 201, 500).front(), 0x40000002u, 101, 201},
        {testkit::WorldItemPacket(
             {.serial = 0x40000003u, .graphic = 1, .graphicIncrement = 2, .x = 9, .y = 8, .hue = 5}),
         0x40000003u, 9, 8},
        {Mobile(0x2001u, 300, 400).front(), 0x2001u, 300, 400},
    };
    for (const Case& each : cases) {
        const auto place = DemoSight::PlaceOf(each.packet);
        ASSERT_TRUE(place.has_value()) << std::hex << each.serial;
        EXPECT_EQ(place->serial, each.serial);
        EXPECT_EQ(place->x, each.x) << std::hex << each.serial;
        EXPECT_EQ(place->y, each.y) << std::hex << each.serial;
    }
    EXPECT_FALSE(DemoSight::PlaceOf({0x1A, 0, 5, 0x40, 0}).has_value()) << "too short";
    EXPECT_FALSE(DemoSight::PlaceOf(testkit::DeleteObjectPacket(0x40000001u)).has_value()) << "no place";
}

// What the client dropped beyond its range is told again when it comes back within it, once; what it
// still holds is not.
TEST(DemoSight, TellsAgainWhatComesBackWithinTheRange) {
    const std::vector<DemoSight::Thing> things{Item(0x40000001u, 100, 100), Mobile(0x2001u, 104, 98)};
    DemoSight sight;
    sight.Enter(100, 100, things);
    EXPECT_TRUE(sight.Refresh(101, 100, things).empty()) << "nothing was dropped";

    EXPECT_TRUE(sight.Refresh(119, 100, things).empty()) << "the mobile is 15 cells away, the item 19";
    EXPECT_FALSE(sight.Holds(0x40000001u));
    EXPECT_TRUE(sight.Holds(0x2001u));
    EXPECT_TRUE(sight.Refresh(127, 100, things).empty());
    EXPECT_FALSE(sight.Holds(0x2001u));

    const std::vector<std::vector<uint8_t>> mobileBack = sight.Refresh(122, 100, things);
    EXPECT_EQ(mobileBack, things[1]) << "18 cells away on both axes is within";
    const std::vector<std::vector<uint8_t>> itemBack = sight.Refresh(118, 100, things);
    EXPECT_EQ(itemBack, things[0]);
    EXPECT_TRUE(sight.Refresh(110, 100, things).empty()) << "told once";
}

// A multi is held as long as any of it lies within the range: as far as its reach beyond it.
TEST(DemoSight, HoldsAMultiAsFarAsItReachesBeyondTheRange) {
    const std::vector<DemoSight::Thing> things{Item(0x40000001u, 100, 100), Item(0x40000002u, 100, 100)};
    DemoSight sight;
    sight.SetReach(0x40000002u, 4);
    sight.Enter(100, 100, things);
    EXPECT_TRUE(sight.Refresh(122, 100, things).empty());
    EXPECT_FALSE(sight.Holds(0x40000001u));
    EXPECT_TRUE(sight.Holds(0x40000002u)) << "22 cells away, its farthest piece is within 18";
    EXPECT_TRUE(sight.Refresh(100, 123, things).empty());
    EXPECT_FALSE(sight.Holds(0x40000002u));
    EXPECT_EQ(sight.Refresh(100, 122, things), things[1]) << "back within its reach, told again";
}

// The range the client asks for is held between the smallest and the largest; a larger range shows
// more at once.
TEST(DemoSight, GrantsARangeWithinItsBoundsAndTellsWhatItAdds) {
    const std::vector<DemoSight::Thing> things{Item(0x40000001u, 110, 100)};
    DemoSight sight;
    sight.Enter(100, 100, things);
    EXPECT_EQ(sight.Grant(2), DemoSight::SmallestRange);
    EXPECT_EQ(sight.Grant(40), DemoSight::LargestRange);
    EXPECT_EQ(sight.Grant(8), 8);
    EXPECT_TRUE(sight.Refresh(100, 100, things).empty());
    EXPECT_FALSE(sight.Holds(0x40000001u));
    sight.Grant(12);
    EXPECT_EQ(sight.Refresh(100, 100, things), things[0]);
}

} // namespace
