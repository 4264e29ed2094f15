#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest name the safe file name rule takes or gives, without a terminator.
inline constexpr size_t SafeFileNameLength = 29;

// A character or shard name made fit to serve as one folder or file name: the characters that break
// a path ("\/:*?\"<>|.") split the first SafeFileNameLength characters into pieces, each written
// followed by "_"; a trailing blank becomes "_"; the result is cut to SafeFileNameLength characters.
// A name made of breaking characters only becomes empty, which callers refuse as a path component.
std::string SafeFileName(std::string_view name);
// The same in place; name has room for SafeFileNameLength characters and a terminator.
void MakeSafeFileName(char* name);
