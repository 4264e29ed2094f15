#pragma once

// The player moved away from containers: the open bank box and the container windows out of reach
// close. The game windows fill these at start-up; an empty hook does nothing.
struct ContainerReachHooks {
    // Closes the open bank-box window.
    void (*closeBankBoxWindow)() = nullptr;
    // Closes every container window whose container the player can no longer reach.
    void (*closeUnreachableContainerWindows)() = nullptr;
};
ContainerReachHooks& TheContainerReachHooks();
