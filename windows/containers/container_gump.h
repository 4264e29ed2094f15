#pragma once

#include "gfx/geometry.h"
#include "ui/gump.h"

#include <cstdint>

class Container;
class DynamicObject;
class RleImage;
class WorldObject;

// The window of a container: its items drawn where they lie in it, clicked, lifted and dropped into.
// The container is kept by handle, so a window outliving it draws nothing and lifts nothing.
class ContainerGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ContainerGump;
    static constexpr int32_t DragThreshold = 4;

    ContainerGump(int32_t x, int32_t y, Gump* parent, WorldObject* container, int32_t layerCount,
                  int32_t width, int32_t height, int32_t gumpArt, int32_t wholeRectangleHit);
    ~ContainerGump() override;

    Container* Owner() const { return owner_.Get(); }
    int32_t BoardOffset() const { return boardOffset_; }
    bool IsBoard() const;

    // Background and items inside the rectangle (window coordinates) drawn again.
    void RedrawItems(const Rect& area);
    DynamicObject* ItemAt(int32_t x, int32_t y) const;
    // Keeps a child inside the drop area and redraws it.
    void PlaceItem(DynamicObject* item);
    // The carried item dropped at a window point; false when this window refuses it.
    bool DropItem(int32_t x, int32_t y);
    // The container is going away on its own: closing the window leaves it alone.
    void ForgetOwner() { owner_.Reset(); }

    DynamicObject* HoveredItem() const { return hovered_.Get(); }

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void Animate() override;
    WorldObject* ObjectAtPoint(int32_t x, int32_t y) override;
    bool AcceptsDrop() const override { return true; }

  protected:
    void OnClosing() override;

  private:
    // The picture an item shows here and whether it is drawn twice as a stack.
    const RleImage* ItemPicture(const DynamicObject& item) const;
    Rect ItemRect(const DynamicObject& item) const;
    void DrawItem(Painter& painter, const DynamicObject& item);
    // False when the item was hovered already.
    bool SetHovered(DynamicObject* item);
    // The item pressed on (as the pointer input recorded it), else the hovered one.
    DynamicObject* PressedItem() const;
    void PickUp();
    void SingleClick();
    void ResolvePendingClick();

    Weak<Container> owner_;
    int32_t boardOffset_ = 0;
    bool wholeRectangleHit_ = false;
    bool bankBox_ = false;
    Weak<DynamicObject> hovered_;
    bool held_ = false;
    bool dragged_ = false;
    int32_t clickState_ = 0;
    uint32_t pressTime_ = 0;
    Point press_{};
    bool shiftAtRelease_ = false;
    int32_t animationCounter_ = 0;
    int32_t animationFrame_ = 0;
};

// The open window of the player's bank box, or null.
ContainerGump* TheBankBoxGump();
// After a step: every container window whose container the player can no longer reach closes.
void CloseUnreachableContainerWindows();
// The world model's container-window and drag-window hooks, and the window list's item lookup.
void InstallContainerWindowHooks();
