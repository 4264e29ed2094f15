#pragma once

#include "world/multi_records.h"
#include "world/static_object.h"

#include <memory>
#include <span>
#include <string>

class Mobile;
class MultiComponentList;
class ServerObjectList;

// Status flag bits from the server.
namespace ObjectStatus {
inline constexpr uint8_t Movable = 0x20;
inline constexpr uint8_t WarMode = 0x40;
inline constexpr uint8_t Hidden = 0x80;
} // namespace ObjectStatus

// A server object with a serial: a plain item, and the base of containers and mobiles.
class DynamicObject : public StaticObject {
  public:
    static constexpr size_t PoolBlockSize = 64;

    // The pool fills its blocks with this constructor; it links nothing.
    DynamicObject();
    // Heap objects: linked at the front of the server object list.
    DynamicObject(uint32_t serial, uint16_t graphic, int8_t increment);
    ~DynamicObject() override;

    bool IsTransient() const override { return true; }
    bool ReleasedWithCell() const override { return multiComponents == nullptr; }
    void RemoveFromWorld() override;
    bool IsWithin(int32_t range, int32_t atX, int32_t atY) const override;
    bool IsEquipped() const override;
    bool IsMovable() const override;
    void GetRangePosition(int32_t& atX, int32_t& atY) const override;
    virtual void GetOverheadAnchor(int32_t& anchorX, int32_t& anchorY) const;

    uint32_t Serial() const { return serial_; }
    // Keeps the lookup by serial in step.
    void SetSerial(uint32_t serial);
    // The owner at the end of the chain, or this object when it has none.
    const StaticObject* OutermostOwner() const;
    // Defined with Container.
    Container* Owner() const;

    // Puts the item on a layer slot of the mobile. Refused (false) for a layer outside the slots, for
    // the wearer itself and for an item that holds the wearer.
    static bool EquipOnLayer(DynamicObject* item, Mobile* mobile, int32_t layer);

    // Multis. The object at the position with the components of the multi, built when it has none
    // or those of another multi; without records the object only moves.
    void SetMulti(int32_t atX, int32_t atY, int32_t atZ, int32_t newMultiId);
    // The components follow the object's position.
    void MoveMulti();
    // The components of a house design replace the multi's own.
    void ApplyDesignComponents(std::span<const HouseDesignComponent> components);
    // The first component is the object's own piece; later ones of kind 1 become component statics,
    // other kinds are skipped.
    void AddMultiComponent(int16_t offsetX, int16_t offsetY, int16_t offsetZ, uint16_t componentGraphic,
                           bool first, uint32_t kind, uint16_t componentHue);

    Weak<Container> owner;
    ListHook<DynamicObject> serverLinks;
    ServerObjectList* serverList = nullptr;
    // Order of linking into the server object list, which the lookup by serial follows.
    uint64_t linkSequence = 0;
    Weak<Gump> statusBar;
    Weak<Gump> attachedWindow;
    Weak<Gump> secondWindow;
    Weak<Gump> namePlate;
    std::unique_ptr<MultiComponentList> multiComponents;
    // The multi the server last placed the object as (-1: none), kept also while the multi data
    // gives it no components, so that a house design applied to it still belongs to that multi.
    int32_t multiId = -1;
    uint8_t statusFlags = 0;
    uint8_t layer = 0;
    int32_t personalLight = 0;
    std::string name;
    // A vendor's offer for the item in a buy window: its price and the name it is sold under.
    uint32_t shopPrice = 0;
    std::string shopName;

    // Serial, graphic, increment and displayed graphic of a new server object, its links and
    // windows cleared; the caller sets the hues.
    void ResetServerObject(uint32_t serial, uint16_t graphic, int8_t increment);

  protected:
    void ReturnToPool() override;
    // What every server object does when it ends, pooled or not.
    void EndServerObject();

  private:
    uint32_t serial_ = 0;
};

DynamicObject* NewDynamicObject(uint32_t serial, uint16_t graphic, int8_t increment);

// Stores the status flags; a mobile other than the player that becomes hidden loses its windows,
// and a mobile's war mode follows bit 0x40 (off for a ghost).
void SetObjectFlags(DynamicObject* object, uint8_t flags);
