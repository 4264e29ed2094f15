#pragma once

#include "core/event.h"

#include <cstdint>

// The player double-clicked the player on foot: the game windows open the player's paperdoll.
struct PlayerDoubleClickedEvent : Event<> {};
PlayerDoubleClickedEvent& PlayerDoubleClicked();

// The player asked for an object's context menu, before the request goes out: the game windows close
// the menu that is open and remember the object asked about.
struct ContextMenuRequestedEvent : Event<uint32_t> {};
ContextMenuRequestedEvent& ContextMenuRequested();
