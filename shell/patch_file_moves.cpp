/*
 * Turns file names taken from a command into paths inside one folder, and puts one file there in
 * another's place. Each name passes a check of its text and then, once resolved, a check of the
 * real folder it leads to with links followed. The rename runs only when both names pass and there
 * is a destination to replace.
 */
#include "shell/patch_file_moves.h"

#include "platform/files.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Walks the name component by component. Empty components fail too, so "a//b" and "a/" are
// refused: after "a/" the next component starts at the end of the text and has length 0.
bool IsPlainRelativeName(std::string_view name) {
    if (name.empty() || name.starts_with('/')) {
        return false;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view component = name.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        for (const char c : component) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F || c == ':') {
                return false;
            }
        }
        if (end == name.size()) {
            return true;
        }
        start = end + 1;
    }
}

// Whether the folder that holds the path, with every link in it followed, lies inside the base.
bool StaysInside(const fs::path& base, const fs::path& path) {
    std::error_code error;
    const fs::path realBase = fs::canonical(base, error);
    if (error) {
        return false;
    }
    // Only the parent is resolved, so a last component that is itself a link is not followed. The
    // weak form accepts folders that do not exist yet.
    const fs::path realParent = fs::weakly_canonical(path.parent_path(), error);
    if (error) {
        return false;
    }
    // A file directly in the base gives "." and passes; a sibling folder gives a path starting
    // with ".." and fails.
    const fs::path relative = realParent.lexically_relative(realBase);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::optional<std::string> ConfinedPath(const std::string& folder, std::string_view name) {
    const std::string relative = platform::NormalizeSeparators(name);
    if (!IsPlainRelativeName(relative)) {
        return std::nullopt;
    }
    std::string path = platform::ResolvePath(folder, relative);
    if (!StaysInside(folder, path)) {
        return std::nullopt;
    }
    return path;
}

FileMoveResult MoveAndReplaceFile(const std::string& folder, std::string_view destination,
                                  std::string_view source) {
    const std::optional<std::string> destinationPath = ConfinedPath(folder, destination);
    const std::optional<std::string> sourcePath = ConfinedPath(folder, source);
    if (!destinationPath || !sourcePath) {
        return FileMoveResult::Refused;
    }
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link still counts as a
    // destination.
    const fs::file_status status = fs::symlink_status(*destinationPath, error);
    if (error || !fs::exists(status) || fs::is_directory(status)) {
        return FileMoveResult::DestinationMissing;
    }
    fs::rename(*sourcePath, *destinationPath, error);
    return error ? FileMoveResult::Failed : FileMoveResult::Moved;
}
