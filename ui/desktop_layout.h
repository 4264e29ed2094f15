#pragma once

void SaveDesktop();
// Forgets the container windows waiting to be reopened.
void ClearSavedContainers();
