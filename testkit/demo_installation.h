#pragma once

#include <string>

namespace testkit {

// Writes the whole demo installation into the folder (created when missing): everything the
// program reads, drawn procedurally. False when the folder cannot be written.
bool WriteDemoInstallation(const std::string& installFolder);

} // namespace testkit
