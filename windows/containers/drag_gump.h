#pragma once

#include "ui/gump.h"

#include <cstdint>

class WorldObject;

// The picture of the lifted item under the pointer, from the lift until a drop request goes out. It
// reads the world model's LiftedItemState; one exists at a time.
class DragGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::DragGump;
    static constexpr int32_t RefusalSound = 81;

    DragGump();

    // A drop onto a world object under the pointer; false when the object is ground to drop on.
    bool DropOntoObject(WorldObject* object);

    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    bool IsClosedByCloseAll() const override { return false; }

    bool IsStack() const { return stack_; }
    Gump* HighlightedPaperdoll() const { return highlightedPaperdoll_.Get(); }
    // The paperdoll shows the carried item as a preview on the layer.
    void HighlightPaperdoll(Gump& paperdoll, int32_t layer);

  protected:
    void OnClosing() override;

  private:
    void Paint();
    // The drop request for the lifted item, then the window goes.
    void DropAndClose(uint16_t x, uint16_t y, int8_t z, uint32_t container);
    void DropOnWorld(int32_t x, int32_t y);
    void DropOnPaperdoll(Gump& paperdoll, int32_t x, int32_t y);
    void ClearHighlight();

    Weak<Gump> highlightedPaperdoll_;
    bool rightHeld_ = false;
    bool stack_ = false;
};

// The drag window while an item is carried, else null.
DragGump* TheDragGump();
// Whether an item is being carried.
bool IsDragInProgress();
// Deletes the window of the item being dragged, if there is one; the drag display ends.
void DeleteDragGump();
// The layer a worn item goes to: its tile layer, but for a few wide items that only a server that
// knows the newer layers puts there.
int32_t EquipLayerOf(uint16_t graphic);

// What the drag window asks of a paperdoll window. The layer under a paperdoll point (the backpack's
// included), -1 for none; the free layer that previews the carried item, -1 for none.
int32_t PaperdollLayerAt(Gump* paperdoll, int32_t x, int32_t y);
void SetPaperdollHighlightedLayer(Gump* paperdoll, int32_t layer);
// An item lifted from this paperdoll keeps its preview there, on the layer it came from.
void SetDragHighlightedPaperdoll(Gump* paperdoll);
