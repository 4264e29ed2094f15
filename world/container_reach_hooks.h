#pragma once

// The player moved away from containers: the open bank box and the container windows out of reach
// close. The game windows fill these at start-up; an empty hook does nothing.
struct ContainerReachHooks {
    void (*closeBankBoxWindow)() = nullptr;
    void (*closeUnreachableContainerWindows)() = nullptr;
};
ContainerReachHooks& TheContainerReachHooks();

// Closes the open bank-box window.
void CloseBankBoxWindow();
// Closes every container window whose container the player can no longer reach.
void CloseUnreachableContainerWindows();
