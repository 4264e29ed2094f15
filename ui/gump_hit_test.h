#pragma once

#include <cstdint>
#include <vector>

class Gump;
class WorldObject;

// The top-level windows from the front to the back.
std::vector<Gump*> GumpsFrontToBack();
// The deepest visible window under a screen point, passing over `excluded`; with
// passThroughBarks, overhead texts that belong to neither a mobile nor a corpse are passed over.
Gump* FindGumpAtPoint(int32_t x, int32_t y, Gump* excluded, bool passThroughBarks);
// The window of the list (and, without wantStatus, of its children) that shows the object.
Gump* FindGumpForObject(WorldObject* object, bool wantPaperdoll, bool wantShop, Gump* listFront,
                        bool wantStatus);
