#pragma once

#include <string>

namespace testkit {

// Writes the whole demo installation into the folder (created when missing): everything the
// program reads, drawn procedurally. False when the folder cannot be written.
bool WriteDemoInstallation(const std::string& installFolder);

// The "[Messenger]" section of the installation's "qx.cfg" for the demo account and the demo
// server's messaging service, in place of any earlier one; the file's other lines are kept.
bool WriteDemoMessengerSettings(const std::string& installFolder);

} // namespace testkit
