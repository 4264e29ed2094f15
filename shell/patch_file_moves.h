#pragma once

#include <optional>
#include <string>
#include <string_view>

// The launcher's "moveandreplacefile": a patched file, prepared beside the game's own, takes the
// place of the old one. Both names come from the launcher's command file and are relative to the
// game's folder; a name that is absolute or would lead out of the folder (through "..", a drive mark
// or a linked folder) is refused.

enum class FileMoveResult {
    Moved,
    // A name would leave the folder; nothing was touched.
    Refused,
    // There is no file to replace; the source stays where it is.
    DestinationMissing,
    // The source could not take the destination's place; the destination is kept.
    Failed,
};

// The path of the name inside the folder ("\" read as "/", components matched without regard to
// case), or nothing when the name is not a plain relative name that stays inside it.
std::optional<std::string> ConfinedPath(const std::string& folder, std::string_view name);

// Replaces the destination by the source in one step, so that a failure never loses the old file.
FileMoveResult MoveAndReplaceFile(const std::string& folder, std::string_view destination,
                                  std::string_view source);
