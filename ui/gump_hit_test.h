#pragma once

#include <cstdint>
#include <vector>

class Gump;

// The modal window (only it and its children can be hit) and the window under the pointer.
extern Gump* ModalGump;
extern Gump* HoveredGump;

// The top-level windows from the front to the back.
std::vector<Gump*> GumpsFrontToBack();
// The deepest visible window under a screen point, passing over `excluded`; with
// passThroughBarks, overhead texts are passed over too.
Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded, bool passThroughBarks);
