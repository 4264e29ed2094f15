#pragma once

#include <string>

// Paths in the install and CD directory, each in a buffer of its own valid until the next call.
const char* MakeInstallPath(const char* name);
const char* MakeCdPath(const char* name);

// A stored "\" reads as "/", so either ends a directory.
std::string JoinDirectory(const char* directory, const char* name);
