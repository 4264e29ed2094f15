#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where the program's own settings files are: a name such as "qx.cfg" or "Desktop/a/s/c/qx.cfg" is looked
// for in the data-file search paths in order; without search paths it is relative to the current folder.

// The path of the existing file, or nothing.
std::optional<std::string> FindSettingsFile(std::string_view name);
// Where the file is to be written: the existing file, else the name in the first search path, whose
// missing folders are then made; empty when they cannot be, or only through a link.
std::string SettingsWritePath(std::string_view name);

// One component of a per-character path made safe: every separator, drive mark, wildcard, quote, angle
// bracket, bar and control character becomes "_". Nothing when the result would leave its folder or
// name nothing ("", ".", "..").
std::optional<std::string> MakeSafePathComponent(std::string_view component);

// "Desktop/common/<file>": the folder of the per-character files while the server keeps them.
// Nothing when the file name cannot be made safe.
std::optional<std::string> ServerKeptFileName(std::string_view fileName);

// The relative name of a per-character file: "Desktop/<account>/<shard>/<character>/<file>", or
// "Desktop/common/<file>" while the server keeps the configuration and serverForm is allowed. Nothing
// when the shard or character name is empty, or when a component cannot be made safe.
std::optional<std::string> PerCharacterFileName(std::string_view fileName, bool serverForm = true);
