#pragma once

class Gump;
class Container;
class DynamicObject;

// The kind of window a container keeps open on itself.
bool IsSpellbookWindow(const Gump* window);
bool IsBulletinBoardWindow(const Gump* window);
bool IsContainerWindow(const Gump* window);
void PlaceItemInContainerWindow(Gump* window, DynamicObject* item);
void RebuildSpellbookWindow(Gump* window);
// Every container window of the container redraws where the item was shown.
void InvalidateItemInContainerWindows(const Container* container, const DynamicObject* item);
// Destroys a container's window, clearing its parent's reference to it.
void DestroyContainerWindow(Gump* window);
