#pragma once

#include <cstdint>

class Gump;
class WorldObject;

// What OpenGumpById hands the class of a gump id: the object, the id, the parent, where the window
// list places the new window and the size of the id's art.
struct GumpOpening {
    WorldObject* object = nullptr;
    int32_t gumpId = 0;
    Gump* parent = nullptr;
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
};

// Makes the window, unlinked (the window list links it) unless its class links itself; null when
// none opens.
using GumpOpener = Gump* (*)(const GumpOpening& opening);

// The classes of the game windows register at start-up; an id no class claims shows its art in a
// plain window.
void RegisterGumpOpener(int32_t gumpId, GumpOpener opener);
// The container window that any id opens when it is asked for as a container.
void RegisterContainerGumpOpener(GumpOpener opener);
// Null when no class claims it.
GumpOpener FindGumpOpener(int32_t gumpId);
GumpOpener FindContainerGumpOpener();
// Every registration forgotten.
void ClearGumpOpeners();
