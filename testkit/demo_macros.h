#pragma once

#include <cstdint>
#include <string>

namespace testkit {

// The demo installation's key for the mail window: Alt with M (set-1 scan code 0x32). The menu bar
// has no mail button, so the demo brings a macro that opens the message window.
inline constexpr uint32_t DemoMailKeyScanCode = 0x32;
// Alt with C (scan code 0x2E) closes the windows that the close-all command closes: the way the
// journal, which ignores the right button, is put away.
inline constexpr uint32_t DemoCloseWindowsKeyScanCode = 0x2E;
// Alt with B (scan code 0x30) opens the weapon ability book, which no button of the demo opens.
inline constexpr uint32_t DemoAbilityBookKeyScanCode = 0x30;

// Writes "keynames.txt" with the platform's key names and "macros.txt" with the demo's macros into
// the installation folder; false when a file cannot be written.
bool WriteDemoMacros(const std::string& installFolder);

} // namespace testkit
