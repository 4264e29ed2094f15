#pragma once

#include "core/event.h"

#include <cstdint>

class DynamicObject;
class Gump;
class Mobile;

// A mobile put on or took off an item: its paperdolls redraw.
struct EquipmentChangedEvent : Event<const Mobile*> {};
EquipmentChangedEvent& EquipmentChanged();

// An item of a vendor's stock came or went: the vendor's windows lower their quantities to the
// stock for the item's serial.
struct VendorStockChangedEvent : Event<const DynamicObject*, uint32_t> {};
VendorStockChangedEvent& VendorStockChanged();

// An item was lifted out of a container's window. The window draws its items into a picture of its
// own, which must show the item gone at once.
struct ItemLiftedOutOfWindowEvent : Event<Gump*> {};
ItemLiftedOutOfWindowEvent& ItemLiftedOutOfWindow();
