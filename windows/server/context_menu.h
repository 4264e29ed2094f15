#pragma once

#include "core/live_objects.h"

#include <cstdint>
#include <vector>

class ContextMenuGump;

// One action of a server-defined menu, in received order.
struct ContextMenuEntry {
    static constexpr uint16_t Disabled = 0x01;
    static constexpr uint16_t Secondary = 0x02;
    static constexpr uint16_t Coloured = 0x20;
    static constexpr uint16_t FirstExtra = 0x84;
    static constexpr uint16_t SecondExtra = 0x40;
    // The localised text shown: 3000000 plus the number the server sent.
    int32_t textId = 0;
    uint16_t tag = 0;
    uint16_t colour = 0;
    uint16_t flags = 0;
    // Values the server attaches for its own use; kept, never used here.
    uint16_t firstExtra = 0;
    uint16_t secondExtra = 0;
};

// The last menu accepted and the request it answered. Its entries stay until the next accepted
// menu, so that the full form can follow the short one without asking the server again.
struct ContextMenuRecord {
    std::vector<ContextMenuEntry> entries;
    // Where the menu opens: the last left-button press when it was asked for.
    int32_t x = 0, y = 0;
    // The object of the last request; only a menu for it is accepted.
    uint32_t serial = 0;
    Weak<ContextMenuGump> window;
    bool open = false;
};
ContextMenuRecord& TheContextMenuRecord();

// A request for the serial's menu is on its way: an open menu closes and the answer will open at
// the last press.
void NoteContextMenuRequest(uint32_t serial);
// The short form (secondary entries left out) and the full form of the recorded menu.
void ShowContextMenu();
void ShowFullContextMenu();

bool IsContextMenuOpen();
// Whether a screen point lies on the open menu.
bool ContextMenuHitTest(int32_t x, int32_t y);
void CloseContextMenu();
