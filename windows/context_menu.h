#pragma once

#include <cstdint>

// The open context menu of an object, if any.
bool IsContextMenuOpen();
bool ContextMenuHitTest(int32_t x, int32_t y);
void CloseContextMenu();
