#pragma once

class Gump;

// Logs out (or quits at once when nothing waits for the server); the main window closes after.
void QuitGame(Gump* quittingWindow);
// Closes every connection and session, clears the world and the windows and shows the main menu;
// with server-kept configuration files it first waits for the server as QuitGame does.
void LogOutToMainMenu();
