#pragma once

#include <cstdint>

class StaticObject;
class WorldObject;

// What the world view asks of the house designer while a house is being customised: the tints and
// hidden pieces of the drawing, and the pointer's moves, presses and clicks for the designer's
// tools. The designer fills these at start-up; an empty hook answers as if no house were designed.
struct HouseCustomising {
    // The hue a static is drawn with instead of its own, or -1.
    int32_t (*tintOf)(const StaticObject& object) = nullptr; // empty: -1, the object's own hue
    // True for an object the designed house keeps out of sight (neither drawn nor picked).
    bool (*hidesObject)(const StaticObject& object) = nullptr; // empty: false
    void (*pointerMoved)() = nullptr;
    // A left-button press or a drag over the view; true when a tool took it.
    bool (*pressTaken)() = nullptr;
    // A click while targeting, with the object under the pointer (or null); true when a tool
    // took it.
    bool (*targetTaken)(WorldObject* object) = nullptr;
};
HouseCustomising& TheHouseCustomising();
