#pragma once

class WorldObject;

// What the world view asks of the application shell. The shell fills these at start-up; an empty
// hook answers false.
struct ViewShellHooks {
    // Hands a picked object (or none) to the target callback a command or a window set; false when
    // no such callback waits, and the pick answers the server's own target request.
    bool (*deliverToTargetCallback)(WorldObject* object) = nullptr;
};
ViewShellHooks& TheViewShellHooks();
