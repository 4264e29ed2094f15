#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>

class WorldObject;

// The window under the whole world view that turns pointer actions on the world into world
// actions: clicks look, target and follow, double clicks use or attack, a press and move lifts an
// item or pulls out a status bar, the right button walks.
class GameAreaGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::GameAreaGump;
    static constexpr int32_t DragThreshold = 4;

    GameAreaGump();
    ~GameAreaGump() override;

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonDown(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    bool AcceptsDrop() const override { return true; }
    bool UsesGameAreaOffset() const override { return true; }

    // The delayed single-click action at a view point.
    void SingleClick(int32_t x, int32_t y);
    // Lifts an item or pulls out a mobile's status bar.
    void DragObject(WorldObject* object);

    WorldObject* HoveredMobile();
    WorldObject* HoveredObject();
    // Forgets (and redraws) the hovered objects; a gone object is only forgotten.
    void ClearHoveredMobile();
    void ClearHoveredObject();
    void Forget(const WorldObject* object);

    uint32_t pressedSerial = 0;
    bool dragging = false;
    bool leftHeld = false;
    bool clickConsumed = false;
    uint32_t leftPressTime = 0;
    uint32_t leftClickState = 0;
    bool rightHeld = false;
    bool rightStepPending = false;
    uint32_t rightPressTime = 0;
    uint32_t rightClickState = 0;
    int32_t rightPressX = 0;
    int32_t rightPressY = 0;
    // The last left press, and the server object under it then.
    int32_t pressX = 0;
    int32_t pressY = 0;
    uint32_t mouseDownSerial = 0;
    // Shift at the last left release: a click with it as the options ask opens the context menu.
    bool shiftAtRelease = false;

  protected:
    void OnClosing() override;

  private:
    void ShowPropertiesOf(uint32_t serial);
    // The object the current press started on: the server object under the press, else whatever
    // lies under the press point now.
    WorldObject* PressObject();
    // A first click that waited out the double-click time: a drag while the button is held, else
    // the single click.
    void ResolveWaitingClick();

    Weak<WorldObject> hoveredMobile_;
    Weak<WorldObject> hoveredObject_;
    uint32_t propertiesSerial_ = 0;
};

// The one world view window; null before start-up made it.
GameAreaGump* TheGameAreaGump();

class NamePlateActions;
// What the window has a click on a name plate do: what the same click on the object does.
const NamePlateActions& GameAreaPlateActions();
// Makes the world view window (hidden until the world is entered), with the edge strips when window
// resizing is allowed.
void CreateGameAreaGump();
// Entering the world shows the window; leaving it hides it.
void ShowGameAreaGump(bool shown);

// What the drawing shows specially: the mobile under the pointer in its notoriety hue while
// targeting or in war mode, the movable object under the pointer highlighted.
bool IsHoveredMobileInView(const WorldObject* object);
bool IsHoveredObjectInView(const WorldObject* object);

// The world view window forgets a pointer it keeps to the object.
void ForgetObjectInView(const WorldObject* object);
