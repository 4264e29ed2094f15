/*
 * Checks the order in which worn equipment layers are arranged and which layers are hidden by what
 * is worn elsewhere. Wear builds a set of worn items from layer and animation numbers, and the
 * tests pass it to BuildEquipmentLayerOrder or IsEquipmentLayerHidden. Some rules also depend on
 * account flags or the editing server's address, which are global and must be put back to 0 after
 * use.
 */
#include "tests/world/world_fixture.h"

#include "resources/account_features.h"
#include "settings/preferences.h"
#include "world/dynamic_object.h"
#include "world/equipment_layers.h"

#include <algorithm>
#include <vector>

namespace {

// Holds each layer from 1 to 25 exactly once. Places are counted from 0, so layer 20 is at place 0
// and layer 19 at place 5.
constexpr EquipmentLayerOrder DefaultOrder = {20, 5,  4,  3,  24, 19, 13, 17, 8, 9, 14, 15, 7,
                                              23, 22, 12, 10, 11, 16, 18, 6,  1, 2, 21, 25};

// A layer and what is worn there: the item's animation id, or its graphic for the rules that read it.
struct WornPiece {
    int32_t layer;
    int32_t anim;
    uint16_t graphic = 0;
};

class EquipmentLayers : public WorldFixture {
  protected:
    void TearDown() override {
        // The flags outlive a test, so they are cleared here to keep 0x20 from reaching the next
        // one.
        AccountFeatures::SetCharacterListFlags(0);
        WorldFixture::TearDown();
    }

    WornLayers Wear(const std::vector<WornPiece>& pieces) {
        // Value initialisation leaves each layer without a piece null, which is how the rules see
        // it as not worn.
        WornLayers layers{};
        for (const WornPiece& piece : pieces) {
            // Without an explicit graphic each animation gets a graphic of its own, for example
            // 528 (0x210) gives 0x3210, so setting one tile's animation does not alter another's.
            const uint16_t graphic =
                piece.graphic != 0 ? piece.graphic : static_cast<uint16_t>(0x3000 + piece.anim);
            Tile(graphic).animationId = static_cast<uint16_t>(piece.anim);
            // Serials keep counting across calls, since one test dresses several sets while the
            // earlier objects may still exist.
            layers[static_cast<size_t>(piece.layer)] = NewDynamicObject(nextSerial_++, graphic, 0);
        }
        return layers;
    }

    static size_t Place(const EquipmentLayerOrder& order, int32_t layer) {
        // A layer that is not in the order gives the order's size, 25, and not an error.
        return static_cast<size_t>(std::find(order.begin(), order.end(), layer) - order.begin());
    }

  private:
    uint32_t nextSerial_ = 0x40000100;
};

TEST_F(EquipmentLayers, WornItemsChooseTheBaseOrderAndMoveSingleLayers) {
    EXPECT_EQ(BuildEquipmentLayerOrder(Wear({})), DefaultOrder);

    // A layer-19 cloak of anim 528 moves 19 after 15; the layer-13 rule overrides it.
    const EquipmentLayerOrder cloak = BuildEquipmentLayerOrder(Wear({{19, 528}}));
    EXPECT_EQ(Place(cloak, 19), Place(cloak, 15) + 1);
    // Taking 19 out of place 5 moves the layers behind it forward by one, so 13 goes from 6 to 5.
    EXPECT_EQ(Place(cloak, 13), 5u);

    const WornLayers wide = Wear({{19, 528}, {13, 921}});
    EXPECT_EQ(Place(BuildEquipmentLayerOrder(wide), 13), 5u) << "without the flag the cloak's order stays";
    AccountFeatures::SetCharacterListFlags(0x20);
    const EquipmentLayerOrder orderB = BuildEquipmentLayerOrder(wide);
    EXPECT_EQ(orderB[1], 13);
    // The flag selects a base order with 13 at place 1, and the cloak's move is still applied on
    // top of it.
    EXPECT_EQ(Place(orderB, 19), Place(orderB, 15) + 1);
    AccountFeatures::SetCharacterListFlags(0);
    ThePreferenceState().editServerAddress = 0x7F000001;
    EXPECT_EQ(BuildEquipmentLayerOrder(wide)[1], 13) << "an editing server counts as the flag";
    ThePreferenceState().editServerAddress = 0;

    const EquipmentLayerOrder anim538 = BuildEquipmentLayerOrder(Wear({{13, 538}}));
    EXPECT_EQ(Place(anim538, 19), Place(anim538, 15) + 1);

    const EquipmentLayerOrder skirt = BuildEquipmentLayerOrder(Wear({{4, 506}}));
    EXPECT_LT(Place(skirt, 3), Place(skirt, 4));
    EXPECT_EQ(Place(skirt, 3), 2u);

    const EquipmentLayerOrder sash = BuildEquipmentLayerOrder(Wear({{17, 568}}));
    EXPECT_EQ(Place(sash, 17), Place(sash, 12) + 1);

    const EquipmentLayerOrder gloves = BuildEquipmentLayerOrder(Wear({{6, 425}, {10, 471}}));
    EXPECT_EQ(Place(gloves, 10), Place(gloves, 6) + 1);
    // Both pieces have to match: with animation 400 instead of 471 on layer 10, the gloves stay
    // where they were.
    EXPECT_EQ(BuildEquipmentLayerOrder(Wear({{6, 425}, {10, 400}})), DefaultOrder);
}

TEST_F(EquipmentLayers, MovingALayerAfterAnotherShiftsOnlyTheEntriesBetween) {
    EquipmentLayerOrder order = DefaultOrder;
    // Layer 10 moves back from place 16 to 20, while 11, 16, 18 and 6 each move forward by one.
    MoveLayerAfter(order, 10, 6);
    EquipmentLayerOrder expected = {20, 5,  4,  3,  24, 19, 13, 17, 8, 9, 14, 15, 7,
                                    23, 22, 12, 11, 16, 18, 6,  10, 1, 2, 21, 25};
    EXPECT_EQ(order, expected);
    MoveLayerAfter(order, 10, 6);
    EXPECT_EQ(order, expected) << "already in place";

    order = DefaultOrder;
    // The same call also moves a layer forward: 6 goes from place 20 to 3, right behind 4, and
    // pushes 3 to place 4.
    MoveLayerAfter(order, 6, 4);
    EXPECT_EQ(order[3], 6);
    EXPECT_EQ(order[4], 3);
    // Layer 29 is not in the order, so as mover or as target it must change nothing, and neither
    // must a layer moved after itself.
    for (const auto& [a, b] : {std::pair{29, 6}, std::pair{6, 29}, std::pair{6, 6}}) {
        order = DefaultOrder;
        MoveLayerAfter(order, a, b);
        EXPECT_EQ(order, DefaultOrder) << a << " after " << b;
    }
}

TEST_F(EquipmentLayers, HidingRulesHideOnlyTheirLayers) {
    struct Case {
        std::vector<WornPiece> worn;
        int32_t layer;
        bool hidden;
    };
    // Neighbouring rows often differ in one number to show where a rule ends. Any rule may look at
    // other layers than the one asked about, so layer 3 counts as hidden in the first row though
    // nothing is worn there. With 491 on layer 4, animation 400 on layer 23 hides layer 4, but
    // with 455 layer 23 is hidden instead.
    const std::vector<Case> cases = {
        {{{4, 400, 5137}}, 3, true},
        {{{4, 400, 5138}}, 3, false},
        {{{24, 400}}, 3, true},
        {{{24, 400}}, 4, true},
        {{{4, 491}, {23, 400}}, 4, true},
        {{{4, 491}, {23, 455}}, 4, false},
        {{{4, 512}, {22, 400}}, 4, true},
        {{{4, 512}, {22, 553}}, 4, false},
        {{{4, 400}, {22, 400}}, 4, false},
        {{{22, 400, 8270}}, 11, true},
        {{{22, 400, 9861}}, 11, true},
        {{{22, 400, 9863}}, 11, false},
        {{{22, 400}}, 13, true},
        {{{22, 400}}, 19, true},
        {{{22, 400}, {17, 568}}, 17, true},
        {{{22, 400}, {17, 500}}, 17, false},
        {{{17, 568}}, 17, false},
        {{{23, 455}, {4, 491}}, 23, true},
        {{{23, 455}, {4, 491}}, 4, false},
        {{{23, 484}, {4, 400}}, 23, false},
        {{{22, 400}, {24, 400}}, 5, false},
        {{}, 13, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(IsEquipmentLayerHidden(test.layer, Wear(test.worn)), test.hidden)
            << "layer " << test.layer << " with " << test.worn.size() << " worn";
    }
}

} // namespace
