#pragma once

#include <cstdint>

class Gump;

// Name plates over the objects in view while Ctrl and Shift are held.
void SetAllNamesOverlay(int on);
bool IsAllNamesOverlayOn();
Gump* FindNamePlateGump(uint32_t serial);
// A plate that goes away on its own leaves the map.
void RemoveNamePlateGump(uint32_t serial, Gump* gump);
// Overlay off and the map empty, without closing plates (a fresh window list).
void ResetAllNamesOverlay();
