#pragma once

#include <cstdint>

class Gump;

// The window showing the server's help text for an object; null when none is open.
Gump* ObjectHelpGump();
// Deletes it and forgets it.
void DeleteObjectHelpGump();
// Opens the help window (160 x 100) at a screen position with the server's text; it becomes the one
// ObjectHelpGump names.
void OpenObjectHelpGump(int32_t x, int32_t y, const char16_t* text);
// The first call of a run switches the popup help on or off by the client language, unless the
// preferences named PopupHelpEnabled.
void CheckClientLanguage();
// The serial of the item shown at a local point of a container window; 0 for none.
uint32_t ContainerItemSerialAt(Gump* container, int32_t x, int32_t y);
// Forgets the world object the player's highlight window marks, unless the pointer is over that window.
void ClearObjectHighlightUnlessOver(Gump* gumpUnderPointer);
