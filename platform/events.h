#pragma once

#include <cstdint>

namespace platform {

// Virtual-key numbers as stored files (macros, key names) and the key handlers use them.
namespace vk {
constexpr uint32_t LeftButton = 0x01, RightButton = 0x02, MiddleButton = 0x04;
constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12;
constexpr uint32_t Pause = 0x13, CapsLock = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22;
constexpr uint32_t End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint32_t Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B;
constexpr uint32_t Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F10 = 0x79, F12 = 0x7B;
constexpr uint32_t NumLock = 0x90, ScrollLock = 0x91, Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC;
constexpr uint32_t OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC;
constexpr uint32_t Oem6 = 0xDD, Oem7 = 0xDE;
} // namespace vk

enum class EventKind : uint8_t {
    None,
    ButtonDown,
    ButtonUp,
    PointerMove,
    Wheel,
    KeyDown,
    KeyUp,
    Text, // one UTF-16 unit of typed text
    FocusGained,
    FocusLost,
    CloseRequested,
    Resized, // the client area changed size (or was minimised: width or height 0)
    Notice,  // a background service reports (a song ended); code says which
    Command, // a menu command id, as a sender of commands to the main window would post it
    Wake,    // a worker asks the main loop to run a pass (cursor refresh)
    Quit,    // the main window was destroyed; the loop ends
};

enum class MouseButton : uint8_t { Left, Right, Middle };

struct Event {
    EventKind kind = EventKind::None;
    MouseButton button = MouseButton::Left;
    int32_t x = 0, y = 0;    // client pixels (pointer events), new client size (Resized)
    int32_t wheel = 0;       // wheel steps, positive away from the user
    uint32_t virtualKey = 0; // key events
    uint32_t scanCode = 0;   // set-1 scan code, as key-name tables index it
    bool extendedKey = false;
    bool repeat = false;  // the key was already down (auto-repeat)
    bool altDown = false; // the key went down with Alt held (a system key)
    char16_t text = 0;    // Text events
    uint32_t code = 0;    // Notice and Command events
};

// The key message parameter as the key handlers and stored key fields expect it:
// repeat count 1, scan code in bits 16-23, extended key bit 24, Alt bit 29, previous state bit 30.
uint32_t KeyMessageFlags(const Event& event);

} // namespace platform
