/*
 * Walks a folder tree and collects the wanted regular files, sorted because the directory walk
 * itself promises no order.
 */
#include "testkit/source_tree.h"

#include <algorithm>

std::vector<std::string> SourceTreeFiles(const std::filesystem::path& root,
                                         const std::function<bool(const std::string& relative)>& wanted) {
    std::vector<std::string> files;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string relative = std::filesystem::relative(it->path(), root).generic_string();
        // Both tests look at the whole path from the root, so they match top-level entries.
        // Without the disable call, continue alone would still descend into the folder.
        if (relative == "build" || relative.starts_with(".")) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && wanted(relative))
            files.push_back(std::move(relative));
    }
    std::sort(files.begin(), files.end());
    return files;
}
