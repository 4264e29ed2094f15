/*
 * Tests how a multi record turns into one world object plus a list of statics, and how that list
 * follows its owner. The cases place multis from the fixture's data, then move, replace, edit,
 * redesign or purge them and check both the list and the world model's shared
 * multiComponentObjects. Distances are measured from TerrainCentre, which some tests shift before
 * calling UpdateWorld. The last cases cover the two sources of records, damaged file data and
 * network bytes.
 */
#include "tests/world/multi_fixture.h"

#include "core/report.h"
#include "world/player_services.h"
#include "world/world_update_services.h"

#include <algorithm>

namespace {

TEST_F(Multis, TheFirstRecordIsTheObjectAndOnlyKindOneRecordsBecomeStatics) {
    // Off-centre and raised by 3, so that offsets show up in the results: the wall lands at x 104
    // - 1 = 103 and the stair at z 3 + 5 = 8.
    DynamicObject* house = PlaceMulti(ItemBit | 1, House, Centre + 4, Centre, 3);
    ASSERT_NE(house, nullptr);
    ASSERT_NE(house->multiComponents, nullptr);
    EXPECT_EQ(house->graphic, CentrePiece);
    EXPECT_EQ(house->multiComponents->MultiId(), House);
    const std::vector<const StaticObject*> components = Components(house);
    // House has four records. The first became the object itself and the floor has kind 0, which
    // leaves the wall and the stair.
    ASSERT_EQ(components.size(), 2u) << "the floor of kind 0 is not shown";
    EXPECT_EQ(components[0]->graphic, Wall);
    EXPECT_EQ(components[0]->x, Centre + 3);
    EXPECT_EQ(components[0]->y, Centre - 1);
    EXPECT_EQ(components[1]->graphic, Stair);
    EXPECT_EQ(components[1]->y, Centre + 2);
    EXPECT_EQ(components[1]->z, 8);
    for (const StaticObject* component : components) {
        EXPECT_TRUE(component->IsMultiComponent());
        EXPECT_TRUE(TheWorldModel().multiComponentObjects.Contains(*component));
        EXPECT_EQ(component->detached, 0);
    }
    EXPECT_TRUE(house->multiComponents->IsPlaced());
    // The extent is the largest offset on either axis, here the stair's y of 2.
    EXPECT_EQ(house->multiComponents->Extent(), 2);
    EXPECT_FALSE(house->ReleasedWithCell()) << "a multi outlives its grid cell";
}

TEST_F(Multis, MovingTheOwnerMovesEveryComponentByTheSameDelta) {
    DynamicObject* house = PlaceMulti(ItemBit | 1, House, Centre, Centre);
    // Positions are copied as values, because the second placement changes the coordinates of the
    // components themselves.
    std::vector<std::array<int32_t, 3>> before;
    for (const StaticObject* component : Components(house)) {
        before.push_back({component->x, component->y, component->z});
    }
    // The same serial makes this an update of the existing house, with a delta of +3, -2 and +7.
    PlaceMulti(ItemBit | 1, House, Centre + 3, Centre - 2, 7);
    const std::vector<const StaticObject*> after = Components(house);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i]->x, before[i][0] + 3);
        EXPECT_EQ(after[i]->y, before[i][1] - 2);
        EXPECT_EQ(after[i]->z, before[i][2] + 7);
    }
    EXPECT_EQ(house->x, Centre + 3);

    // The same place again changes nothing: the newest placed object stays the newest.
    const StaticObject* newest = TheWorldModel().placedObjects.Front();
    PlaceMulti(ItemBit | 1, House, Centre + 3, Centre - 2, 7);
    EXPECT_EQ(TheWorldModel().placedObjects.Front(), newest);
}

TEST_F(Multis, AComponentTwelveCellsOutKeepsTheHouseWithinRangeThirtyCellsAway) {
    CreatePlayerMobile(0x10);
    // The limit is the 18-cell view distance plus the tower's extent of 12, which gives 30. This
    // tower sits exactly on it, while the next one at 31 is dropped and its lookup finds nothing.
    DynamicObject* tower = PlaceMulti(ItemBit | 1, Tower, Centre + 30, Centre);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->multiComponents->Extent(), 12);
    EXPECT_TRUE(tower->IsInUpdateRange());
    EXPECT_EQ(PlaceMulti(ItemBit | 2, Tower, Centre, Centre - 31), nullptr) << "31 cells away it goes";
    UpdateWorld();
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1), tower);
}

TEST_F(Multis, ComponentsAreShownOnlyWithinEighteenCells) {
    DynamicObject* tower = PlaceMulti(ItemBit | 1, Tower, Centre + 10, Centre);
    // The tower's centre piece is the object, so its wall is the only component in the list. It
    // stands at 100 + 10 + 12 = 122.
    StaticObject* far = TheWorldModel().multiComponentObjects.Front();
    ASSERT_EQ(far->x, Centre + 22);
    UpdateWorld();
    // An out-of-range component is taken out of its cell but stays in the list with its position,
    // so it can be shown again later.
    EXPECT_EQ(far->detached, 1) << "22 cells from the player";
    EXPECT_FALSE(far->inCell);
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1), tower);

    // With the centre at 104 the wall is 122 - 104 = 18 cells away, the last distance that is
    // still shown.
    TerrainCentre() = {Centre + 4, Centre, 0};
    UpdateWorld();
    EXPECT_EQ(far->detached, 0);
    EXPECT_TRUE(far->inCell);
    EXPECT_EQ(far->x, Centre + 22);
}

TEST_F(Multis, AnotherMultiIdReplacesTheComponentsAndAMissingOneOnlyMovesTheObject) {
    DynamicObject* house = PlaceMulti(ItemBit | 1, House, Centre, Centre);
    // A weak handle turns false when its static is released, which a raw pointer could not show.
    // The cast is needed because Components returns const pointers.
    const Weak<StaticObject> oldWall(const_cast<StaticObject*>(Components(house)[0]));
    PlaceMulti(ItemBit | 1, Tent, Centre, Centre);
    EXPECT_FALSE(oldWall) << "the house's components went with its list";
    EXPECT_EQ(house->multiComponents->MultiId(), Tent);
    EXPECT_EQ(house->graphic, Floor);
    // The tent's first record becomes the object and its other three become statics. The two
    // identical walls are not merged.
    EXPECT_EQ(TheWorldModel().multiComponentObjects.Size(), 3u);

    // The fixture writes no record for id 9, so the object is created and positioned without a
    // component list.
    DynamicObject* shed = PlaceMulti(ItemBit | 2, MissingMulti, Centre + 1, Centre + 1);
    ASSERT_NE(shed, nullptr);
    EXPECT_EQ(shed->multiComponents, nullptr);
    EXPECT_EQ(shed->x, Centre + 1);
    EXPECT_EQ(shed->graphic, 1) << "the stand-in graphic of a multi";
}

TEST_F(Multis, TheDesignerFindsAndRemovesComponentsByOffset) {
    DynamicObject* tent = PlaceMulti(ItemBit | 1, Tent, Centre, Centre);
    MultiComponentList& list = *tent->multiComponents;
    ASSERT_EQ(list.Nodes().size(), 3u);
    EXPECT_EQ(list.Find(1, 0, 0, Stair), nullptr);
    ASSERT_NE(list.Find(1, 0, 0, Wall), nullptr);
    // Two walls share this offset and graphic, and Find returns the first in list order.
    EXPECT_EQ(list.Find(1, 0, 0, Wall), &list.Nodes().front());

    // The arguments are graphic, hue, then the x, y and z offset, and all of them have to match.
    EXPECT_FALSE(list.RemoveMatching(Wall, 5, 1, 0, 0)) << "another hue";
    EXPECT_TRUE(list.RemoveMatching(Wall, 0, 1, 0, 0));
    EXPECT_EQ(list.Nodes().size(), 2u) << "only the first match";
    // RemoveAt goes by offset alone, whatever the graphic. It takes the stair here and leaves the
    // second wall.
    list.RemoveAt(-1, 0, 0);
    EXPECT_EQ(list.Nodes().size(), 1u);
    EXPECT_EQ(TheWorldModel().multiComponentObjects.Size(), 1u) << "removed components are released";

    // While the flag is set, Clear leaves the list as it is. Once the flag is off, Clear empties
    // it, resets the multi id to -1 and releases the statics.
    list.SetKeepObjects(true);
    list.Clear();
    EXPECT_EQ(list.Nodes().size(), 1u) << "a list that keeps its objects is not cleared";
    list.SetKeepObjects(false);
    list.Clear();
    EXPECT_TRUE(list.Nodes().empty());
    EXPECT_EQ(list.MultiId(), -1);
    EXPECT_TRUE(TheWorldModel().multiComponentObjects.Empty());
}

TEST_F(Multis, TheValidatorGetsEveryComponentAtItsOffset) {
    // The lambdas capture nothing, so the log is static. It outlives a run of the test and
    // therefore starts with a clear.
    static std::vector<std::string> calls;
    calls.clear();
    TheHouseDesignerRequests().clearValidator = [](HouseDesignValidator*) { calls.push_back("clear"); };
    TheHouseDesignerRequests().addToValidator = [](HouseDesignValidator*, int32_t x, int32_t y, int32_t z,
                                                   uint16_t graphic) {
        calls.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + " " +
                        std::to_string(graphic));
    };
    DynamicObject* house = PlaceMulti(ItemBit | 1, House, Centre + 7, Centre);
    // A null validator will do because both stubs ignore it. The offsets are relative to the
    // house, so its x of 107 does not appear, and the validator is cleared before the first
    // component is added.
    house->multiComponents->LoadIntoValidator(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear", "-1,-1,0 6", "0,2,5 8"}));
}

TEST_F(Multis, AHouseDesignReplacesTheMultisComponents) {
    DynamicObject* house = PlaceMulti(ItemBit | 1, House, Centre, Centre, 2);
    // Each entry lists graphic, hue, x, y and z. There is no kind field, so the floor is shown
    // here although House hides its own.
    const std::vector<HouseDesignComponent> design = {
        {CentrePiece + 1, 33, 0, 0, 0}, {Floor, 44, 1, 1, 0}, {Wall, 0, -2, 0, 7}};
    house->ApplyDesignComponents(design);
    EXPECT_EQ(house->graphic, CentrePiece + 1);
    EXPECT_EQ(house->hue, 33);
    EXPECT_EQ(house->multiComponents->MultiId(), House) << "the multi id is kept";
    const std::vector<const StaticObject*> components = Components(house);
    ASSERT_EQ(components.size(), 2u) << "every record after the first becomes a static";
    EXPECT_EQ(components[0]->graphic, Floor);
    EXPECT_EQ(components[0]->hue, 44);
    EXPECT_EQ(components[0]->drawHue, 44);
    EXPECT_EQ(components[0]->x, Centre + 1);
    EXPECT_EQ(components[1]->x, Centre - 2);
    // The offset of 7 is added to the house's z of 2.
    EXPECT_EQ(components[1]->z, 9);
    EXPECT_EQ(TheWorldModel().multiComponentObjects.Size(), 2u);
}

TEST_F(Multis, ADesignGivenToAHouseWithoutComponentsStaysItsMultisAcrossUpdates) {
    DynamicObject* house = PlaceMulti(ItemBit | 3, MissingMulti, Centre, Centre);
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(house->multiComponents, nullptr) << "the multi data has nothing for it";
    const std::vector<HouseDesignComponent> design = {
        {1, 0, 0, 0, 0}, {Floor, 0, 1, 1, 0}, {Wall, 0, -1, 0, 0}};
    // With no list to refill, applying the design creates one under the id the object was placed
    // with. Placing that same id again then leaves the designed pieces alone, even though the
    // files hold nothing for it.
    house->ApplyDesignComponents(design);
    ASSERT_NE(house->multiComponents, nullptr);
    EXPECT_EQ(house->multiComponents->MultiId(), MissingMulti);

    // The server places the house again where it stands: its designed pieces stay.
    PlaceMulti(ItemBit | 3, MissingMulti, Centre, Centre);
    ASSERT_NE(house->multiComponents, nullptr);
    EXPECT_EQ(Components(house).size(), 2u);
    EXPECT_EQ(TheWorldModel().multiComponentObjects.Size(), 2u);
}

TEST_F(Multis, APurgeReleasesComponentsNearAndFar) {
    CreatePlayerMobile(0x10);
    // The tower's wall at x 122 is 22 cells from the centre, so the update below detaches it. The
    // purge therefore has to reach components through more than the placed objects.
    PlaceMulti(ItemBit | 1, Tower, Centre + 10, Centre);
    PlaceMulti(ItemBit | 2, House, Centre, Centre);
    UpdateWorld();
    ASSERT_EQ(TheWorldModel().multiComponentObjects.Size(), 3u);
    // The pool is compared by difference, so other live statics do not affect the check: one tower
    // wall and two house pieces must go.
    const size_t pooledStatics = TheWorldModel().staticPool.LiveCount();
    PurgeWorldObjects();
    EXPECT_TRUE(TheWorldModel().multiComponentObjects.Empty())
        << "the tower's far wall was in no placed list";
    EXPECT_EQ(TheWorldModel().staticPool.LiveCount(), pooledStatics - 3);
    EXPECT_EQ(FindObjectBySerial(ItemBit | 1), nullptr);
    // A further update shows that the purge left nothing behind that could be placed again.
    UpdateWorld();
    EXPECT_TRUE(TheWorldModel().placedObjects.Empty()) << "nothing comes back near the player";
}

// Pairs a damaged id from the fixture with text that its report must contain.
struct DamageCase {
    int32_t multiId;
    const char* report;
};

class DamagedMultis : public Multis, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedMultis, AreRefusedWithAReport) {
    const DamageCase& c = GetParam();
    // Emptied first, so that a report left by an earlier case cannot satisfy the search.
    TheReportState().text[0] = '\0';
    EXPECT_TRUE(LoadMultiComponents(c.multiId).empty());
    EXPECT_NE(std::string(TheReportState().text).find(c.report), std::string::npos) << TheReportState().text;
    // The same damage met through a world update must still yield an object, only without
    // components.
    DynamicObject* object = PlaceMulti(ItemBit | 1, c.multiId, Centre, Centre);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->multiComponents, nullptr) << "only moved";
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedMultis,
    ::testing::Values(DamageCase{4, "Multi 4: a record of 13 bytes does not hold whole components"},
                      DamageCase{5, "Multi 5: its index entry points outside the multi data"},
                      DamageCase{6, "Multi 6: 16385 components are more than a multi can have"}));

// An id with no record, a negative one and one beyond the index all give an empty result without a
// report, unlike damaged data.
TEST_F(Multis, AMultiWithoutARecordIsNoDamage) {
    TheReportState().text[0] = '\0';
    EXPECT_TRUE(LoadMultiComponents(MissingMulti).empty());
    EXPECT_TRUE(LoadMultiComponents(-1).empty());
    EXPECT_TRUE(LoadMultiComponents(40000).empty());
    EXPECT_STREQ(TheReportState().text, "");
    // Loading returns all four records. The first record and those of kind 0 are set apart only
    // when the object is built.
    EXPECT_EQ(LoadMultiComponents(House).size(), 4u);
}

TEST(NetworkMultiComponents, AreReadBigEndianAndAPartialRecordIsDropped) {
    // A record takes 12 bytes: graphic, x, y and z at two bytes each, then four of flags. These 27
    // bytes hold two records and three left over. The offsets are signed, so FF FE reads as -2.
    const std::vector<uint8_t> bytes = {0x01, 0x02, 0xFF, 0xFE, 0x00, 0x03, 0x80, 0x00, 0x00,
                                        0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x01, 0x00, 0x00,
                                        0x00, 0x14, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0x07, 0x00};
    const std::vector<MultiComponentRecord> records = ParseNetworkMultiComponents(bytes);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].graphic, 0x0102);
    EXPECT_EQ(records[0].x, -2);
    EXPECT_EQ(records[0].y, 3);
    EXPECT_EQ(records[0].z, -32768);
    EXPECT_EQ(records[0].flags, 1u);
    EXPECT_EQ(records[1].graphic, 6);
    EXPECT_EQ(records[1].z, 20);
    EXPECT_EQ(records[1].flags, 0xDEADBEEFu);
    EXPECT_TRUE(ParseNetworkMultiComponents({}).empty());
}

} // namespace
