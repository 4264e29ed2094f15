/*
 * Decides in which order worn layers are drawn and which of them others cover.
 * BuildEquipmentLayerOrder picks one of three fixed orders by the animations worn on layers 19 and
 * 13, then shifts single layers for certain combinations. IsEquipmentLayerHidden is a separate
 * question about one layer and does not alter the order. Both only read the worn items.
 */
#include "world/equipment_layers.h"

#include "resources/account_features.h"
#include "settings/preferences.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Each of the three orders holds the layers 1 to 25 exactly once, so the searches below find their
// entries.
constexpr EquipmentLayerOrder DefaultOrder = {20, 5,  4,  3,  24, 19, 13, 17, 8, 9, 14, 15, 7,
                                              23, 22, 12, 10, 11, 16, 18, 6,  1, 2, 21, 25};
// DefaultOrder with layer 19 moved from before 13 to after 15.
constexpr EquipmentLayerOrder OrderA = {20, 5,  4,  3,  24, 13, 17, 8, 9, 14, 15, 19, 7,
                                        23, 22, 12, 10, 11, 16, 18, 6, 1, 2,  21, 25};
// OrderA with layer 13 moved up to second place, behind layers 5, 4 and 3.
constexpr EquipmentLayerOrder OrderB = {20, 13, 5,  4,  3,  24, 17, 8, 9, 14, 15, 19, 7,
                                        23, 22, 12, 10, 11, 16, 18, 6, 1, 2,  21, 25};
constexpr uint32_t NewLayersFlag = 0x20;

int32_t AnimOn(const WornLayers& layers, int32_t layer) {
    return GetTileAnimId(layers[static_cast<size_t>(layer)]);
}

bool AnimIs(const WornLayers& layers, int32_t layer, std::initializer_list<int32_t> anims) {
    const int32_t anim = AnimOn(layers, layer);
    return std::find(anims.begin(), anims.end(), anim) != anims.end();
}

bool Worn(const WornLayers& layers, int32_t layer) {
    return layers[static_cast<size_t>(layer)] != nullptr;
}

// Skirts and kilts worn on the legs layer.
bool WearsLongLegs(const WornLayers& layers) {
    return AnimIs(layers, 4, {491, 506, 512});
}

} // namespace

bool UsesNewEquipmentLayers() {
    return (AccountFeatures::CharacterListFlags() & NewLayersFlag) != 0 ||
           ThePreferenceState().InEditServerMode();
}

void MoveLayerAfter(EquipmentLayerOrder& order, int32_t a, int32_t b) {
    const auto from = std::find(order.begin(), order.end(), a);
    const auto after = std::find(order.begin(), order.end(), b);
    if (from == order.end() || after == order.end() || from == after) {
        return;
    }
    // Only the entries between the two places shift, by one. In 1 2 3 4, moving 1 after 3 gives 2
    // 3 1 4, and moving 4 after 1 gives 1 4 2 3.
    if (from < after) {
        std::rotate(from, from + 1, after + 1);
    } else {
        std::rotate(after + 1, from, from + 1);
    }
}

EquipmentLayerOrder BuildEquipmentLayerOrder(const WornLayers& layers) {
    EquipmentLayerOrder order = DefaultOrder;
    if (AnimOn(layers, 19) == 528) {
        order = OrderA;
    }
    // Checked after layer 19, so OrderB replaces an OrderA chosen there.
    if (AnimOn(layers, 13) == 538) {
        order = OrderA;
    } else if (UsesNewEquipmentLayers() && AnimIs(layers, 13, {921, 922, 923, 924, 925})) {
        order = OrderB;
    }
    // The fixed orders run 5 4 3; the swap makes that 5 3 4, so the skirt is drawn over the feet.
    if (WearsLongLegs(layers)) {
        const auto legs = std::find(order.begin(), order.end(), 4);
        const auto feet = std::find(order.begin(), order.end(), 3);
        if (legs < feet) {
            std::iter_swap(legs, feet);
        }
    }
    if (AnimOn(layers, 17) == 568) {
        MoveLayerAfter(order, 17, 12);
    }
    if (AnimIs(layers, 6, {425, 513}) && AnimIs(layers, 10, {456, 471, 472})) {
        MoveLayerAfter(order, 10, 6);
    }
    return order;
}

bool IsEquipmentLayerHidden(int32_t layer, const WornLayers& layers) {
    const DynamicObject* robe = layers[22];
    switch (layer) {
    case 3:
        return (Worn(layers, 4) && layers[4]->graphic == 5137) || Worn(layers, 24);
    case 4:
        // A long garment is hidden by layer 23 or 22, with exceptions. For animations 455 and 484
        // on layer 23 it is the other way round: case 23 below hides that layer instead.
        return Worn(layers, 24) ||
               (WearsLongLegs(layers) && ((Worn(layers, 23) && !AnimIs(layers, 23, {455, 484})) ||
                                          (robe != nullptr && AnimOn(layers, 22) != 553)));
    case 11:
        return robe != nullptr && (robe->graphic == 8270 || robe->graphic == 8271 ||
                                   (robe->graphic >= 9859 && robe->graphic <= 9862));
    case 13:
    case 19:
        return robe != nullptr;
    case 17:
        return robe != nullptr && AnimOn(layers, 17) == 568;
    case 23:
        return AnimIs(layers, 23, {455, 484}) && WearsLongLegs(layers);
    default:
        return false;
    }
}
