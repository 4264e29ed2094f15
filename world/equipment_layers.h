#pragma once

#include "world/mobile.h"

#include <array>
#include <cstdint>

class DynamicObject;

// What a mobile wears, one item (or none) per layer number.
using WornLayers = std::array<DynamicObject*, Layer::Count>;

inline constexpr int32_t EquipmentOrderLength = 25;
using EquipmentLayerOrder = std::array<int32_t, EquipmentOrderLength>;

// The layers in the order the paperdoll draws them, back to front; a few worn items change it.
EquipmentLayerOrder BuildEquipmentLayerOrder(const WornLayers& layers);
// Moves layer a to just after layer b; nothing when either is missing or they are the same entry.
void MoveLayerAfter(EquipmentLayerOrder& order, int32_t a, int32_t b);
// Whether what is worn on other layers hides the layer.
bool IsEquipmentLayerHidden(int32_t layer, const WornLayers& layers);
// The wide helmets and the like go on layers of their own unless the server says it knows them.
bool UsesNewEquipmentLayers();
