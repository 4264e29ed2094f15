#pragma once

#include <string>
#include <string_view>

// Where the data files live: the install folder ("-r" in the program's arguments, else the
// settings store) and the CD folder. Stored names may use "\" and any case.

inline constexpr const char* InstallSettingsKey = "SOFTWARE\\Halvenstead\\Tolvar Online\\1.0";

// The program's arguments as main received them; "-r" is looked for among them.
void SetCommandLineArguments(int argc, char** argv);

// The folder that "-r" names, with "/" appended; empty when the arguments name none.
std::string InstallFolderFromArguments();

// A data file's path in the install folder or in the CD folder, looked up without regard to case.
// The CD form is empty while no CD folder is known.
std::string InstallFilePath(std::string_view name);
std::string CdFilePath(std::string_view name);
