#pragma once

#include <string>

namespace testkit {

// The art and texts of the demo installation: "fonts.mul" and the three Unicode fonts with legible
// glyphs for Basic Latin and Latin-1, "hues.mul" with a ramp for every hue, a few window
// backgrounds and buttons in "gumpart.mul", the language list, "cliloc.enu" and the named string
// tables the program loads at start.
void WriteDemoArtAndText(const std::string& installFolder);

// The demo's data files and then its art and texts, whose interface art replaces the data files'
// single placeholder piece: the installation the demo's windows and world are drawn from.
void WriteDemoDataFilesAndArt(const std::string& installFolder);

// Only the three Unicode fonts of the above, for what lays out and draws text and reads nothing else.
void WriteDemoUnicodeFonts(const std::string& installFolder);

} // namespace testkit
