#pragma once

#include "world/mobile.h"

#include <array>
#include <cstdint>

class Gump;

// Deletes the window of the item being dragged, if there is one; the drag display ends.
void DeleteDragGump();

// The drag window's highlighted paperdoll becomes this one: the lifted item stays on it as a preview
// on the layer it came from until it is dropped.
void SetDragHighlightedPaperdoll(Gump* paperdoll);

// The paperdoll's drawing order of the equipment layers, back to front; entry 25 (the mount) last.
void BuildEquipmentLayerOrder(std::array<int32_t, 25>& order,
                              const std::array<DynamicObject*, Layer::Count>& layers);
// Whether what is worn on other layers hides the layer.
bool IsEquipmentLayerHidden(int32_t layer, const std::array<DynamicObject*, Layer::Count>& layers);
