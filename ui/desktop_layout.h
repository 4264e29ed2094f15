#pragma once

void SaveDesktop();
// Reads the character's desktop layout and reopens its windows, when the world is entered.
void LoadDesktop();
// Forgets the container windows waiting to be reopened.
void ClearSavedContainers();
