#pragma once

#include <string>
#include <string_view>

namespace testkit {

// "keynames.txt" as the program expects it: the platform's name of every scan code 0 to 88, one a line.
std::string KeyNamesFileText();

// One action line of "macros.txt" as the program writes it: "+", the UTF-16LE units with every 0x0A
// byte preceded by 0x0D, then CR LF.
std::string MacroActionLine(std::u16string_view text);

} // namespace testkit
