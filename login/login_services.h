#pragma once

class Gump;

// Logs out (or quits at once when nothing waits for the server); the main window closes after.
void QuitGame(Gump* quittingWindow);
