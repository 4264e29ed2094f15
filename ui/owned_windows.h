#pragma once

class Gump;
class WorldObject;

// The windows that show a world object, as the object ends or hides. A window closes as its deletion
// would (its memory goes at the next safe point), so a window whose own event led here is not freed
// under it.

// Closes the window; nothing for none or one already closed.
void CloseObjectWindow(Gump* window);
// The window forgets the object as its owner when it names it, so that its later closing does not
// reach the object.
void ForgetOwnerIfNamed(Gump* window, const WorldObject* object);
// Closes every top-level window whose owner is the object, scanning the window list from its front
// again after each one.
void CloseWindowsOwnedBy(const WorldObject* object);
