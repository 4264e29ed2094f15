#pragma once

// A line of text without speaker at the bottom of the game area, added to the journal.
void ShowSystemMessage(int hue, int font, const char* text);
