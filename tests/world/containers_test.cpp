/*
 * Checks who holds what in the world: items in containers, items on a mobile's layers, and pins on
 * a map. Objects are built directly, moved by InsertChild, EquipOnLayer or RemoveFromWorld, and
 * then looked for from both ends, through the holder's list or slot and through the item's owner.
 * Releasing a holder releases what it holds, so the tests keep weak references or look serials up
 * again instead of using old pointers. Where a rule depends on a table of cases, a parameterised
 * test runs it.
 */
#include "tests/world/world_fixture.h"

#include "world/container.h"
#include "world/map_item.h"
#include "world/mobile.h"
#include "world/object_lookup.h"

#include <vector>

namespace {

using Containers = WorldFixture;

// Walks the children from front to back and collects whatever the given function reads, so the
// result shows the order of the list.
std::vector<int32_t> ChildValues(const Container& container, int32_t (*value)(const DynamicObject&)) {
    std::vector<int32_t> values;
    for (const DynamicObject* child = container.FirstChild(); child != nullptr;
         child = Container::NextChild(*child)) {
        values.push_back(value(*child));
    }
    return values;
}

// The expected values are the children's x from the front of the list, and the graphic is what
// makes the container choose its order.
struct OrderCase {
    const char* name;
    uint16_t graphic;
    std::vector<int32_t> expected;
};

class InsertOrder : public WorldFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(InsertOrder, ChildrenKeepTheContainersOrder) {
    const OrderCase& c = GetParam();
    auto* container = new Container(0x40000001, c.graphic, 0, true);
    // Each value serves as amount, x and y, so one sequence tests every sort key. The two 20s get
    // serials 0x40000012 and 0x40000013, and the later one must stand first.
    const int32_t inserted[] = {30, 10, 20, 20};
    uint32_t serial = 0x40000010;
    for (int32_t value : inserted) {
        DynamicObject* item = NewDynamicObject(serial++, 0xEED, 0);
        // The amount is set before the insertion because a spellbook sorts by it at that moment.
        item->amount = static_cast<uint16_t>(value);
        Container::InsertChild(item, container, value, value, 0);
    }
    EXPECT_EQ(ChildValues(*container, [](const DynamicObject& child) { return int32_t(child.x); }),
              c.expected)
        << c.name;
    // Among equal keys the newest comes first.
    std::vector<uint32_t> serials;
    for (const DynamicObject* child = container->FirstChild(); child != nullptr;
         child = Container::NextChild(*child)) {
        if (child->x == 20) {
            serials.push_back(child->Serial());
        }
    }
    EXPECT_EQ(serials, (std::vector<uint32_t>{0x40000013, 0x40000012})) << c.name;
}

// Inserting 30, 10, 20, 20 at the front each time gives 20, 20, 10, 30. The sorted kinds ignore
// the time of insertion except between equal keys.
INSTANTIATE_TEST_SUITE_P(Kinds, InsertOrder,
                         ::testing::Values(OrderCase{"vendor stock ascends by x", 11000, {10, 20, 20, 30}},
                                           OrderCase{"graphic 4006 descends by y", 4006, {30, 20, 20, 10}},
                                           OrderCase{"spellbooks ascend by amount", 3834, {10, 20, 20, 30}},
                                           OrderCase{
                                               "others put the newest first", 0xE75, {20, 20, 10, 30}}));

TEST_F(Containers, AnInsertedItemIsHeldAndNotDetached) {
    auto* bag = new Container(0x40000001, 0xE75, 0, true);
    DynamicObject* coin = NewDynamicObject(0x40000002, 0xEED, 0);
    Container::InsertChild(coin, bag, 5, 6, 0);
    EXPECT_EQ(coin->Owner(), bag);
    EXPECT_EQ(coin->detached, 0);
    EXPECT_TRUE(coin->IsInside(bag));
    // Taking the item out does not delete it, so the pointer may still be read below.
    coin->RemoveFromWorld();
    EXPECT_EQ(bag->FirstChild(), nullptr);
    EXPECT_EQ(coin->Owner(), nullptr) << "an item taken out is held by nothing";
    EXPECT_EQ(coin->detached, 1);
}

TEST_F(Containers, AVendorContainerTellsTheVendorWindows) {
    auto* vendor = new Mobile(0x30, 400, 0);
    auto* stock = new Container(0x40000001, 11000, 0, true);
    // The container has to be on the vendor before the item goes in, or there would be no vendor
    // to tell about it.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(stock, vendor, 26));
    DynamicObject* item = NewDynamicObject(0x40000002, 0xEED, 0);
    Container::InsertChild(item, stock, 1, 1, 0);
    // 1073741826 is 0x40000002, the serial of the item and not of the container.
    EXPECT_EQ(StubCallCount("RefreshVendorStock 1073741826"), 1u);
    item->RemoveFromWorld();
    // The count adds up: one call for the insertion and one for the removal.
    EXPECT_EQ(StubCallCount("RefreshVendorStock 1073741826"), 2u);
}

TEST_F(Containers, AContainerReleasesItsChildrenAndPooledOnesGoBack) {
    auto* chest = new Container(0x40000001, 0xE40, 0, true);
    auto* pouch = new Container(0x40000002, 0xE79, 0, true);
    Container::InsertChild(pouch, chest, 1, 1, 0);
    // Weak references turn empty when their object goes, so they can be tested after the release,
    // when plain pointers would dangle.
    std::vector<Weak<DynamicObject>> pooled;
    for (uint32_t i = 0; i < 3; ++i) {
        DynamicObject* coin = NewDynamicObject(0x40000010 + i, 0xEED, 0);
        // The first coin goes into the pouch and the other two into the chest, so the release has
        // to reach a second level.
        Container::InsertChild(coin, i == 0 ? pouch : chest, 1, 1, 0);
        pooled.emplace_back(coin);
    }
    const Weak<Container> inner(pouch);
    chest->PlaceAt(4, 4, 0);
    chest->Release();
    EXPECT_FALSE(inner);
    for (const auto& coin : pooled) {
        EXPECT_FALSE(coin);
    }
    const WorldModel& model = TheWorldModel();
    // No coin is live and 64 places are free: the pool keeps its room for later items instead of
    // giving it up.
    EXPECT_EQ(model.serverObjectPool.LiveCount(), 0u);
    EXPECT_EQ(model.serverObjectPool.FreeCount(), 64u);
    EXPECT_EQ(model.serverObjects.Size(), 0u);
    EXPECT_TRUE(model.placedObjects.Empty());
}

TEST_F(Containers, ReleasingAllChildrenEmptiesTheContainer) {
    auto* chest = new Container(0x40000001, 0xE40, 0, true);
    for (uint32_t i = 0; i < 5; ++i) {
        Container::InsertChild(NewDynamicObject(0x40000010 + i, 0xEED, 0), chest, 1, 1, 0);
    }
    Container::ReleaseAllChildren(chest);
    EXPECT_TRUE(chest->children.Empty());
    // The one object left is the chest itself, since releasing the children does not release their
    // container.
    EXPECT_EQ(TheWorldModel().serverObjects.Size(), 1u);
}

TEST_F(Containers, AContainerCannotGoInsideItself) {
    auto* outer = new Container(0x40000001, 0xE75, 0, true);
    auto* inner = new Container(0x40000002, 0xE75, 0, true);
    Container::InsertChild(inner, outer, 1, 1, 0);
    // Accepting this would make each bag the owner of the other. The refusal leaves both where
    // they were: the inner one held, the outer one free.
    Container::InsertChild(outer, inner, 1, 1, 0);
    Container::InsertChild(outer, outer, 1, 1, 0);
    EXPECT_EQ(outer->Owner(), nullptr);
    EXPECT_EQ(inner->Owner(), outer);
}

TEST_F(Containers, AnOwnerCycleBuiltByHandDoesNotHangTheWalks) {
    auto* first = new Container(0x40000001, 0xE75, 0, true);
    auto* second = new Container(0x40000002, 0xE75, 0, true);
    first->PlaceAt(10, 10, 0);
    second->PlaceAt(20, 20, 0);
    // InsertChild refuses such a cycle, so the owners are written directly.
    first->owner = second;
    second->owner = first;
    auto* stranger = new Container(0x40000003, 0xE75, 0, true);
    // The stranger is not in the cycle, so a walk that stops just on a match or at a missing owner
    // would never end.
    EXPECT_FALSE(first->IsInside(stranger));
    EXPECT_TRUE(first->IsInside(second));
    int32_t x = 0, y = 0;
    first->GetRangePosition(x, y);
    // A cycle has no outermost object, so the position of either container is accepted.
    EXPECT_TRUE((x == 10 && y == 10) || (x == 20 && y == 20));
    // The cycle is undone so that the tear-down meets ordinary objects.
    first->owner.Reset();
    second->owner.Reset();
}

struct EquipCase {
    const char* name;
    int32_t layer;
    bool accepted;
};

// The cases lie on both sides of each limit: 0 and 29 are the first and last slots, while -1 and
// 30 are just outside.
class EquipLayers : public WorldFixture, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(EquipLayers, OnlyTheThirtySlotsTakeAnItem) {
    const EquipCase& c = GetParam();
    auto* mobile = new Mobile(0x20, 400, 0);
    DynamicObject* item = NewDynamicObject(0x40000001, 0x1515, 0);
    EXPECT_EQ(DynamicObject::EquipOnLayer(item, mobile, c.layer), c.accepted) << c.name;
    // A refusal must leave the item unequipped, not half attached to the mobile.
    EXPECT_EQ(item->IsEquipped(), c.accepted) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Layers, EquipLayers,
                         ::testing::Values(EquipCase{"layer 0", 0, true}, EquipCase{"layer 29", 29, true},
                                           EquipCase{"layer 30", 30, false}, EquipCase{"layer -1", -1, false},
                                           EquipCase{"layer 255", 255, false}));

TEST_F(Containers, EquipRefusesTheWearerAndWhatHoldsIt) {
    auto* rider = new Mobile(0x20, 400, 0);
    EXPECT_FALSE(DynamicObject::EquipOnLayer(rider, rider, Layer::Mount));
    auto* backpack = new Container(0x40000001, 0xE75, 0, true);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(backpack, rider, 21));
    auto* other = new Mobile(0x21, 400, 0);
    // The second mobile is put inside the backpack, so wearing that backpack would make it hold
    // its own holder.
    Container::InsertChild(other, backpack, 1, 1, 0);
    EXPECT_FALSE(DynamicObject::EquipOnLayer(backpack, other, 21)) << "the backpack holds the wearer";
}

TEST_F(Containers, AnItemEquippedOnATakenSlotFreesWhatTheSlotHeld) {
    auto* mobile = new Mobile(0x20, 400, 0);
    DynamicObject* first = NewDynamicObject(0x40000001, 0x1515, 0);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(first, mobile, Layer::OneHanded));
    DynamicObject* second = NewDynamicObject(0x40000002, 0x1516, 0);
    // The slot is not emptied first: equipping the second item has to release the one it finds
    // there.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(second, mobile, Layer::OneHanded));
    EXPECT_EQ(FindObjectBySerial(0x40000001), nullptr) << "the displaced item is gone, not orphaned";
    EXPECT_EQ(mobile->layers[Layer::OneHanded], second);
    // Freeing the first item must not clear the flag after the second has set it.
    EXPECT_TRUE(mobile->armed);

    // An item taken out of the backpack it replaces survives the backpack.
    auto* backpack = new Container(0x40000003, 0xE75, 0, true);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(backpack, mobile, 21));
    DynamicObject* inside = NewDynamicObject(0x40000004, 0xE76, 0);
    Container::InsertChild(inside, backpack, 1, 1, 0);
    DynamicObject* lost = NewDynamicObject(0x40000005, 0xEED, 0);
    Container::InsertChild(lost, backpack, 2, 2, 0);
    // The item must leave the backpack before the backpack is released, or it would be destroyed
    // with the other contents. Afterwards 0x40000003 and 0x40000005 are gone, and 0x40000004 fills
    // the slot.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(inside, mobile, 21));
    EXPECT_EQ(FindObjectBySerial(0x40000003), nullptr);
    EXPECT_EQ(FindObjectBySerial(0x40000005), nullptr) << "the backpack's other contents go with it";
    EXPECT_EQ(FindObjectBySerial(0x40000004), inside);
    EXPECT_EQ(mobile->layers[21], inside);

    // Equipping the item the slot already holds keeps it.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(second, mobile, Layer::OneHanded));
    // Freeing the slot's item without comparing it with the new one would destroy the item being
    // equipped.
    EXPECT_EQ(FindObjectBySerial(0x40000002), second);
}

TEST_F(Containers, EquipSetsArmedAndMountedAndLayerZeroIsPlain) {
    // Whether an equipped item becomes a light source depends on its tile's flag, so the flag is
    // set before the item is equipped.
    Tile(0xA15).flags = TileFlags::LightSource;
    auto* mobile = new Mobile(0x20, 400, 0);
    DynamicObject* lantern = NewDynamicObject(0x40000001, 0xA15, 0);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(lantern, mobile, 0));
    EXPECT_FALSE(TheWorldModel().lightSources.Contains(*lantern)) << "layer 0 registers no light";
    EXPECT_EQ(StubCallCount("InvalidatePaperdollsOf"), 0u);
    EXPECT_FALSE(mobile->armed);
    // The lantern moves straight from one slot to another without being removed first, and this is
    // the move that sets the flag, adds the light and refreshes the paperdoll once.
    ASSERT_TRUE(DynamicObject::EquipOnLayer(lantern, mobile, Layer::OneHanded));
    EXPECT_EQ(mobile->layers[0], nullptr) << "the item left its old slot";
    EXPECT_TRUE(mobile->armed);
    EXPECT_TRUE(TheWorldModel().lightSources.Contains(*lantern));
    EXPECT_EQ(StubCallCount("InvalidatePaperdollsOf"), 1u);
    auto* horse = new Mobile(0x22, 0xC8, 0);
    // Starts an action so that mounting has something to stop.
    horse->PlayAnimation(5, 5, 0, 1, false, false);
    ASSERT_TRUE(DynamicObject::EquipOnLayer(horse, mobile, Layer::Mount));
    EXPECT_TRUE(mobile->IsMounted());
    EXPECT_FALSE(horse->actionState.running) << "a mount stops its action";
    // Removing the mount or the hand-held item takes back the flag that equipping it had set.
    horse->RemoveFromWorld();
    EXPECT_FALSE(mobile->IsMounted());
    lantern->RemoveFromWorld();
    EXPECT_FALSE(mobile->armed);
}

TEST_F(Containers, AMobileReleasesWhatItWears) {
    auto* mobile = new Mobile(0x20, 400, 0);
    DynamicObject* shirt = NewDynamicObject(0x40000001, 0x1517, 0);
    DynamicObject::EquipOnLayer(shirt, mobile, 5);
    const Weak<DynamicObject> handle(shirt);
    // Taken before the release, so the check is on the difference and not on a fixed number of
    // mobiles.
    const int32_t mobiles = TheWorldModel().mobileCount;
    mobile->Release();
    EXPECT_FALSE(handle);
    EXPECT_EQ(TheWorldModel().mobileCount, mobiles - 1);
    EXPECT_TRUE(TheWorldModel().mobiles.Empty());
}

// The commands are 1 to append, 2 to insert, 3 to change, 4 to remove one and 5 to remove all.
struct PinCase {
    const char* name;
    int32_t command;
    int32_t index;
    std::vector<uint16_t> expectedX;
};

class MapPins : public WorldFixture, public ::testing::WithParamInterface<PinCase> {};

TEST_P(MapPins, CommandsEditTheListAndBadIndexesChangeNothing) {
    const PinCase& c = GetParam();
    MapItem map(0x40000001, 0x14EB, 0, true);
    // Each case starts from pins at x 10 and 20, and its own command brings x 99, so the new or
    // changed pin is easy to tell.
    map.EditPins(MapItem::AppendPin, 0, 10, 1);
    map.EditPins(MapItem::AppendPin, 0, 20, 2);
    // The result is the number of pins after the command, also when the command was refused.
    const int32_t count = map.EditPins(c.command, c.index, 99, 9);
    std::vector<uint16_t> xs;
    for (const MapPin& pin : map.pins) {
        xs.push_back(pin.x);
    }
    EXPECT_EQ(xs, c.expectedX) << c.name;
    EXPECT_EQ(count, static_cast<int32_t>(xs.size())) << c.name;
}

// An insertion may use an index equal to the size: with two pins, index 2 adds at the end and
// index 3 is refused. A change needs an existing pin, so index 2 is already outside for it.
INSTANTIATE_TEST_SUITE_P(
    Commands, MapPins,
    ::testing::Values(PinCase{"append", 1, 0, {10, 20, 99}}, PinCase{"insert first", 2, 0, {99, 10, 20}},
                      PinCase{"insert at the end", 2, 2, {10, 20, 99}},
                      PinCase{"insert past the end", 2, 3, {10, 20}}, PinCase{"change", 3, 1, {10, 99}},
                      PinCase{"change outside", 3, 2, {10, 20}}, PinCase{"remove", 4, 0, {20}},
                      PinCase{"remove negative", 4, -1, {10, 20}}, PinCase{"remove all", 5, 0, {}},
                      PinCase{"unknown command", 9, 0, {10, 20}}));

TEST_F(Containers, TheServerCannotGrowAMapWithoutBound) {
    MapItem map(0x40000001, 0x14EB, 0, true);
    // Sends ten more than the limit, and the surplus must be dropped without disturbing the pins
    // already there.
    for (size_t i = 0; i < MapItem::MaxPins + 10; ++i) {
        map.EditPins(MapItem::AppendPin, 0, 1, 1);
    }
    EXPECT_EQ(map.pins.size(), MapItem::MaxPins);
    // Insertion is a second way to grow the list, so it has to obey the same limit and report the
    // unchanged count.
    EXPECT_EQ(map.EditPins(MapItem::InsertPin, 0, 1, 1), static_cast<int32_t>(MapItem::MaxPins));
}

TEST_F(Containers, AContainerWithKeepListedZeroIsNotFound) {
    // The last argument keeps the container out of the lookup by serial; the other tests pass true
    // there.
    auto* unlisted = new Container(0x40000001, 0xE75, 0, false);
    EXPECT_EQ(FindObjectBySerial(0x40000001), nullptr);
    // The lookup does not know this container, so the test deletes it through its own pointer.
    delete unlisted;
}

} // namespace
