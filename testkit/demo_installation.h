#pragma once

#include <string>

namespace testkit {

// Writes the whole demo installation into the folder (created when missing): everything the
// program reads, drawn procedurally. False when the folder cannot be written.
bool WriteDemoInstallation(const std::string& installFolder);

// The demo's art gives the property window's home marker no picture of its own: its art ids are the
// options window's current page tabs, so the marker would read as a stray "Display" tab at the lower
// right of the world. The installation's "qx.cfg" turns the marker off (the hover labels still open
// beside the pointer) unless the file already says whether to show it.
bool WriteDemoPropertyMarkerOff(const std::string& installFolder);

// The "[Messenger]" section of the installation's "qx.cfg" for the demo account and the demo
// server's messaging service, in place of any earlier one; the file's other lines are kept.
bool WriteDemoMessengerSettings(const std::string& installFolder);

} // namespace testkit
