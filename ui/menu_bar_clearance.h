#pragma once

class Gump;

// A window that would open under the menu bar moves straight down to just below it, so that the
// player sees its top (a book, the paperdoll, a container or the radar open at the top of the game
// area). Nothing moves while there is no visible menu bar, or when the window is the bar itself.
void PlaceBelowMenuBar(Gump& window);
