#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The commands the launcher leaves in "patpat.def" for the game to carry out: one per line, the
// first word naming the command (any case); lines with other words are ignored.

// "moveandreplacefile <destination> <source>"
struct MoveAndReplaceFileCommand {
    std::string destination;
    std::string source;
};

// "changepatchnumber <name> <number>"
struct ChangePatchNumberCommand {
    std::string name;
    int32_t number = 0;
};

using PatchCommand = std::variant<MoveAndReplaceFileCommand, ChangePatchNumberCommand>;

// Longest word a command or its arguments may have; a line with a longer argument is skipped.
inline constexpr size_t LongestPatchWord = 255;

// The commands of the file's text, in order. Lines end at any run of CR and LF; a line whose
// arguments do not both parse is skipped, as is a number outside the signed 32-bit range. The text
// ends at its first NUL byte.
std::vector<PatchCommand> ParsePatchCommands(std::string_view text);
