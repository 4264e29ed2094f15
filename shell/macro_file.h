#pragma once

#include <string>
#include <string_view>

// The macros file's contents as the list holds them now, with CR LF line ends as on disk.
std::string SerializeMacros();
// Replaces the macro list with the macros of a file's contents; the key names must be loaded.
void ParseMacros(std::string_view contents);
// Reads the key names from "keynames.txt": exactly 89 lines, missing ones empty.
void LoadKeyNames();
