#pragma once

#include "world/dynamic_object.h"

#include <array>
#include <vector>

inline constexpr uint16_t VendorSaleContainerGraphic = 11000;
inline constexpr uint16_t BulletinOrderedContainerGraphic = 4006;

// An item that holds children (tile flag 0x200000), and the base of corpses and mobiles.
class Container : public DynamicObject {
  public:
    using Children = IntrusiveList<StaticObject, &StaticObject::siblingLinks>;

    Container(uint32_t serial, uint16_t graphic, int8_t increment, bool keepListed);
    ~Container() override;

    bool IsContainer() const override { return true; }
    bool IsSpellbook() const override { return graphic == 3834 || graphic == 3643; }

    // Puts an item into the container at a position of its window, in the container's order.
    static void InsertChild(DynamicObject* item, Container* container, int32_t atX, int32_t atY, int32_t atZ);
    static void ReleaseAllChildren(Container* container);
    int32_t CountChildren() const { return static_cast<int32_t>(children.Size()); }

    DynamicObject* FirstChild() const { return static_cast<DynamicObject*>(children.Front()); }
    static DynamicObject* NextChild(const DynamicObject& child) {
        return static_cast<DynamicObject*>(Children::Next(child));
    }

    Children children;
    Weak<Gump> window;
    // Objects released with the container.
    std::vector<Weak<StaticObject>> ownedObjects;
};

// The object of graphic 0x2006: a dead body.
class Corpse : public Container {
  public:
    static constexpr uint16_t Graphic = 0x2006;

    Corpse(uint32_t serial, uint16_t graphic);

    bool IsCorpse() const override { return true; }
    uint32_t GetTileFlags() const override { return 0; }
    int32_t GetHeight() const override { return 6; }

    // The item serials the corpse shows on layers 1 to 26, 0 for none.
    std::array<uint32_t, 26> layerItems{};
};

inline Container* DynamicObject::Owner() const {
    return owner.Get();
}

// The object as a container, or null when it is none (or null).
inline Container* AsContainer(WorldObject* object) {
    return object != nullptr && object->IsContainer() ? static_cast<Container*>(object) : nullptr;
}
